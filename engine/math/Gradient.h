// A colour that varies over t in [0, 1], set by up to 8 colour keys and up to 8 alpha keys
// that are blended separately. Before the first key the first key's value holds, after the last
// the last's. A gradient without keys is opaque white, the value of a freshly made gradient.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // alpha is ignored: alpha comes from the alpha keys
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode {
  BLEND,  // linear between the neighbouring keys
  FIXED,  // the value of the first key at or after t, stepping at each key
};

class Gradient {
 public:
  static constexpr std::size_t MAX_KEYS = 8;

  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::BLEND);

  // Keys are sorted by time (equal times keep their order). Returns false when either list is
  // longer than MAX_KEYS; the first MAX_KEYS of it are kept.
  bool SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  // t is clamped to [0, 1].
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::BLEND;
};

}  // namespace engine
