// An RGBA colour of floats, nominally 0..1 per channel but free to go beyond while summing
// (emission adds several gradients). Color32 is the 8-bit form for textures and hex text;
// converting to it clamps to 0..1 and rounds to the nearest step.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  friend constexpr Color operator*(float s, Color c) { return c * s; }
  constexpr Color& operator+=(Color o) { return *this = *this + o; }
  constexpr Color& operator*=(Color o) { return *this = *this * o; }
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static bool ApproxEqual(Color a, Color b, float eps = Mathf::EPSILON);

  // Perceived brightness (Rec. 601 weights); alpha is ignored.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  Color32 ToColor32() const;
  static constexpr Color FromColor32(Color32 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
  }
  // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nothing for any other text,
  // so the caller can say where the bad value came from.
  static std::optional<Color> FromHex(std::string_view text);

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 1, 0, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
