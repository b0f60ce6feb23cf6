/*
 * Keeps keys_ sorted by time, through the constructor's sort and AddKey's ordered insert, because
 * Evaluate finds its segment by binary search. Evaluate first settles the empty curve and times
 * outside the key range, so the interpolation has a key on each side. Linear and Constant build
 * two keys and leave their order to the constructor.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so they get slope 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

int AnimationCurve::AddKey(float time, float value) {
  return AddKey(Keyframe{time, value, 0, 0});
}

int AnimationCurve::AddKey(Keyframe key) {
  // upper_bound places the new key after those with an equal time, matching the stable sort.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float time, const Keyframe& k) { return time < k.time; });
  auto inserted = keys_.insert(at, key);  // may reallocate: take begin() only afterwards
  return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) {
    return 0.0f;
  }
  if (!(t > keys_.front().time)) {  // NaN lands here too
    return keys_.front().value;
  }
  if (t >= keys_.back().time) {
    return keys_.back().value;
  }
  // t lies strictly inside the range here, so next is neither the first key nor end(), and span
  // below is positive.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
    return a.value;
  }
  float span = b.time - a.time;
  float s = (t - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are per unit of time, so span scales them to s. Flat keys (0, 0) and (2, 10) at t =
  // 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
