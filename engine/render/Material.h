// How a surface is drawn: a shader name and named colour, float and texture properties (with
// texture offset and scale), and a render queue. Materials are shared by pointer: every renderer
// that holds the same material changes with it; Clone makes an independent copy. Properties the
// shader does not offer are kept but ignored by the backend, without a log line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Trackable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material final : public Trackable {
 public:
  static constexpr std::string_view MAIN_COLOR = "_Color";
  static constexpr std::string_view MAIN_TEXTURE = "_MainTex";
  static constexpr std::string_view EMISSION_COLOR = "_EmissionColor";
  // Lit shaders multiply the emission colour by this texture (white when unset).
  static constexpr std::string_view EMISSION_MAP = "_EmissionMap";

  explicit Material(std::string_view shaderName = Shader::STANDARD, std::string name = "");
  // A copy holds the same property values and is a new material.
  Material(const Material& other) = default;
  Material& operator=(const Material&) = delete;

  static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = "");
  // A lit material of one main colour: the common case of generated content.
  static std::shared_ptr<Material> Colored(Color color, std::string name = "");
  std::shared_ptr<Material> Clone() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::string& ShaderName() const { return shaderName_; }
  // Unknown names are kept (and reported once); the material is then drawn as Standard.
  void SetShader(std::string_view shaderName);
  const ShaderInfo& GetShader() const { return *shader_; }

  // The shader's queue until set; -1 goes back to it.
  int RenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  // True when the shader offers the property (whatever its kind).
  bool HasProperty(std::string_view property) const;

  // Unset properties read the shader's default (black / 0 / null when it has none).
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color color);
  Color MainColor() const { return GetColor(MAIN_COLOR); }
  void SetMainColor(Color color) { SetColor(MAIN_COLOR, color); }

  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);

  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureScale(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale);

  // Takes the shader, every property value and the render queue of `other`: a renderer's own
  // material can take on a whole other look without being replaced.
  void CopyPropertiesFrom(const Material& other);

  // Bumped on every change.
  std::uint64_t Version() const { return version_; }

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vector2 offset;
    Vector2 scale = Vector2::One();
  };

  TextureSlot& Slot(std::string_view property);
  const TextureSlot* FindSlot(std::string_view property) const;

  std::string name_;
  std::string shaderName_;
  const ShaderInfo* shader_;
  int renderQueue_ = -1;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
