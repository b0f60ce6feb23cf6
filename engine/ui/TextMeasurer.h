// How wide text is and how tall its lines are, for laying out text elements. The renderer
// installs one backed by its font atlas (UiSystem::SetTextMeasurer); until then, and in
// headless runs, a monospace stand-in answers: every code point is half the font size wide.
#pragma once

#include <string_view>

namespace engine {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The advance of one line of UTF-8 text at `fontSize` pixels.
  virtual float Width(std::string_view font, std::string_view text, float fontSize) const = 0;
  // Baseline to baseline at line spacing 1.
  virtual float LineHeight(std::string_view font, float fontSize) const = 0;
  // From the top of a line to its baseline.
  virtual float Ascent(std::string_view font, float fontSize) const = 0;
};

class MonospaceTextMeasurer final : public TextMeasurer {
 public:
  static constexpr float ADVANCE_EM = 0.5f;
  static constexpr float LINE_HEIGHT_EM = 1.2f;
  static constexpr float ASCENT_EM = 0.9f;

  float Width(std::string_view font, std::string_view text, float fontSize) const override;
  float LineHeight(std::string_view font, float fontSize) const override;
  float Ascent(std::string_view font, float fontSize) const override;
};

// Code points in a UTF-8 string (continuation bytes are not counted).
int CountCodePoints(std::string_view utf8);

}  // namespace engine
