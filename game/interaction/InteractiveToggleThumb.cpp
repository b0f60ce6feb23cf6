/*
 * Ties a thumb to the toggle inside its control. Creation finds the toggle, subscribes to its
 * changes and saves the control's opacities before restyling it; SetAlpha later scales those saved
 * values.
 */
#include "game/interaction/InteractiveToggleThumb.h"

#include "engine/ui/Image.h"

namespace game {

namespace {

// Null when there is no toggle or its graphic is not an Image; both callers then leave the mark
// alone.
engine::Image* CheckMark(const engine::Toggle* toggle) {
  return toggle ? dynamic_cast<engine::Image*>(toggle->graphic.Get()) : nullptr;
}

}  // namespace

void InteractiveToggleThumb::OnThumbCreated(engine::SceneObject& control) {
  toggle = control.GetComponentInChildren<InteractiveThumbToggle>(true);
  if (!toggle) {
    return;
  }
  engine::Toggle* uiToggle = toggle->Toggle();
  if (uiToggle) {
    uiToggle->onValueChanged.AddListener(this, &InteractiveToggleThumb::OnToggleValueChanged);
  }
  if (engine::Image* image = toggle->image.Get()) {
    // Read before imageColor replaces it, so SetAlpha scales the control's own opacity: 0.8 at
    // alpha 0.5 gives 0.4.
    originButtonAlpha = image->color.a;
    engine::Image* mark = CheckMark(uiToggle);
    if (mark) {
      originMarkAlpha = mark->color.a;
      mark->sprite = buttonSprite;
      mark->color = checkMarkColor;
    }
    image->sprite = buttonSprite;
    image->color = imageColor;
  }
}

void InteractiveToggleThumb::SetAlpha(float alpha) {
  if (!toggle) {
    return;
  }
  if (engine::Image* image = toggle->image.Get()) {
    image->color.a = originButtonAlpha * alpha;
  }
  if (engine::Image* mark = CheckMark(toggle->Toggle())) {
    mark->color.a = originMarkAlpha * alpha;
  }
}

void InteractiveToggleThumb::OnToggleValueChanged(bool value) {
  onValueChanged.Invoke(value);
  OnInteract();
}

}  // namespace game
