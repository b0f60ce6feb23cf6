/*
 * Lays a string out in the element's own units with the UI's current measurer, then scales the
 * lines into a draw item. Nothing is cached: each query and each draw lays the text out again.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The font is passed as a view, so the settings must not outlive or span a change of `font`.
TextLayoutSettings Text::Settings() const {
  return {font,
          static_cast<float>(fontSize),
          alignment,
          horizontalOverflow == HorizontalWrapMode::WRAP,
          verticalOverflow == VerticalWrapMode::TRUNCATE,
          lineSpacing};
}

float Text::PreferredWidth() const {
  return PreferredTextSize(UiSystem::Current().Measurer(), text, Settings()).x;
}

float Text::PreferredHeight() const {
  return PreferredTextSize(UiSystem::Current().Measurer(), text, Settings()).y;
}

std::vector<LaidOutLine> Text::Lines() {
  return LayoutText(UiSystem::Current().Measurer(), text, Rect().GetRect(), Settings());
}

void Text::FillDrawItem(UiDrawItem& item, const engine::Rect& rect, Color,
                        const Matrix4x4& toWorld) {
  item.kind = UiDrawKind::TEXT;
  item.font = font;
  item.alignment = alignment;
  // Glyphs grow with the element's scale on the way to the screen (the canvas's included).
  Vector3 up = toWorld.MultiplyVector({0, 1, 0});
  float scale = up.Length();
  item.fontSize = static_cast<float>(fontSize) * scale;
  for (LaidOutLine& line : LayoutText(UiSystem::Current().Measurer(), text, rect, Settings())) {
    Vector3 origin = toWorld.MultiplyPoint3x4({line.origin.x, line.origin.y, 0});
    item.lines.push_back({std::move(line.text), origin, line.width * scale});
  }
}

}  // namespace engine
