// The body of a car: every CarPart in the car's hierarchy (inactive ones included, collected when
// created), with each part's open/closed change republished as onCarPartStateChanged while
// enabled.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/CarPartType.h"

namespace game {

class CarBehaviour final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarBehaviour)

  std::vector<engine::Ref<CarPart>> parts;
  engine::Delegate<CarPart&, bool> onCarPartStateChanged;

  CarBehaviour() = default;
  CarBehaviour(const CarBehaviour& other) : engine::Component(other) {}

  // The first part of `type`, or null.
  CarPart* Get(CarPartType type) const;
  // False for a type the car does not have.
  bool IsCarPartOpened(CarPartType type) const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnPartStateChanged(CarPart& part, bool isOpened);
};

}  // namespace game
