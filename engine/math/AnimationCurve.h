// A float that varies over time, set by keys with in and out tangents and evaluated by cubic
// Hermite segments between neighbouring keys. Outside the key range the end keys' values hold.
// An infinite tangent on either side of a segment makes it a step holding the left key's value.
// A curve without keys evaluates to 0.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope (value per unit time) arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; equal times keep their order.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // `value` from t0 to t1 (and, clamped, everywhere).
  static AnimationCurve Constant(float t0, float t1, float value);

  // Inserts a key with flat tangents and returns its index.
  int AddKey(float time, float value);
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& Keys() const { return keys_; }

  float Evaluate(float t) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
