// The game-wide bus: one listener list per event, kept process-wide (ProcessState), no state
// besides the lists. A raise
// calls the listeners present when it began, in subscription order, before it returns; a
// failure in a listener propagates to the raiser and skips the rest. Subscribe with
// `GlobalEvents::onX.Add(this, &T::M)` when enabled, Remove with the same pair when disabled.
#pragma once

#include <string>

#include "game/core/ProcessState.h"

namespace engine {
class SceneObject;
}
namespace kits {
class CarController;
}

namespace game {

class EnterExitCar;
class Mission;
class WorldPickupItem;
struct CarState;
struct TimedBonusStage;
class PhotonPlayerHolder;

class GlobalEvents {
 public:
  template <class... Args>
  using GlobalDelegate = ProcessWideDelegate<Args...>;

  static inline GlobalDelegate<bool, EnterExitCar*> onPlayerInCarStateChanged;
  static inline GlobalDelegate<kits::CarController*> onCarHorn;
  static inline GlobalDelegate<int> onQualityLevelChanged;
  static inline GlobalDelegate<bool> onInteractiveUIVisible;
  static inline GlobalDelegate<> onRestartPressed;
  static inline GlobalDelegate<int> onIntentToSwitchScene;
  static inline GlobalDelegate<Mission*> onMissionStart;
  static inline GlobalDelegate<Mission*, bool> onMissionEnd;
  static inline GlobalDelegate<engine::SceneObject*, engine::SceneObject*> onCivilianDead;
  static inline GlobalDelegate<engine::SceneObject*, engine::SceneObject*> onTrafficCarDestroyed;
  static inline GlobalDelegate<> onWatchedRefuelReward;
  static inline GlobalDelegate<> onRefuelCarInGasStation;
  static inline GlobalDelegate<const std::string&> onPlayerArrested;
  static inline GlobalDelegate<> onPlayerDrowned;
  static inline GlobalDelegate<const CarState&> onCarBought;
  static inline GlobalDelegate<const CarState&> onWatchedSppedUpDeliveryReward;
  static inline GlobalDelegate<WorldPickupItem*> onWorldItemPickedUp;
  static inline GlobalDelegate<const std::string&, const PhotonPlayerHolder&> onChatMessageSent;
  static inline GlobalDelegate<const TimedBonusStage&, int> onDailyBonusEarned;

  static void OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car);
  static void OnCarHorn(kits::CarController* car);
  static void OnQualitylevelChanged(int level);
  static void SetInteractiveUIVisible(bool value);
  static void OnRestartPressed();
  static void OnIntentToSwitchScene(int scene);
  static void OnMissionStart(Mission* mission);
  static void OnMissionEnd(Mission* mission, bool success);
  static void OnCivilianDead(engine::SceneObject* civilian, engine::SceneObject* attacker);
  static void OnTrafficCarDestroyed(engine::SceneObject* car, engine::SceneObject* attacker);
  static void OnWatchedRefuelReward();
  static void OnRefuelCarInGasStation();
  static void OnPlayerArrested(const std::string& reason);
  static void OnPlayerDrowned();
  static void OnCarBought(const CarState& car);
  static void OnWatchedSpeedUpDeliveryReward(const CarState& car);
  static void OnWorldItemPickedUp(WorldPickupItem* item);
  static void OnChatMessageSent(const std::string& message, const PhotonPlayerHolder& player);
  static void OnDailyBonusEarned(const TimedBonusStage& stage, int day);
};

}  // namespace game
