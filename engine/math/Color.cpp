/*
 * Converts colours to bytes through ToByte and from hex text through HexDigit and FromColor32, and
 * compares them channel by channel.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
  // Clamping first keeps 1.5 from wrapping in the cast; 0.5 gives 127.5, which lround takes to
  // 128.
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

bool Color::ApproxEqual(Color a, Color b, float eps) {
  return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps &&
         std::fabs(a.b - b.b) <= eps && std::fabs(a.a - b.a) <= eps;
}

Color32 Color::ToColor32() const {
  return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) {
    return std::nullopt;
  }
  if (text[0] != '#') {
    return std::nullopt;
  }
  // Alpha starts at 255 because the seven-character form fills just three bytes: "#FF8000" gives
  // 255, 128, 0 and stays opaque.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int high = HexDigit(text[1 + i * 2]);
    int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return FromColor32({bytes[0], bytes[1], bytes[2], bytes[3]});
}

}  // namespace engine
