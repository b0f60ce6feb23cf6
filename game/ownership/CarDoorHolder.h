// Marks a door whose way of opening tuning may change: the part type of the CarPart and the
// interactive part beside it on the same object, both found when created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/CarPartType.h"
#include "game/interaction/InteractiveCarPart.h"

namespace game {

class CarDoorHolder final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarDoorHolder)

  CarPartType type = CarPartType::DOOR_FL;
  engine::Ref<InteractiveCarPart> door;

 protected:
  void OnCreated() override;
};

}  // namespace game
