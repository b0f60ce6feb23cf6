// A shader as the render data knows it: a name, how the backend draws it (kind), its default
// render queue and the properties it offers, with their defaults. Materials name their shader;
// an unknown name is logged and drawn as "Standard". Paint properties are colour properties
// the backend multiplies into the albedo (the mask colours of the car paint shaders).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Render queues: opaque geometry first, then alpha-blended (from TRANSPARENT on), then overlays.
struct RenderQueue {
  static constexpr int BACKGROUND = 1000;
  static constexpr int GEOMETRY = 2000;
  static constexpr int ALPHA_TEST = 2450;
  static constexpr int TRANSPARENT = 3000;
  static constexpr int OVERLAY = 4000;
  static constexpr bool IsBlended(int queue) { return queue >= TRANSPARENT - 500; }
};

enum class ShaderKind {
  LIT,    // directional + ambient + a few point/spot lights, fog, emission
  UNLIT,  // colour times texture, fog
  SKY,    // procedural sky driven by the sun
  UI,     // screen-space overlay
  FLARE,  // additive sprite at a light
};

struct ShaderInfo {
  std::string name;
  ShaderKind kind = ShaderKind::LIT;
  int renderQueue = RenderQueue::GEOMETRY;
  std::vector<std::pair<std::string, Color>> colorProperties;
  std::vector<std::pair<std::string, float>> floatProperties;
  std::vector<std::string> textureProperties;
  std::vector<std::string> paintProperties;  // subset of colorProperties

  bool HasColor(std::string_view property) const;
  bool HasFloat(std::string_view property) const;
  bool HasTexture(std::string_view property) const;
  // The shader's default for the property; black / 0 when it has none.
  Color DefaultColor(std::string_view property) const;
  float DefaultFloat(std::string_view property) const;
};

class Shader {
 public:
  static constexpr std::string_view STANDARD = "Standard";

  // Null when no shader has this name.
  static const ShaderInfo* Find(std::string_view name);
  // The shader by this name, or Standard (with one log line per unknown name).
  static const ShaderInfo& FindOrStandard(std::string_view name);
  // Adds or replaces a shader description (content may add variants of the built-in kinds).
  static void Register(ShaderInfo info);
  static std::vector<std::string> Names();
};

}  // namespace engine
