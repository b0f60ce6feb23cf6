// Conversion between UTF-8 text (how strings live in memory) and UTF-16 code units (what key
// hashes and string-array lengths count). Never throws: each ill-formed sequence becomes one
// U+FFFD, the way the Unicode standard recommends (maximal subparts).
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u16string ToUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

}  // namespace engine
