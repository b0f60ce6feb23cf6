// One openable part of a car (door, trunk, hood, fuel lid, window) beside its interactive
// object. After every finished interaction, changed or not, it copies the object's open state
// into IsOpened and raises onOpenStateChanged; the start of an interaction is ignored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/interaction/CarPartType.h"
#include "game/interaction/InteractiveCarPart.h"

namespace game {

class CarPart final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarPart)

  CarPartType type = CarPartType::DOOR_FL;
  // Found on the same object when created.
  engine::Ref<InteractiveCarPart> interactive;
  engine::Delegate<CarPart&, bool> onOpenStateChanged;

  CarPart() = default;
  // A copy takes the type, never the listeners.
  CarPart(const CarPart& other) : engine::Component(other), type(other.type) {}

  bool IsOpened() const { return isOpened_; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnInteractionStateChanged(bool isOnInteraction);

  bool isOpened_ = false;
  engine::Ref<InteractiveCarPart> listened_;
};

}  // namespace game
