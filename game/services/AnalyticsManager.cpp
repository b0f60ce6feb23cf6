/*
 * Listens to the global game events and forwards each to the analytics service under a fixed name
 * from AnalyticsEvent. OnEnabled adds the handlers to the bus and OnDisabled takes the same ones
 * off again. The handlers keep no state and all end in Send, so nothing is counted, merged or
 * delayed here. Only the arrest event carries a parameter.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/services/Analytics.h"
#include "game/core/GlobalEvents.h"

namespace game {
namespace {

// Looks the service up anew on each call, so no pointer to it is kept between events. Without a
// second argument the event goes out with an empty parameter set.
void Send(const char* name, const engine::AnalyticsParameters& parameters = {}) {
  engine::Analytics::Current()->CustomEvent(name, parameters);
}

}  // namespace

void AnalyticsManager::OnEnabled() {
  GlobalEvents::onRestartPressed.Add(this, &AnalyticsManager::OnRestartPressed);
  GlobalEvents::onCivilianDead.Add(this, &AnalyticsManager::OnCivilianDead);
  GlobalEvents::onTrafficCarDestroyed.Add(this, &AnalyticsManager::OnTrafficCarDestroyed);
  GlobalEvents::onWatchedRefuelReward.Add(this, &AnalyticsManager::OnWatchedRefuelReward);
  GlobalEvents::onRefuelCarInGasStation.Add(this, &AnalyticsManager::OnRefuelCarInGasStation);
  GlobalEvents::onPlayerArrested.Add(this, &AnalyticsManager::OnPlayerArrested);
  GlobalEvents::onPlayerDrowned.Add(this, &AnalyticsManager::OnPlayerDrowned);
}

// Must mirror OnEnabled line for line: a handler added there but not removed here would stay on
// the static bus after this component is disabled.
void AnalyticsManager::OnDisabled() {
  GlobalEvents::onRestartPressed.Remove(this, &AnalyticsManager::OnRestartPressed);
  GlobalEvents::onCivilianDead.Remove(this, &AnalyticsManager::OnCivilianDead);
  GlobalEvents::onTrafficCarDestroyed.Remove(this, &AnalyticsManager::OnTrafficCarDestroyed);
  GlobalEvents::onWatchedRefuelReward.Remove(this, &AnalyticsManager::OnWatchedRefuelReward);
  GlobalEvents::onRefuelCarInGasStation.Remove(this, &AnalyticsManager::OnRefuelCarInGasStation);
  GlobalEvents::onPlayerArrested.Remove(this, &AnalyticsManager::OnPlayerArrested);
  GlobalEvents::onPlayerDrowned.Remove(this, &AnalyticsManager::OnPlayerDrowned);
}

void AnalyticsManager::OnRestartPressed() {
  Send(AnalyticsEvent::RESTART_PRESSED);
}
// Both objects are left unnamed because the event reports only that a death happened, not who died
// or who caused it.
void AnalyticsManager::OnCivilianDead(engine::SceneObject*, engine::SceneObject*) {
  Send(AnalyticsEvent::CIVILIAN_DEAD);
}
void AnalyticsManager::OnTrafficCarDestroyed(engine::SceneObject*, engine::SceneObject*) {
  Send(AnalyticsEvent::TRAFFIC_DESTROYED);
}
void AnalyticsManager::OnWatchedRefuelReward() {
  Send(AnalyticsEvent::WATCH_REFUEL_REWARD);
}
void AnalyticsManager::OnRefuelCarInGasStation() {
  Send(AnalyticsEvent::GAS_STATION_REFUEL);
}
// The reason is passed on as received, under the parameter key "reason".
void AnalyticsManager::OnPlayerArrested(const std::string& reason) {
  Send(AnalyticsEvent::PLAYER_ARRESTED, {{"reason", reason}});
}
void AnalyticsManager::OnPlayerDrowned() {
  Send(AnalyticsEvent::PLAYER_DROWNED);
}

}  // namespace game
