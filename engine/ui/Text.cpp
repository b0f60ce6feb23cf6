/*
 * Passes a text element's fields to the shared layout functions and turns the resulting lines into
 * a draw item. Sizes are chosen and lines broken in the element's own units, and only the finished
 * lines are taken to world space. Drawing, Lines and Fits use the size chosen by FittingSize,
 * while the preferred sizes use the plain fontSize.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Values are positional, so their order must match the fields of TextLayoutSettings. The font
// there is a view of this object's string, so use the result before the font changes.
TextLayoutSettings Text::Settings(int size) const {
  return {font,
          static_cast<float>(size),
          alignment,
          horizontalOverflow == HorizontalWrapMode::WRAP,
          verticalOverflow == VerticalWrapMode::TRUNCATE,
          lineSpacing};
}

int Text::FittingSize(const engine::Rect& rect) const {
  if (!bestFit) {
    return fontSize;
  }
  const TextMeasurer& measurer = UiSystem::Current().Measurer();
  // A minFontSize above fontSize thus never enlarges the text.
  const int smallest = std::min(minFontSize, fontSize);
  // With fontSize 14 and minFontSize 10 this tries 14, 13, 12 and 11, then returns 10 untested, so
  // the result may still overflow; Fits checks again for that reason.
  for (int size = fontSize; size > smallest; --size) {
    if (TextFits(measurer, text, rect, Settings(size))) {
      return size;
    }
  }
  return smallest;
}

int Text::DrawnFontSize() const {
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  return rect ? FittingSize(rect->GetRect()) : fontSize;
}

bool Text::Fits() const {
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  return !rect ||
         TextFits(UiSystem::Current().Measurer(), text, rect->GetRect(), Settings(DrawnFontSize()));
}

float Text::PreferredWidth() const {
  return PreferredTextSize(UiSystem::Current().Measurer(), text, Settings(fontSize)).x;
}

float Text::PreferredHeight() const {
  return PreferredTextSize(UiSystem::Current().Measurer(), text, Settings(fontSize)).y;
}

std::vector<LaidOutLine> Text::Lines() {
  const engine::Rect rect = Rect().GetRect();
  return LayoutText(UiSystem::Current().Measurer(), text, rect, Settings(FittingSize(rect)));
}

void Text::FillDrawItem(UiDrawItem& item, const engine::Rect& rect, Color color,
                        const Matrix4x4& toWorld) {
  item.kind = UiDrawKind::TEXT;
  item.font = font;
  item.alignment = alignment;
  // Glyphs grow with the element's scale on the way to the screen (the canvas's included).
  Vector3 up = toWorld.MultiplyVector({0, 1, 0});
  // With a scale of 2, size 14 is drawn at 28 and an outline of 1 becomes 2.
  float scale = up.Length();
  const int size = FittingSize(rect);
  item.fontSize = static_cast<float>(size) * scale;
  item.outlineWidth = outlineWidth * scale;
  item.outlineColor = outlineColor;
  item.outlineColor.a *= color.a;
  Vector3 right = toWorld.MultiplyVector({1, 0, 0});
  // A zero scale would divide by zero here, so the default axes stand in.
  right = right.Length() > 0 ? right / right.Length() : Vector3{1, 0, 0};
  up = scale > 0 ? up / scale : Vector3{0, 1, 0};
  for (LaidOutLine& line : LayoutText(UiSystem::Current().Measurer(), text, rect, Settings(size))) {
    Vector3 origin = toWorld.MultiplyPoint3x4({line.origin.x, line.origin.y, 0});
    item.lines.push_back({std::move(line.text), origin, line.width * scale, right, up});
  }
}

}  // namespace engine
