// Little-endian byte views of 32-bit values, the layout stored blocks and peers agree on
// whatever the machine's own byte order is.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace engine {

constexpr std::array<uint8_t, 4> Int32ToBytes(int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

constexpr int32_t BytesToInt32(std::span<const uint8_t, 4> bytes) {
  uint32_t bits = uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                  (uint32_t{bytes[3]} << 24);
  return static_cast<int32_t>(bits);
}

// The IEEE 754 bits as they are: NaN payloads and negative zero survive the round trip.
constexpr std::array<uint8_t, 4> Float32ToBytes(float value) {
  return Int32ToBytes(std::bit_cast<int32_t>(value));
}

constexpr float BytesToFloat32(std::span<const uint8_t, 4> bytes) {
  return std::bit_cast<float>(BytesToInt32(bytes));
}

}  // namespace engine
