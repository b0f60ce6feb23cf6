// A graphic showing a string (UTF-8) in a font, size and colour, aligned in its rect. Lines are
// laid out by the UI's text measurer (the renderer's glyph metrics, or the monospace stand-in),
// so the renderer only draws each line at its baseline. Empty text draws nothing.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class HorizontalWrapMode { WRAP, OVERFLOW };
enum class VerticalWrapMode { TRUNCATE, OVERFLOW };

class Text : public Graphic {
 public:
  CITYDRIVE_COMPONENT(Text)

  static constexpr const char* DEFAULT_FONT = "DejaVuSans";

  std::string text;
  std::string font = DEFAULT_FONT;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::WRAP;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::TRUNCATE;
  float lineSpacing = 1;
  // An outline around the glyphs, in canvas units (0: none), so text reads on any background.
  Color outlineColor{0, 0, 0, 0.85f};
  float outlineWidth = 0;
  // Shrinks the font, down to `minFontSize`, until the text fits its rect.
  bool bestFit = false;
  int minFontSize = 10;

  // The size the text needs unwrapped, in canvas units.
  float PreferredWidth() const;
  float PreferredHeight() const;
  // The lines as they are laid out in the current rect, in the rect's space.
  std::vector<LaidOutLine> Lines();
  // The font size drawn: fontSize, or with bestFit the largest size that fits the rect.
  int DrawnFontSize() const;
  // Whether the text, at its drawn size, lies inside its rect.
  bool Fits() const;

  void FillDrawItem(UiDrawItem& item, const engine::Rect& rect, Color color,
                    const Matrix4x4& toWorld) override;

 private:
  TextLayoutSettings Settings(int size) const;
  int FittingSize(const engine::Rect& rect) const;
};

}  // namespace engine
