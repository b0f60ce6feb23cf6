/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. ToUtf16 checks each byte
 * sequence, gathers its bits and hands the result to AppendUtf16; ToUtf8 joins surrogate pairs and
 * hands code points to AppendUtf8. The append helpers check nothing, so callers must pass a valid
 * code point or REPLACEMENT.
 */
#include "engine/core/Utf16.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // The 20 bits left after the subtraction are split ten and ten over a surrogate pair: U+1F600
    // leaves 0xF600, giving 0xD83D and 0xDE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes, so the string does not grow past this.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    uint8_t lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    // Sequence length and the allowed range of the second byte (Unicode table 3-7); the ranges
    // exclude overlong forms, surrogates and values past U+10FFFF.
    int length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      // A stray continuation byte, C0, C1 or F5 and above cannot start a sequence, so it is
      // replaced alone.
      out += static_cast<char16_t>(REPLACEMENT);
      ++i;
      continue;
    }
    // Consume the longest valid prefix; a break in it yields one replacement for that prefix.
    size_t j = i + 1;
    bool complete = true;
    for (int k = 1; k < length; ++k, ++j) {
      // Input that ends inside a sequence fails the range check like a wrong byte.
      uint8_t next = j < utf8.size() ? static_cast<uint8_t>(utf8[j]) : 0;
      bool inRange =
          j < utf8.size() && (k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF);
      if (!inRange) {
        complete = false;
        break;
      }
      code = (code << 6) | (next & 0x3F);
    }
    AppendUtf16(out, complete ? code : REPLACEMENT);
    // j stops on the offending byte, which is then read as a new lead: E2 82 41 gives U+FFFD and
    // "A".
    i = j;
  }
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  size_t i = 0;
  while (i < utf16.size()) {
    char32_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      i += 2;
      continue;
    }
    // Only one unit is consumed, so a character after a lone high surrogate is kept.
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? REPLACEMENT : unit);
    ++i;
  }
  return out;
}

}  // namespace engine
