// A linked GLSL program with its uniforms looked up once by name. A compile or link failure is
// logged with the driver's message and leaves an invalid program that draws nothing.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class GlProgram {
 public:
  // `name` labels log lines. Sources start after the #version line, which is added here.
  GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool IsValid() const { return program_ != 0; }
  void Use() const;

  // Unknown uniforms (optimised away by the driver) are ignored.
  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, Vector2 value);
  void Set(const char* uniform, Vector3 value);
  void Set(const char* uniform, Vector4 value);
  void Set(const char* uniform, Color value);
  void Set(const char* uniform, const Matrix4x4& value);
  // The upper 3x3 of `value`.
  void Set3x3(const char* uniform, const Matrix4x4& value);
  void SetArray(const char* uniform, const Vector4* values, int count);

 private:
  int Location(const char* uniform);

  std::string name_;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
