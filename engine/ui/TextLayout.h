// Breaks a text into lines and places them in a rect: paragraphs at '\n', words wrapped at
// spaces when wrapping is on (a word longer than the width keeps a line of its own), lines
// aligned by a TextAnchor; with truncation, lines that do not fit the height are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

struct TextLayoutSettings {
  std::string_view font;
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1;
};

struct LaidOutLine {
  std::string text;
  Vector2 origin;  // left end of the baseline, in the rect's space
  float width = 0;
};

std::vector<LaidOutLine> LayoutText(const TextMeasurer& measurer, std::string_view text,
                                    const Rect& rect, const TextLayoutSettings& settings);
// Whether every line of the text, laid out with `settings`, lies inside `rect` (a word wider than
// the rect, or lines past its height, do not).
bool TextFits(const TextMeasurer& measurer, std::string_view text, const Rect& rect,
              const TextLayoutSettings& settings);
// The size the text needs with no wrapping (widest paragraph, all lines).
Vector2 PreferredTextSize(const TextMeasurer& measurer, std::string_view text,
                          const TextLayoutSettings& settings);

}  // namespace engine
