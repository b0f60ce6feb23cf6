// A thumb whose control is a toggle: a change of the toggle raises onValueChanged and then
// interacts; the image and the check mark take the thumb's sprite and colours, and their
// opacities are their own times the canvas's.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"
#include "game/interaction/InteractiveThumb.h"
#include "game/interaction/InteractiveThumbToggle.h"

namespace game {

class InteractiveToggleThumb : public InteractiveThumb {
 public:
  CITYDRIVE_COMPONENT(InteractiveToggleThumb)

  engine::Sprite buttonSprite;
  engine::Color imageColor = engine::Color::White();
  engine::Color checkMarkColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  engine::Event<bool> onValueChanged;
  engine::Ref<InteractiveThumbToggle> toggle;
  float originButtonAlpha = 1;
  float originMarkAlpha = 1;

  InteractiveToggleThumb() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    InteractiveThumb::Fields(v);
    v("buttonSprite", &InteractiveToggleThumb::buttonSprite);
    v("imageColor", &InteractiveToggleThumb::imageColor);
    v("checkMarkColor", &InteractiveToggleThumb::checkMarkColor);
    v("onValueChanged", &InteractiveToggleThumb::onValueChanged);
    v("originButtonAlpha", &InteractiveToggleThumb::originButtonAlpha);
    v("originMarkAlpha", &InteractiveToggleThumb::originMarkAlpha);
  }
  CITYDRIVE_COPY_BY_FIELDS(InteractiveToggleThumb, InteractiveThumb)

  void OnThumbCreated(engine::SceneObject& control) override;
  void OnThumbDestroyed() override { toggle = nullptr; }
  void SetAlpha(float alpha) override;
  virtual void OnToggleValueChanged(bool value);

 protected:
  // The toggle of the current control, or null.
  engine::Toggle* UiToggle() const { return toggle ? toggle->Toggle() : nullptr; }
};

}  // namespace game
