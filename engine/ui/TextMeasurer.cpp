/*
 * Measures text without a font, by scaling fixed per-em factors with the font size.
 */
#include "engine/ui/TextMeasurer.h"

namespace engine {

int CountCodePoints(std::string_view utf8) {
  int count = 0;
  for (char c : utf8) {
    // UTF-8 continuation bytes have the top bits 10, so the bytes C3 A9 count once; three code
    // points at size 14 measure 3 * 0.5 * 14 = 21.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

float MonospaceTextMeasurer::Width(std::string_view, std::string_view text, float fontSize) const {
  return static_cast<float>(CountCodePoints(text)) * ADVANCE_EM * fontSize;
}

float MonospaceTextMeasurer::LineHeight(std::string_view, float fontSize) const {
  return LINE_HEIGHT_EM * fontSize;
}

float MonospaceTextMeasurer::Ascent(std::string_view, float fontSize) const {
  return ASCENT_EM * fontSize;
}

}  // namespace engine
