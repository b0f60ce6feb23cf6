// The button thumb of a car part (a door handle, the fuel lid): hidden while the part it
// depends on is interacting, and otherwise shown exactly when the part's open state equals
// `visibleOnOpenDepended`. That rule also governs the part's own dependant update, so a thumb
// meant for the closed part is not shown when the part opens.
#pragma once

#include "engine/core/Ref.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/InteractiveCarPart.h"

namespace game {

class CarPartThumb final : public ButtonThumb {
 public:
  CITYDRIVE_COMPONENT(CarPartThumb)

  bool visibleOnOpenDepended = false;

  CarPartThumb() = default;
  CarPartThumb(const CarPartThumb& other)
      : ButtonThumb(other), visibleOnOpenDepended(other.visibleOnOpenDepended) {}

  void OnThumbCreated(engine::SceneObject& control) override;
  // Whatever asks, the thumb shows by its rule.
  void OnVisibleStateChanged(bool visible) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnDependedInteraction(bool isOnInteraction);
  // The depended object as a car part, or null.
  InteractiveCarPart* Part() const;
  void ApplyRule();

  engine::Ref<DependableInteractiveObject> listened_;
  bool dependedInteracting_ = false;
};

}  // namespace game
