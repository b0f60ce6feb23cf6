// Turns events of the game-wide bus into analytics events, one per raise. One in each playable
// scene; it listens while enabled. The events whose sources are still to come (missions, weapons,
// purchases, pickups, chat, bonuses) join the table with their subsystems.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

struct AnalyticsEvent {
  static constexpr const char* RESTART_PRESSED = "restart_pressed";
  static constexpr const char* CIVILIAN_DEAD = "civilian_dead";
  static constexpr const char* TRAFFIC_DESTROYED = "traffic_destroyed";
  static constexpr const char* WATCH_REFUEL_REWARD = "refuel_video";
  static constexpr const char* GAS_STATION_REFUEL = "refuel_gas_station";
  static constexpr const char* PLAYER_ARRESTED = "player_arrested";
  static constexpr const char* PLAYER_DROWNED = "player_drowned";
};

class AnalyticsManager final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(AnalyticsManager)

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnRestartPressed();
  void OnCivilianDead(engine::SceneObject* civilian, engine::SceneObject* attacker);
  void OnTrafficCarDestroyed(engine::SceneObject* car, engine::SceneObject* attacker);
  void OnWatchedRefuelReward();
  void OnRefuelCarInGasStation();
  void OnPlayerArrested(const std::string& reason);
  void OnPlayerDrowned();
};

}  // namespace game
