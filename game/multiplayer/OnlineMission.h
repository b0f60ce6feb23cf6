// The base of every networked mode: connects when the mission starts, joins or creates the room
// of this mission (its id as the map, one place per start place), gives up when nobody comes,
// counts down from 3 to "GO" in step on every player, and trades the player's own car for a
// networked copy during the game and back afterwards. Peers are checked here: "OnRaceStart" is
// obeyed only from the room's master and only while counting down; a second networked car is
// refused; the start place is taken from the room's player list when the car is made.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/core/Points.h"
#include "game/missions/CarSwap.h"
#include "game/missions/TimedMission.h"
#include "game/ownership/CarManager.h"

namespace game {

class OnlineMission : public TimedMission {
 public:
  // The event-only form stays callable beside the override.
  using TimedMission::OnMatchmakerEvent;
  static constexpr int COUNTDOWN_FROM = 3;
  // After "GO", how long a player waits for the master's call before giving up.
  static constexpr float START_CALL_WAIT = 10;
  static constexpr float POPUP_SECONDS = 8;
  static constexpr float POPUP_FADE_SECONDS = 0.2f;

  std::string disconnectedTitleId;
  std::string disconnectedMessageId;
  float maxWailingTime = 180;
  std::string popupTitleNoGame;
  std::string popupMessageNoGame;
  engine::Ref<SpawnPoints> spawn;
  int playerIndex = 0;
  std::optional<CarManager::Car> RacePlayerCar;
  std::optional<CarManager::Car> OriginalPlayerCar;

  OnlineMission();
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    TimedMission::Fields(v);
    v("disconnectedTitleId", &OnlineMission::disconnectedTitleId);
    v("disconnectedMessageId", &OnlineMission::disconnectedMessageId);
    v("maxWailingTime", &OnlineMission::maxWailingTime);
    v("popupTitleNoGame", &OnlineMission::popupTitleNoGame);
    v("popupMessageNoGame", &OnlineMission::popupMessageNoGame);
  }
  CITYDRIVE_COPY_BY_FIELDS(OnlineMission, TimedMission)

  // Enters COUNTDOWN; only from CONNECTED, so a repeated call never counts down twice.
  virtual void StartCountDown();
  // Enters PLAYING and stops the waiting limit, the count-down and the mission timer.
  virtual void OnRaceStart();
  virtual void CreateNetworkPlayer();
  virtual void DestroyNetworkPlayer();
  virtual void InitializeOpponents() {}
  virtual void DestroyOppponents() {}
  virtual void OnCountdownUpdate(int timer);
  // The start place at playerIndex (the last one for an index beyond them); null without any.
  virtual engine::SceneObject* GetPlayerSpawnPosition();

  // The local player's position in the room's player list; -1 outside a room or not in it.
  static int LocalIndexInRoom();
  static const char* StageName(Stage stage);
  bool HasNetworkCar() const { return swap_.Active(); }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  void OnMissionStageChanged(Stage stage) override;
  void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) override;

  // True when the remote call now running came from the room's master client; logs otherwise.
  bool CallFromMaster(std::string_view call) const;
  // Sends an operation of this mission to every player (the sender too) through the server.
  void CallOnAll(std::string_view operation);
  size_t SpawnCount() const;
  void ShowPopup(const std::string& title, const std::string& message) const;

 private:
  // The receiver of the remote "OnRaceStart".
  void RemoteRaceStart();
  void OnLeaveIntent();
  void OnSceneSwitchIntent(int scene);
  void StopWaiting();
  engine::Routine WaitForGame(float seconds);
  engine::Routine CountDown();

  CarSwap swap_;
  engine::RoutineHandle waiting_;
};

}  // namespace game
