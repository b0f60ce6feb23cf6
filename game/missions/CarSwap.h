// The player's own car traded for a copy for the length of a mission (a race copy, a networked
// copy) and given back afterwards. One swap at a time: a second one is refused, so the own car is
// never lost behind a copy. The car left is switched off before the copy is made; the copy is
// switched off (its savers run and its body leaves the world) before it is destroyed, and the own
// car comes back where the copy stood, facing the same way, at rest; where the copy is gone
// already (a network clean-up took it), at the copy's last remembered pose.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/interaction/EnterExitCar.h"

namespace game {

class CarSwap {
 public:
  using MakeCopy = std::function<engine::SceneObject*()>;

  bool Active() const { return own_.Get() != nullptr; }
  EnterExitCar* Own() const { return own_.Get(); }
  EnterExitCar* Copy() const { return copy_.Get(); }

  // Seats the player in the copy `make` returns; null (logged) while a swap stands, or when no
  // copy with a seat is made (the own car is then given back).
  EnterExitCar* Begin(EnterExitCar& own, const MakeCopy& make);
  // Gives the own car back; nothing without a swap.
  void End();
  // Keeps the copy's pose for an End that finds the copy gone; call it once a frame.
  void RememberCopyPose();

 private:
  engine::Ref<EnterExitCar> own_;
  engine::Ref<EnterExitCar> copy_;
  std::optional<std::pair<engine::Vector3, engine::Quaternion>> copyPose_;
};

}  // namespace game
