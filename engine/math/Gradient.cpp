/*
 * Samples colour and alpha from two separate key lists by one rule, Sample, and joins the results.
 * SetKeys, which the constructor also uses, passes each list through SortAndTrim, and Sample
 * relies on that order to find neighbouring keys. A gradient without keys is opaque white.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

template <typename Key>
bool SortAndTrim(std::vector<Key>& keys) {
  // Trimming precedes sorting, so the keys kept are the first MAX_KEYS as passed in, not the
  // earliest in time.
  bool fits = keys.size() <= Gradient::MAX_KEYS;
  if (!fits) {
    keys.resize(Gradient::MAX_KEYS);
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  return fits;
}

// One rule for both key kinds: `value` reads a key's payload, `blend` mixes two payloads.
template <typename Key, typename Value, typename Read, typename Blend>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value empty, Read value,
             Blend blend) {
  if (keys.empty()) {
    return empty;
  }
  auto after = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time >= t; });
  if (after == keys.end()) {
    return value(keys.back());
  }
  // FIXED takes the later key's value: with keys at 0.2 and 0.6, t = 0.3 gives the one at 0.6.
  // Blending would use f = 0.25 there.
  if (after == keys.begin() || mode == GradientMode::FIXED) {
    return value(*after);
  }
  const Key& before = *(after - 1);
  float span = after->time - before.time;
  float f = span > 0.0f ? (t - before.time) / span : 1.0f;
  return blend(value(before), value(*after), f);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode_(mode) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

bool Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  // Both calls run before the results are combined; inside the && a long colour list would leave
  // the alpha list unsorted.
  bool colorsFit = SortAndTrim(colorKeys);
  bool alphasFit = SortAndTrim(alphaKeys);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  return colorsFit && alphasFit;
}

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color rgb = Sample(
      colorKeys_, t, mode_, Color::White(), [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
  float alpha = Sample(
      alphaKeys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
  // Replaces whatever alpha the colour keys carried.
  rgb.a = alpha;
  return rgb;
}

}  // namespace engine
