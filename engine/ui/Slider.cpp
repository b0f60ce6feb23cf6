/*
 * Maps a value in a range to anchors of a fill and a handle, and maps a pointer position back to a
 * value. Set is where a value is limited, stored, drawn and reported. Pointer presses and drags
 * are turned into a fraction of the area the handle moves in, then into a value by way of
 * SetNormalizedValue. Direction affects only the conversion between fraction and screen side, so
 * the stored value does not depend on it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

bool Horizontal(SliderDirection d) {
  return d == SliderDirection::LEFT_TO_RIGHT || d == SliderDirection::RIGHT_TO_LEFT;
}
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RIGHT_TO_LEFT || d == SliderDirection::TOP_TO_BOTTOM;
}

}  // namespace

float Slider::Clamp(float value) const {
  float v = Mathf::Clamp(value, minValue_, maxValue_);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
  float v = Clamp(value);
  bool changed = v != value_;
  value_ = v;
  // Drawn even when the value is unchanged, while the event needs a real change after clamping and
  // rounding.
  UpdateVisuals();
  if (changed && notify) {
    onValueChanged.Invoke(value_);
  }
}

float Slider::NormalizedValue() const {
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(Mathf::Lerp(minValue_, maxValue_, normalized));
}

void Slider::SetMinValue(float min) {
  minValue_ = min;
  SetValue(value_);
  // The fraction depends on the range as well as the value: 5 in 0..10 stands at 0.5, but in
  // -10..10 it stands at 0.75.
  UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
  maxValue_ = max;
  SetValue(value_);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  int axis = Horizontal(direction) ? 0 : 1;
  bool reversed = Reversed(direction);
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 min{0, 0}, max{1, 1};
    // The fill grows from the slider's start edge to the value.
    float& edge = reversed ? (axis == 0 ? min.x : min.y) : (axis == 0 ? max.x : max.y);
    // At a fraction of 0.3 the fill spans 0..0.3, or 0.7..1 when reversed. The other axis keeps
    // the full 0..1 span.
    edge = reversed ? 1 - n : n;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 min{0, 0}, max{1, 1};
    // Both anchors meet at the value along the slider's axis, so the handle keeps its own length
    // there and is carried along by its parent's size.
    float at = reversed ? 1 - n : n;
    (axis == 0 ? min.x : min.y) = at;
    (axis == 0 ? max.x : max.y) = at;
    handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
  // The area the handle (or fill) moves in: its parent, or the slider itself.
  RectTransform* area = nullptr;
  // The handle's parent comes first because the handle's anchors are fractions of that rect;
  // measuring the pointer in the same rect makes the two agree.
  for (RectTransform* moving : {handleRect.Get(), fillRect.Get()}) {
    if (moving && moving->ParentRect()) {
      area = moving->ParentRect();
      break;
    }
  }
  if (!area) {
    area = Owner().GetComponent<RectTransform>();
  }
  if (!area) {
    return;
  }
  std::optional<Vector2> local = area->ScreenPointToLocalPoint(screenPoint);
  if (!local) {
    return;
  }
  Rect r = area->GetRect();
  bool horizontal = Horizontal(direction);
  float length = horizontal ? r.width : r.height;
  // An area without length has no fraction to compute and would divide by zero.
  if (length <= 0) {
    return;
  }
  // In an area 200 wide with a centred pivot, r.x is -100, so a local x of 50 gives 150 / 200 =
  // 0.75, or 0.25 when reversed. Clamping holds the value at an end while the pointer is beyond
  // it.
  float n = Mathf::Clamp01(((horizontal ? local->x - r.x : local->y - r.y)) / length);
  SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  // The base call records the press and takes the selection; the value then jumps to the pointer
  // without waiting for a drag.
  Selectable::OnPointerDown(data);
  if (IsInteractable()) {
    SetFromPointer(data.position);
  }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
  // Every movement of a press on the slider moves the value.
  data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) {
    SetFromPointer(data.position);
  }
}

void Slider::OnEnabled() {
  Selectable::OnEnabled();
  // Brings the anchors in line with the stored value before anything sets it.
  UpdateVisuals();
}

}  // namespace engine
