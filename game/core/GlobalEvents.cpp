/*
 * Gives each bus event a named static function that passes its arguments unchanged to the matching
 * delegate. Raisers call these functions, while listeners subscribe to the delegates themselves.
 * Nothing is checked, stored or acted on here, so an event has only the effects its listeners give
 * it.
 */
#include "game/core/GlobalEvents.h"

namespace game {

void GlobalEvents::OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car) {
  onPlayerInCarStateChanged(playerInCar, car);
}
void GlobalEvents::OnCarHorn(kits::CarController* car) {
  onCarHorn(car);
}
// Announces a level only; the raiser has to apply it.
void GlobalEvents::OnQualitylevelChanged(int level) {
  onQualityLevelChanged(level);
}
// The value is not kept, so a listener added later does not learn the current visibility from the
// bus.
void GlobalEvents::SetInteractiveUIVisible(bool value) {
  onInteractiveUIVisible(value);
}
void GlobalEvents::OnRestartPressed() {
  onRestartPressed();
}
void GlobalEvents::OnIntentToSwitchScene(int scene) {
  onIntentToSwitchScene(scene);
}
void GlobalEvents::OnMissionStart(Mission* mission) {
  onMissionStart(mission);
}
void GlobalEvents::OnMissionEnd(Mission* mission, bool success) {
  onMissionEnd(mission, success);
}
// Both parameters have the same type, so swapped arguments would compile: the victim comes first,
// the attacker second.
void GlobalEvents::OnCivilianDead(engine::SceneObject* civilian, engine::SceneObject* attacker) {
  onCivilianDead(civilian, attacker);
}
void GlobalEvents::OnTrafficCarDestroyed(engine::SceneObject* car, engine::SceneObject* attacker) {
  onTrafficCarDestroyed(car, attacker);
}
void GlobalEvents::OnWatchedRefuelReward() {
  onWatchedRefuelReward();
}
void GlobalEvents::OnRefuelCarInGasStation() {
  onRefuelCarInGasStation();
}
void GlobalEvents::OnPlayerArrested(const std::string& reason) {
  onPlayerArrested(reason);
}
void GlobalEvents::OnPlayerDrowned() {
  onPlayerDrowned();
}
// The car is passed by reference for the duration of the raise; a listener that needs it later
// must copy it.
void GlobalEvents::OnCarBought(const CarState& car) {
  onCarBought(car);
}
void GlobalEvents::OnWatchedSpeedUpDeliveryReward(const CarState& car) {
  onWatchedSppedUpDeliveryReward(car);
}
void GlobalEvents::OnWorldItemPickedUp(WorldPickupItem* item) {
  onWorldItemPickedUp(item);
}
void GlobalEvents::OnChatMessageSent(const std::string& message, const PhotonPlayerHolder& player) {
  onChatMessageSent(message, player);
}
void GlobalEvents::OnDailyBonusEarned(const TimedBonusStage& stage, int day) {
  onDailyBonusEarned(stage, day);
}

}  // namespace game
