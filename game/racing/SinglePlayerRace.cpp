/*
 * Puts up the starting grid, takes it down again and times the player's laps. OnRaceEnter calls
 * CreateOpponents, which swaps the player into a copied car and sends each car it gets through
 * JoinGrid. The state of swap_ tells whether a grid stands, so it guards both building and
 * clearing. During play OnFrame adds to the timer, and a reached checkpoint leads through
 * OnWaypointReached to TimeLap, which compares that timer with the stored best.
 */
#include "game/racing/SinglePlayerRace.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameState.h"
#include "game/missions/MissionUI.h"
#include "game/ownership/CarSettings.h"
#include "game/ownership/CarStateHolder.h"
#include "game/ownership/TuningController.h"

namespace game {

std::string SinglePlayerRace::BestTimePrefTag() const {
  return engine::Format("{0}_best_time", missionID);
}

// Gives 0 when nothing is stored for this missionID; TimeLap takes 0 as "no best lap yet".
float SinglePlayerRace::BestTime() const {
  return engine::Prefs::Current()->GetFloat(BestTimePrefTag(), 0);
}

void SinglePlayerRace::SetBestTime(float seconds) {
  engine::Prefs::Current()->SetFloat(BestTimePrefTag(), seconds);
}

void SinglePlayerRace::OnRaceEnter() {
  BaseRace::OnRaceEnter();
  CreateOpponents();
  StartCountDown();
  bestTime = BestTime();
  playerLaps = 0;
  timer = 0;
}

const CarState* SinglePlayerRace::PlayerEntry() const {
  return CarSettings::PlayerCar(gamePlayerCar ? &gamePlayerCar->Owner() : nullptr);
}

void SinglePlayerRace::CreateOpponents() {
  // A start while a grid stands (a race shown again at its finish) changes nothing.
  if (HasGrid()) {
    Log("Grid already stands");
    return;
  }
  cars.clear();
  leaderboard.clear();
  const std::optional<CarManager::Car> current =
      gameController ? gameController->CurrentCar() : std::nullopt;
  EnterExitCar* own = current ? current->enterExit.Get() : nullptr;
  const CarState* entry = PlayerEntry();
  size_t places = spawn ? spawn->points.size() : 0;
  if (!own || !entry || places == 0) {
    // Names just the first thing missing, in the order car, entry, places. Nothing has been
    // swapped at this point, so HasGrid() stays false and a later start can try again.
    LogMissingOnce(!own ? "current car" : !entry ? "player's catalogue car" : "start places");
    return;
  }
  gamePlayerCar = own;
  // Copied before the swap: the entry may sit on the car about to be switched off.
  const CarState player = *entry;
  // Built at the origin because JoinGrid moves it to its start place. The lambda holds the local
  // `player` by reference, so it must not be kept beyond this function.
  EnterExitCar* copy = swap_.Begin(*own, [&player] {
    return player.InstantiateGameModel({}, engine::Quaternion::Identity(), nullptr, false);
  });
  if (!copy) {
    gamePlayerCar = nullptr;
    return;
  }
  // The index of the player's start place. With 4 places and p = 2, the copy stands at index 2 and
  // the indices 0, 1 and 3 ask InstantiateCar for opponents.
  int p = engine::Random::Range(0, static_cast<int>(places));
  for (int i = 0; i < static_cast<int>(places); ++i) {
    const engine::SceneObject* place = spawn->points[i].Get();
    if (!place) {
      continue;
    }
    engine::SceneObject* car =
        i == p ? &copy->Owner()
               : InstantiateCar(place->transform.Position(), place->transform.Rotation());
    if (car) {
      JoinGrid(*car, place->transform, i == p);
    }
  }
}

engine::SceneObject* SinglePlayerRace::InstantiateCar(const engine::Vector3& position,
                                                      const engine::Quaternion& rotation) {
  const CarSettings* catalogue = CarSettings::Instance();
  // Without a catalogue or a picked entry the result is null, and CreateOpponents leaves that
  // place empty.
  const CarState* entry = catalogue ? engine::Random::Pick(catalogue->cars) : nullptr;
  engine::SceneObject* car =
      entry ? entry->InstantiateAIModel(position, rotation, &OwnerTransform()) : nullptr;
  // Opponents come dressed in a random look at the second tier; they never store it.
  if (auto* tuning = car ? car->GetComponent<TuningController>() : nullptr) {
    tuning->Initialize();
    tuning->ApplyState(tuning->CreateRandomState(1));
  }
  return car;
}

void SinglePlayerRace::JoinGrid(engine::SceneObject& car, const engine::Transform& place,
                                bool isPlayer) {
  car.transform.SetPositionAndRotation(place.Position(), place.Rotation());
  // The follower first: the race car reads its route when it is enabled.
  kits::RouteFollower& follower = kits::RouteFollower::AddTo(car);
  // The player's car carries a follower as well, with driving switched off, so both kinds of car
  // have the same route and progress fields.
  follower.drive = !isPlayer;
  follower.route = waypoints.Get();
  follower.targetIndex = 0;
  follower.passedPoints = 0;
  follower.lap = 0;
  follower.sideRayLength = SIDE_RAY;
  follower.wideRayLength = WIDE_RAY;
  follower.tightRayLength = TIGHT_RAY;
  follower.obstacleLayers = obstacle;
  follower.smoothedSteering = true;
  follower.navAreaMask = navigationAreaMask;
  RaceCar& raceCar = *car.GetOrAddComponent<RaceCar>();
  raceCar.isPlayerCar = isPlayer;
  if (isPlayer) {
    raceCar.racer = std::make_shared<PlayerRacer>();
    // Kept so that DestroyOpponenes can tell this car from the opponents.
    playerCar = &raceCar;
  } else {
    raceCar.racer = std::make_shared<AIRacer>();
  }
  cars.emplace_back(&raceCar);
  if (kits::CarController* controller = car.GetComponent<kits::CarController>()) {
    // The engine runs, but no gas and a full handbrake hold the car on its place. Nothing in this
    // function releases it.
    controller->StartEngine(true);
    controller->inputs.gas = 0;
    controller->inputs.handbrake = 1;
    bool lit = dayTime != DayTime::DAY;
    controller->lowBeamHeadLightsOn = lit;
    controller->highBeamHeadLightsOn = lit;
  }
  if (auto* body = car.GetComponent<engine::RigidBody>()) {
    // Clears any motion the body already has, so the car does not slide or spin off its start
    // place.
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

void SinglePlayerRace::DestroyOpponenes() {
  if (!HasGrid()) {
    return;
  }
  for (const engine::Ref<RaceCar>& c : cars) {
    // The player's copy came from swap_, so it is left to swap_.End() below. The comparison needs
    // playerCar, which is why that reference is cleared last.
    if (c && c.Get() != playerCar.Get()) {
      c->Owner().SetActive(false);
      engine::Destroy(c->Owner());
    }
  }
  cars.clear();
  leaderboard.clear();
  swap_.End();
  gamePlayerCar = nullptr;
  playerCar = nullptr;
}

void SinglePlayerRace::OnWaypointReached() {
  // Timed only when the checkpoint was reached during the race, before the base may finish it.
  bool playing = CurrentStage == Stage::PLAYING;
  BaseRace::OnWaypointReached();
  if (playing) {
    TimeLap();
  }
}

void SinglePlayerRace::TimeLap() {
  // Most checkpoints leave the lap number unchanged and end here, with the timer running on.
  int lap = PlayerLap();
  if (lap == playerLaps) {
    return;
  }
  playerLaps = lap;
  float stored = BestTime();
  // A stored 62.5 gives way to a lap of 60.2, while an equal time changes nothing. With 0 stored,
  // the first lap is taken whatever its length.
  if (stored <= 0 || timer < stored) {
    SetBestTime(timer);
    bestTime = timer;
  }
  // The next lap starts from zero whether or not this one was a best.
  timer = 0;
}

void SinglePlayerRace::OnFrame() {
  if (CurrentStage != Stage::PLAYING) {
    return;
  }
  // Time spent outside PLAYING, such as the count-down, does not count. The panel gets the
  // bestTime field, which TimeLap keeps equal to the stored value, so the store is not read each
  // frame.
  timer += engine::Time::DeltaTime();
  if (MissionUI* panel = Panel()) {
    panel->OnUpdateTimer(timer, bestTime);
  }
}

}  // namespace game
