// Scalar helpers shared by every other math type: clamping, interpolation, angle arithmetic in
// degrees and integer rounding. Angles are degrees; interpolation fractions called `t` are
// clamped to [0, 1] unless the name says Unclamped.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float DEG2RAD = PI / 180.0f;
  static constexpr float RAD2DEG = 180.0f / PI;
  // Default tolerance of the approximate comparisons and the "too short to normalise" length.
  static constexpr float EPSILON = 1e-5f;

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
  // Where `value` lies between a and b as a fraction in [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  // Steps from current toward target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
      return target;
    }
    return current + Sign(target - current) * maxDelta;
  }
  // Like MoveTowards but along the shorter way round the circle; may return a value outside
  // [0, 360) (current plus the step).
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
      return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
  }

  // t wrapped into [0, length); 0 when length <= 0.
  static float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
      return 0.0f;
    }
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t; the range is half-open.
    return (r >= length || r < 0.0f) ? 0.0f : r;
  }
  // Goes 0 -> length -> 0 as t runs over each span of 2 * length.
  static float PingPong(float t, float length) {
    float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
  }
  // Shortest signed turn from a to b, in (-180, 180].
  static float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

  // Critically damped approach of target over about smoothTime seconds. `velocity` carries
  // state between calls (start it at 0); the result never overshoots target.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

  // Equal within a relative tolerance of 1e-6 with a floor of a few float epsilons near zero.
  static bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <
           std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
  }
  // 1 for zero and positive values, -1 for negative.
  static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

  // Smallest power of two >= value: 1 for value <= 1, at most 2^30.
  static constexpr int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value && p < (1 << 30)) {
      p <<= 1;
    }
    return p;
  }
  // Nearest power of two; a tie goes to the larger one.
  static constexpr int ClosestPowerOfTwo(int value) {
    int next = NextPowerOfTwo(value);
    int previous = next > 1 ? next >> 1 : 1;
    return (value - previous < next - value) ? previous : next;
  }
  static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

  // Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static int RoundToInt(float value) {
    double v = value;
    double r = std::floor(v + 0.5);
    if (r - v == 0.5 && std::fmod(r, 2.0) != 0.0) {
      r -= 1.0;
    }
    return static_cast<int>(r);
  }
  static int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
  static int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
};

}  // namespace engine
