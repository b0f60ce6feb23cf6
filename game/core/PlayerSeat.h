// The player's current car and whether they sit in it: one per playable city scene, beside the
// city controller, which settles both. The garage spawn names the current car while the scene is
// created; the HUDs, the gas station and whatever else sits below the controller read it here,
// so none of them needs the controller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class PlayerSeat final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(PlayerSeat)

  // The root of the player's current car (the object its car controller sits on); none until
  // the garage spawn or a seat change names one.
  engine::Ref<engine::SceneObject> car;

  // Whether the player sits in `car`, as the city controller last settled it.
  bool IsPlayerInCar() const { return playerInCar_; }
  void SetPlayerInCar(bool inCar) { playerInCar_ = inCar; }

  // Held while the player sits in a copy of their car (a race or networked copy): the copy may
  // not be left on foot nor traded for another car, or the own car would stay parked out of
  // reach behind it. The city controller refuses such changes; the car HUD hides its exit.
  bool IsHeld() const { return held_; }
  void SetHeld(bool held) { held_ = held; }

  // The current car's component of type T: null without a current car or without one on it.
  template <class T>
  T* CarComponent() const {
    const engine::SceneObject* root = car.Get();
    return root != nullptr ? root->GetComponent<T>() : nullptr;
  }

  // The seat of the loaded scenes (inactive objects included); null where no city plays.
  static PlayerSeat* Find();

 private:
  bool playerInCar_ = false;
  bool held_ = false;
};

}  // namespace game
