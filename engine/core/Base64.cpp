/*
 * Encodes three bytes at a time into four characters through a 24-bit group, and decodes through a
 * reverse table built at compile time from the same alphabet. Decoding gives up at the first bad
 * character or bit, so no partial result gets out.
 */
#include "engine/core/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t INVALID = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  // Zero cannot mark a bad character, since it is the value of 'A'.
  table.fill(INVALID);
  for (size_t i = 0; i < ALPHABET.size(); ++i) {
    table[static_cast<uint8_t>(ALPHABET[i])] = static_cast<int8_t>(i);
  }
  return table;
}

constexpr std::array<int8_t, 256> DECODE = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += ALPHABET[(group >> 18) & 63];
    text += ALPHABET[(group >> 12) & 63];
    text += ALPHABET[(group >> 6) & 63];
    text += ALPHABET[group & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The absent bytes count as zero bits. The single byte 77 gives the values 19 and 16, hence
    // "TQ==".
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (rest == 2) {
      group |= uint32_t{bytes[i + 1]} << 8;
    }
    text += ALPHABET[(group >> 18) & 63];
    text += ALPHABET[(group >> 12) & 63];
    text += rest == 2 ? ALPHABET[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::string Base64Encode(std::string_view bytes) {
  return Base64Encode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') {
    // The text has at least four characters here, so the second to last exists.
    padding = text[text.size() - 2] == '=' ? 2 : 1;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  // Only the padding at the end is cut off; "=" elsewhere reaches the table and is rejected.
  size_t significant = text.size() - padding;
  uint32_t group = 0;
  for (size_t i = 0; i < significant; ++i) {
    // The cast keeps the index positive where char is signed.
    int8_t value = DECODE[static_cast<uint8_t>(text[i])];
    if (value == INVALID) {
      return std::nullopt;
    }
    group = (group << 6) | static_cast<uint32_t>(value);
    if (i % 4 == 3) {
      bytes.push_back(static_cast<uint8_t>(group >> 16));
      bytes.push_back(static_cast<uint8_t>(group >> 8));
      bytes.push_back(static_cast<uint8_t>(group));
      group = 0;
    }
  }
  // The last group holds 2 characters (one byte, 4 spare bits) or 3 (two bytes, 2 spare bits).
  if (padding == 2) {
    // "TQ==" leaves 19 * 64 + 16 = 1232, whose low 4 bits are zero, and 1232 >> 4 is 77. "TR=="
    // leaves 1233 and is refused.
    if ((group & 0xF) != 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<uint8_t>(group >> 4));
  } else if (padding == 1) {
    if ((group & 0x3) != 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<uint8_t>(group >> 10));
    bytes.push_back(static_cast<uint8_t>(group >> 2));
  }
  return bytes;
}

}  // namespace engine
