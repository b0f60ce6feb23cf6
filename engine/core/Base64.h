// Base64 of RFC 4648: the standard alphabet, "=" padding, no line breaks.
// Decoding is strict: it accepts exactly the texts that encoding produces, so a damaged text is
// reported instead of being read as some other bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// Absent when `text` is not canonical Base64: a length that is not a multiple of four, a
// character outside the alphabet (whitespace included), "=" anywhere but the last one or two
// places, or non-zero bits after the last byte.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
