// A dealer place: where the display model of one catalogue car stands for sale. The i-th
// active place among the car manager's children offers catalogue entry i; places of free cars
// are switched off. Stepping onto it shows the car's dialog; stepping off hides the dialog when
// it still shows this place's car.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ownership/CarState.h"

namespace game {

class CarManagerUI;

class DealerSpawnPlace final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(DealerSpawnPlace)

  // The car offered here; set by the car manager. A place without one ignores the player.
  std::optional<CarState> state;
  // Found in the scene when the place is created.
  engine::Ref<CarManagerUI> ui;

  void OnEnter();
  void OnExit();

 protected:
  void OnCreated() override;
};

}  // namespace game
