// The horn button on a car's steering wheel: a tap honks once over whatever plays and tells
// the bus (onCarHorn) which car honked.
#pragma once

#include "engine/core/Ref.h"
#include "game/interaction/Horn.h"
#include "game/interaction/InteractiveButtonThumb.h"
#include "kits/vehicle/CarController.h"

namespace game {

class HornThumb final : public InteractiveButtonThumb {
 public:
  CITYDRIVE_COMPONENT(HornThumb)

  // Found when created: the controller among its parents, the horn among the controller's
  // children.
  engine::Ref<kits::CarController> car;
  engine::Ref<Horn> horn;

  HornThumb() = default;
  HornThumb(const HornThumb& other) : InteractiveButtonThumb(other) {}

  void OnInteract() override;

 protected:
  void OnCreated() override;
};

}  // namespace game
