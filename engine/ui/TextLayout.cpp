/*
 * Splits text into paragraphs, wraps them into lines and gives each line a baseline origin in a
 * rect whose y grows upward. LayoutText and TextFits share the same line breaking, so a fit test
 * judges the lines that would be laid out. Heights count a full glyph line for the last line and
 * the spaced line height for those before it.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

// Returns views into `text`, which must outlive them. Empty parts are kept and there is always at
// least one, so callers may subtract one from the line count.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) {
      return parts;
    }
    start = at + 1;
  }
}

std::vector<std::string> BreakLines(const TextMeasurer& m, std::string_view text, float width,
                                    const TextLayoutSettings& s) {
  std::vector<std::string> lines;
  for (std::string_view paragraph : Split(text, '\n')) {
    if (!s.wrap) {
      lines.emplace_back(paragraph);
      continue;
    }
    std::string line;
    // Tells a line that has no word yet from one that starts with an empty word, so leading and
    // repeated spaces survive.
    bool any = false;
    for (std::string_view word : Split(paragraph, ' ')) {
      std::string candidate = any ? line + " " + std::string(word) : std::string(word);
      // At 5 units per character and width 25, "aa bb cc" keeps "aa bb" (exactly 25) and moves
      // "cc" down; the space at the break is dropped. The first word is never tested, so an
      // overlong one stays whole.
      if (any && m.Width(s.font, candidate, s.fontSize) > width) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = candidate;
      }
      any = true;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<LaidOutLine> LayoutText(const TextMeasurer& m, std::string_view text, const Rect& rect,
                                    const TextLayoutSettings& s) {
  std::vector<LaidOutLine> out;
  if (text.empty()) {
    return out;
  }
  std::vector<std::string> lines = BreakLines(m, text, rect.width, s);
  float lineHeight = m.LineHeight(s.font, s.fontSize) * s.lineSpacing;
  float ascent = m.Ascent(s.font, s.fontSize);
  float glyphHeight = m.LineHeight(s.font, s.fontSize);
  if (s.truncate) {
    // A line fits when its glyphs end inside the rect.
    size_t fitting = 0;
    // With line height and glyph height 12 and a rect 30 high, lines end at 12, 24 and 36, so two
    // are kept.
    while (fitting < lines.size() &&
           static_cast<float>(fitting) * lineHeight + glyphHeight <= rect.height + 1e-3f) {
      ++fitting;
    }
    lines.resize(fitting);
  }
  // Truncation can drop every line, and size() - 1 below would then wrap around.
  if (lines.empty()) {
    return out;
  }
  float total = static_cast<float>(lines.size() - 1) * lineHeight + glyphHeight;
  // Relies on TextAnchor listing left, center, right within upper, middle, lower: MIDDLE_RIGHT is
  // 5, giving column 2 and row 1.
  int column = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  float top =
      row == 0 ? rect.YMax() : (row == 1 ? rect.Center().y + total * 0.5f : rect.YMin() + total);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Measured before the string is moved out below.
    float width = m.Width(s.font, lines[i], s.fontSize);
    float x = column == 0 ? rect.XMin()
                          : (column == 1 ? rect.Center().x - width * 0.5f : rect.XMax() - width);
    float baseline = top - ascent - static_cast<float>(i) * lineHeight;
    out.push_back({std::move(lines[i]), {x, baseline}, width});
  }
  return out;
}

bool TextFits(const TextMeasurer& m, std::string_view text, const Rect& rect,
              const TextLayoutSettings& s) {
  if (text.empty()) {
    return true;
  }
  constexpr float SLACK = 1e-3f;
  // Ignores `truncate`, so lines past the height make the test fail instead of vanishing.
  std::vector<std::string> lines = BreakLines(m, text, rect.width, s);
  for (const std::string& line : lines) {
    if (m.Width(s.font, line, s.fontSize) > rect.width + SLACK) {
      return false;
    }
  }
  const float lineHeight = m.LineHeight(s.font, s.fontSize);
  const float height =
      static_cast<float>(lines.size() - 1) * lineHeight * s.lineSpacing + lineHeight;
  return height <= rect.height + SLACK;
}

Vector2 PreferredTextSize(const TextMeasurer& m, std::string_view text,
                          const TextLayoutSettings& s) {
  if (text.empty()) {
    return {};
  }
  // Splits at newlines only, whatever `wrap` says.
  std::vector<std::string_view> paragraphs = Split(text, '\n');
  float width = 0;
  for (std::string_view p : paragraphs) {
    width = std::max(width, m.Width(s.font, p, s.fontSize));
  }
  float lineHeight = m.LineHeight(s.font, s.fontSize);
  float height =
      static_cast<float>(paragraphs.size() - 1) * lineHeight * s.lineSpacing + lineHeight;
  return {width, height};
}

}  // namespace engine
