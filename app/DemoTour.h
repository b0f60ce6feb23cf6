// The scripted tour `--demo` plays: from the main menu it presses Play, waits for the city, seats
// the player in the current car, drives along the streets from the garage to the gas station
// (DemoRoute) in streets it keeps clear of traffic, stops there, gets out and turns the walker to
// face the street. It drives the game through the same inputs a player uses and logs each step. On
// the fixed game step (headless, and in the window with --demo) the same seed gives the same drive
// every time.
#pragma once

#include <optional>
#include <string_view>

#include "app/DemoRoute.h"
#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"

namespace app {

class DemoTour final : public engine::EngineSystem {
 public:
  // The city place the tour drives to.
  static constexpr std::string_view GOAL_KIND = "gas_station";

  void OnInput() override;
  bool Done() const { return step_ == Step::DONE; }
  // Metres the car moved while the tour drove; negative until the drive began.
  float DrivenMetres() const { return drivenMetres_; }
  // The planned road; nothing before the drive or when none was found.
  const std::optional<DemoRoute>& Route() const { return route_; }

 private:
  enum class Step { MENU, LOADING, SEAT, START_ENGINE, DRIVE, LEAVE, FACE, DONE };
  void Advance(Step next);
  void PlanDrive();
  void Drive();
  void HoldKeys(const DemoRoute::Keys& keys);
  void FaceTheStreet();

  Step step_ = Step::MENU;
  int framesInStep_ = 0;
  std::optional<DemoRoute> route_;
  DemoRoute::Keys held_;
  engine::Vector3 lastPosition_;
  float drivenMetres_ = -1;
};

}  // namespace app
