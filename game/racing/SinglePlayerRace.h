// The race against computer drivers. At the start the player's own car is parked and the player
// drives a fresh copy of the default car; the other start places get random catalogue cars driven
// by route followers. Each lap of the player is timed against the best lap kept for this race
// ("{0}_best_time"). The exit control gives everything back.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/interaction/EnterExitCar.h"
#include "game/missions/CarSwap.h"
#include "game/racing/BaseRace.h"

namespace game {

struct CarState;

class SinglePlayerRace : public BaseRace {
 public:
  CITYDRIVE_COMPONENT(SinglePlayerRace)

  static constexpr float SIDE_RAY = 2;
  static constexpr float WIDE_RAY = 6;
  static constexpr float TIGHT_RAY = 15;

  engine::Ref<EnterExitCar> gamePlayerCar;
  int playerLaps = -1;
  float timer = 0;
  float bestTime = 0;

  SinglePlayerRace() = default;
  // The authored fields are the race's; a copy starts without a grid.
  template <class V>
  static void Fields(V&& v) {
    BaseRace::Fields(v);
  }
  CITYDRIVE_COPY_BY_FIELDS(SinglePlayerRace, BaseRace)

  std::string BestTimePrefTag() const;
  float BestTime() const;
  void SetBestTime(float seconds);
  bool HasGrid() const { return swap_.Active(); }

  void OnRaceEnter() override;
  void CreateOpponents() override;
  void DestroyOpponenes() override;
  void OnWaypointReached() override;
  engine::SceneObject* InstantiateCar(const engine::Vector3& position,
                                      const engine::Quaternion& rotation);

 protected:
  void OnFrame() override;

 private:
  // The catalogue entry the player races in: the default car, else the current car's own entry.
  const CarState* PlayerEntry() const;
  void JoinGrid(engine::SceneObject& car, const engine::Transform& place, bool isPlayer);
  void TimeLap();

  CarSwap swap_;
};

}  // namespace game
