// The scripted tour `--demo` plays: from the main menu it presses Play, waits for the city, seats
// the player in the current car, backs out of the garage place and drives off with the
// keyboard's keys, and gets out again.
// It drives the game through the same inputs a player uses and logs each step.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"

namespace app {

class DemoTour final : public engine::EngineSystem {
 public:
  void OnInput() override;
  // Metres the car moved while the tour held the gas; negative until the drive began.
  float DrivenMetres() const { return drivenMetres_; }

 private:
  enum class Step { MENU, LOADING, SEAT, START_ENGINE, BACK_OUT, DRIVE, LEAVE, DONE };
  void Advance(Step next);

  Step step_ = Step::MENU;
  int framesInStep_ = 0;
  engine::Vector3 lastPosition_;
  float drivenMetres_ = -1;
  float topSpeedKmh_ = 0;
};

}  // namespace app
