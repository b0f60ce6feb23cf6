// What every button thumb does with its control, over any thumb base: a tap on the control's
// button runs OnInteract, which interacts and then raises onClick; the image takes the thumb's
// sprite (and colour), its opacity is its own times the canvas's; and while the attached object
// is interacting the button takes no taps.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"
#include "game/interaction/InteractiveObject.h"
#include "game/interaction/InteractiveThumbButton.h"

namespace game {

template <class Base>
class ButtonThumbBehaviour : public Base {
 public:
  engine::Sprite buttonSprite;
  bool useCustomColor = false;
  engine::Color customColor = engine::Color::White();
  engine::Event<> onClick;
  engine::Ref<InteractiveThumbButton> button;
  float originButtonAlpha = 1;

  ButtonThumbBehaviour() = default;
  // A copy takes the authored values, never the control's button.
  ButtonThumbBehaviour(const ButtonThumbBehaviour& other)
      : Base(other),
        buttonSprite(other.buttonSprite),
        useCustomColor(other.useCustomColor),
        customColor(other.customColor),
        onClick(other.onClick),
        originButtonAlpha(other.originButtonAlpha) {}

  void OnThumbCreated(engine::SceneObject& control) override {
    button = control.GetComponentInChildren<InteractiveThumbButton>(true);
    if (!button) {
      return;
    }
    if (engine::Button* uiButton = button->Button()) {
      uiButton->onClick.AddListener(this, &ButtonThumbBehaviour::OnInteract);
      uiButton->interactable = !interacting_;
    }
    if (engine::Image* image = button->image.Get()) {
      image->sprite = buttonSprite;
      originButtonAlpha = image->color.a;
      if (useCustomColor) {
        image->color = customColor;
      }
    }
  }
  void OnThumbDestroyed() override { button = nullptr; }
  void OnInteract() override {
    Base::OnInteract();
    onClick.Invoke();
  }
  void SetAlpha(float alpha) override {
    if (button && button->image) {
      button->image->color.a = originButtonAlpha * alpha;
    }
  }

 protected:
  void OnEnabled() override {
    Base::OnEnabled();
    listened_ = this->attachedObject;
    if (listened_) {
      listened_->onInteractionStateChanged.Add(this, &ButtonThumbBehaviour::OnObjectInteraction);
    }
  }
  void OnDisabled() override {
    Base::OnDisabled();
    if (listened_) {
      listened_->onInteractionStateChanged.Remove(this, &ButtonThumbBehaviour::OnObjectInteraction);
    }
    listened_ = nullptr;
  }

 private:
  void OnObjectInteraction(bool isOnInteraction) {
    interacting_ = isOnInteraction;
    if (button && button->Button()) {
      button->Button()->interactable = !isOnInteraction;
    }
  }

  engine::Ref<InteractiveObject> listened_;
  bool interacting_ = false;
};

}  // namespace game
