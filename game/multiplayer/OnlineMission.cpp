/*
 * Takes a mission through its online stages and swaps the player's car for a networked one. The
 * start hook enters STARTED, which connects; the CONNECTED event joins a room and starts the wait
 * for a game; StartCountDown enters COUNTDOWN, and the master's remote call moves each client to
 * PLAYING through OnRaceStart. CurrentStage gates these steps, so a late or repeated start is
 * dropped. A wait that runs out finishes the mission as failed, and OnMissionEnd then stops the
 * routines and disconnects. CreateNetworkPlayer must be matched by DestroyNetworkPlayer, since
 * OnMissionEnd here does not undo the swap.
 */
#include "game/multiplayer/OnlineMission.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkService.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/multiplayer/OnlineMissionUI.h"
#include "game/online/PhotonMatchmaker.h"
#include "game/online/RemoteCallNames.h"
#include "game/ownership/CarSettings.h"
#include "game/ui/UIPopup.h"

namespace game {

OnlineMission::OnlineMission() {
  missionTime = 300;
  startTimerAtStart = true;
  // Bound to RemoteRaceStart and not to OnRaceStart, so a call from a peer passes the sender and
  // stage checks first.
  DefineRemoteCall(std::string(RemoteCallNames::ON_RACE_START), &OnlineMission::RemoteRaceStart);
}

const char* OnlineMission::StageName(Stage stage) {
  switch (stage) {
    case Stage::DISABLED:
      return "DISABLED";
    case Stage::STARTED:
      return "STARTED";
    case Stage::CONNECTED:
      return "CONNECTED";
    case Stage::COUNTDOWN:
      return "COUNTDOWN";
    case Stage::PLAYING:
      return "PLAYING";
    case Stage::FINISHED:
      return "FINISHED";
  }
  return "?";
}

// The local player's position in the room's list, or -1 without a room or when not listed. It is
// not the actor number: with actors 2, 5 and 7 listed in that order, actor 5 has index 1.
int OnlineMission::LocalIndexInRoom() {
  const engine::NetworkService* service = engine::NetworkService::Find();
  const engine::NetworkRoom* room = service ? service->CurrentRoom() : nullptr;
  if (!room) {
    return -1;
  }
  const int32_t local = service->LocalPlayer().ActorNumber();
  const std::vector<engine::NetworkPlayer> players = room->Players();
  for (size_t i = 0; i < players.size(); ++i) {
    if (players[i].ActorNumber() == local) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void OnlineMission::OnCreated() {
  TimedMission::OnCreated();
  if (!spawn) {
    spawn = Owner().GetComponentInChildren<SpawnPoints>(true);
  }
}

void OnlineMission::OnEnabled() {
  TimedMission::OnEnabled();
  GlobalEvents::onRestartPressed.Add(this, &OnlineMission::OnLeaveIntent);
  GlobalEvents::onIntentToSwitchScene.Add(this, &OnlineMission::OnSceneSwitchIntent);
}

void OnlineMission::OnDisabled() {
  TimedMission::OnDisabled();
  waiting_ = {};
  GlobalEvents::onRestartPressed.Remove(this, &OnlineMission::OnLeaveIntent);
  GlobalEvents::onIntentToSwitchScene.Remove(this, &OnlineMission::OnSceneSwitchIntent);
}

void OnlineMission::OnFrame() {
  TimedMission::OnFrame();
  swap_.RememberCopyPose();
}

void OnlineMission::OnPhysicsStep() {
  TimedMission::OnPhysicsStep();
  // A networked car made before play starts is held by its handbrake, set again in each physics
  // step until the stage is PLAYING.
  if (Running() && CurrentStage != Stage::PLAYING && RacePlayerCar && RacePlayerCar->controller) {
    RacePlayerCar->controller->inputs.handbrake = 1;
  }
}

void OnlineMission::OnMissionStart() {
  TimedMission::OnMissionStart();
  OnMissionStageChanged(Stage::STARTED);
}

void OnlineMission::OnMissionEnd(bool success) {
  TimedMission::OnMissionEnd(success);
  if (!success) {
    // Without this a wait still running would end later with its own popup and call FinishMission
    // again.
    StopAllRoutines();
    waiting_ = {};
    // A failed online game starts no lock time.
    SetLastFinishedDate(0);
    DisableMission();
  }
  // Success leaves the network as well, so the connection does not outlast the mission.
  if (const engine::NetworkService* service = engine::NetworkService::Find();
      service && service->IsConnected()) {
    Disconnect();
  }
}

void OnlineMission::OnMissionStageChanged(Stage stage) {
  TimedMission::OnMissionStageChanged(stage);
  Log(engine::Format("Stage changed {0}", StageName(stage)));
  if (stage == Stage::COUNTDOWN) {
    // The long wait for players is over: from here only the master's call is waited for.
    StopWaiting();
    StartRoutine(CountDown());
  } else if (stage == Stage::STARTED) {
    Connect(PhotonMatchmaker::GAME_VERSION);
  }
}

void OnlineMission::OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) {
  TimedMission::OnMatchmakerEvent(e, arg);
  if (!Started()) {
    return;
  }
  Log(engine::Format("Network event {0}", MatchmakerEventTypeName(e)));
  switch (e) {
    case MatchmakerEventType::CONNECTION_LOST:
      ShowPopup(disconnectedTitleId, disconnectedMessageId);
      break;
    case MatchmakerEventType::CONNECTED: {
      if (CurrentStage != Stage::STARTED) {
        break;  // back on the master after leaving a room: the pending join goes on
      }
      const size_t places = SpawnCount();
      if (places == 0) {
        // A room of size 0 has no limit, and nobody would have a place to start from.
        engine::Log::Error(engine::Format("OnlineMission [{0}] : no start places", Owner().Name()));
        FinishMission(false);
        return;
      }
      // The stage changes before the join, so another CONNECTED event stops at the check above and
      // joins no second room.
      OnMissionStageChanged(Stage::CONNECTED);
      // The limit is applied before the cast: 256 places cast alone would give 0, a room with no
      // limit.
      JoinRace(RoomType::GENERIC, missionID,
               static_cast<uint8_t>(
                   std::min<size_t>(places, PhotonMatchmaker::FREE_RIDE_PLAYERS_COUNT)));
      StopWaiting();
      waiting_ = StartRoutine(WaitForGame(maxWailingTime));
      break;
    }
    case MatchmakerEventType::ROOM_JOINED: {
      // An index of -1 leaves playerIndex as it was; CreateNetworkPlayer looks it up again before
      // the car is made.
      if (int index = LocalIndexInRoom(); index >= 0) {
        playerIndex = index;
      }
      const engine::NetworkService* service = engine::NetworkService::Find();
      // The own arrival is passed on as a PLAYER_CONNECTED event through the virtual method, so an
      // override sees it too.
      OnMatchmakerEvent(MatchmakerEventType::PLAYER_CONNECTED,
                        {service ? service->LocalPlayer() : engine::NetworkPlayer{}, {}});
      break;
    }
    default:
      break;
  }
}

void OnlineMission::StopWaiting() {
  if (waiting_) {
    StopRoutine(waiting_);
    waiting_ = {};
  }
}

engine::Routine OnlineMission::WaitForGame(float seconds) {
  co_await engine::WaitSeconds{seconds};
  waiting_ = {};
  Log("No game found");
  ShowPopup(popupTitleNoGame, popupMessageNoGame);
  FinishMission(false);
}

engine::Routine OnlineMission::CountDown() {
  int timer = COUNTDOWN_FROM;
  OnCountdownUpdate(timer);
  co_await engine::WaitSeconds{1};
  // Zero has its own second: from 3 the panel would show 3, 2, 1 and 0, and the start call would
  // go out after 4 seconds.
  while (--timer >= 0) {
    OnCountdownUpdate(timer);
    co_await engine::WaitSeconds{1};
  }
  // Only the master sends, and the clients, the master too, start on receiving the call, so one
  // call starts them all.
  if (engine::NetworkService* service = engine::NetworkService::Find();
      service && service->IsMasterClient()) {
    CallOnAll(RemoteCallNames::ON_RACE_START);
  }
  co_await engine::WaitSeconds{START_CALL_WAIT};
  // OnRaceStart stops this routine, so getting here in COUNTDOWN means that no valid start call
  // came in time.
  if (Running() && CurrentStage == Stage::COUNTDOWN) {
    Log("The master never started the game");
    ShowPopup(popupTitleNoGame, popupMessageNoGame);
    FinishMission(false);
  }
}

void OnlineMission::OnCountdownUpdate(int timer) {
  if (auto* panel = dynamic_cast<OnlineMissionUI*>(ui.Get())) {
    panel->SetCountdown(timer);
  }
}

void OnlineMission::StartCountDown() {
  // Only CONNECTED lets the count-down begin, so a second request during COUNTDOWN starts no
  // second routine.
  if (!Running() || CurrentStage != Stage::CONNECTED) {
    Log(engine::Format("Count-down refused in stage {0}", StageName(CurrentStage)));
    return;
  }
  OnMissionStageChanged(Stage::COUNTDOWN);
}

void OnlineMission::OnRaceStart() {
  OnMissionStageChanged(Stage::PLAYING);
  // Ends CountDown and the wait for a game, but also anything a subclass has started, so an
  // override starts its own routines after this base call.
  StopAllRoutines();
  waiting_ = {};
  // Stopping the routine alone would leave the panel showing a frozen clock.
  StopMissionTimer();
}

void OnlineMission::RemoteRaceStart() {
  if (!CallFromMaster(RemoteCallNames::ON_RACE_START)) {
    return;
  }
  // A repeated call finds the stage at PLAYING and is dropped here, so play starts once per run.
  if (!Running() || CurrentStage != Stage::COUNTDOWN) {
    engine::Log::Warning(engine::Format("OnlineMission [{0}] : \"{1}\" dropped in stage {2}",
                                        Owner().Name(), RemoteCallNames::ON_RACE_START,
                                        StageName(CurrentStage)));
    return;
  }
  OnRaceStart();
}

bool OnlineMission::CallFromMaster(std::string_view call) const {
  const engine::NetworkService* service = engine::NetworkService::Find();
  const engine::NetworkRoom* room = service ? service->CurrentRoom() : nullptr;
  const engine::NetworkPlayer& sender = RemoteCaller();
  if (room && sender.IsValid() && sender.ActorNumber() == room->MasterActor()) {
    return true;
  }
  engine::Log::Warning(
      engine::Format("OnlineMission [{0}] : \"{1}\" from #{2} dropped: not the master",
                     Owner().Name(), call, sender.ActorNumber()));
  return false;
}

void OnlineMission::CallOnAll(std::string_view operation) {
  auto* identity = Owner().GetComponent<engine::NetworkIdentity>();
  // Nothing is sent then, not even to the master itself, and the last check in CountDown finishes
  // the mission.
  if (!identity || !identity->IsNetworked()) {
    LogMissingOnce("network identity");
    return;
  }
  identity->SendRemoteCall(operation, engine::RemoteTarget::ALL, {});
}

size_t OnlineMission::SpawnCount() const {
  return spawn ? spawn->points.size() : 0;
}

engine::SceneObject* OnlineMission::GetPlayerSpawnPosition() {
  const size_t places = SpawnCount();
  if (places == 0) {
    return nullptr;
  }
  // An unknown index of -1 gives place 0. Index 5 with 4 places is pulled back to 3, the last one,
  // with a warning.
  size_t index = static_cast<size_t>(std::max(playerIndex, 0));
  if (index >= places) {
    engine::Log::Warning(
        engine::Format("OnlineMission [{0}] : start index {1} beyond the {2} places",
                       Owner().Name(), playerIndex, places));
    index = places - 1;
  }
  return spawn->points[index].Get();
}

void OnlineMission::CreateNetworkPlayer() {
  if (swap_.Active()) {
    Log("A networked car stands already");
    return;
  }
  if (!Running()) {
    Log("Networked car refused: the mission does not run");
    return;
  }
  // The room is full and closed now (or the player is alone): every client sees one list.
  if (int index = LocalIndexInRoom(); index >= 0) {
    playerIndex = index;
  }
  const std::optional<CarManager::Car> current =
      gameController ? gameController->CurrentCar() : std::nullopt;
  EnterExitCar* own = current ? current->enterExit.Get() : nullptr;
  const CarState* entry = own ? CarSettings::PlayerCar(&own->Owner()) : nullptr;
  if (!own || !entry) {
    LogMissingOnce(!own ? "current car" : "player's catalogue car");
    return;
  }
  if (SpawnCount() == 0) {
    LogMissingOnce("start places");
    return;
  }
  // A copy of the catalogue entry, so the callback below does not depend on the entry staying in
  // place while the cars are swapped.
  const CarState car = *entry;
  OriginalPlayerCar = *current;
  // The place is chosen once the own car has left the world, so it never blocks its own place.
  EnterExitCar* copy = swap_.Begin(*own, [this, &car]() -> engine::SceneObject* {
    engine::SceneObject* place = GetPlayerSpawnPosition();
    return place ? car.InstantiateGameModel(place->transform.Position(),
                                            place->transform.Rotation(), nullptr, true)
                 : nullptr;
  });
  if (!copy) {
    // There is no copy to drive, so the record of the own car is cleared and both car records are
    // empty again.
    OriginalPlayerCar.reset();
    return;
  }
  RacePlayerCar = CarManager::Car(copy->Owner());
  if (kits::CarController* controller = RacePlayerCar->controller.Get()) {
    controller->StartEngine(true);
    const bool lit = applyDayTime && dayTime == DayTime::NIGHT;
    controller->lowBeamHeadLightsOn = lit;
    controller->highBeamHeadLightsOn = lit;
    controller->inputs.gas = 0;
  }
  if (auto* body = copy->Owner().GetComponent<engine::RigidBody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

void OnlineMission::DestroyNetworkPlayer() {
  // Lets an end hook call this even when no car was made, as when the mission ends before play
  // starts.
  if (!swap_.Active()) {
    return;
  }
  swap_.End();
  RacePlayerCar.reset();
  OriginalPlayerCar.reset();
}

void OnlineMission::OnLeaveIntent() {
  const engine::NetworkService* service = engine::NetworkService::Find();
  // Only the connection is dropped here; OnlineFreeRide finishes the mission when it gets the
  // DISCONNECTED event.
  if (Running() && service && service->IsConnected()) {
    Disconnect();
  }
}

void OnlineMission::OnSceneSwitchIntent(int) {
  OnLeaveIntent();
}

void OnlineMission::ShowPopup(const std::string& title, const std::string& message) const {
  UIPopup::ShowPopup(title, message, true, POPUP_SECONDS, POPUP_FADE_SECONDS);
}

}  // namespace game
