/*
 * Tests how a GameController moves the player between walking and driving in a small built scene.
 * The fixture makes the camera, both HUDs, the map and the walker; a test then adds its cars and
 * calls Controller() after them, because the frame run there starts the controller and uses what
 * the scene holds by then. After that a test raises global events or calls the HUD handlers, and
 * reads the outcome from the walker, seats, canvases and map. Preferences, the default car and the
 * event lists are process-wide, so the fixture resets them when it goes.
 */
#include "game/city/GameController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/city/EnterExitKey.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "game/core/SceneLoader.h"
#include "game/interaction/Gasoline.h"
#include "game/ownership/CarStateHolder.h"
#include "game/ui/SettingsToggle.h"
#include "tests/game/interaction/InteractionTesting.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Yaw read back in [0, 360).
float Heading(const engine::Transform& t) {
  return t.EulerAngles().y;
}
// Smallest angle between two headings, from 0 to 180. The fmod drops whole turns and the min takes
// the shorter way round: 350 and 10 differ by 340, which gives 20, while 375 and 15 differ by a
// full turn, which gives 0.
float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// A city in miniature: the car camera with its holder, the dashboard, both HUDs with the fuel
// gauge, a map, the walker at the player start and a garage car carrying its seat, tank, horn
// and catalogue entry.
class GameControllerTest : public InteractionTest {
 protected:
  GameControllerTest() {
    // The member initialisers have run by now, so the store exists. It is installed before the
    // scene is built, so components that read preferences find this one.
    engine::Prefs::SetCurrent(store);
    camera = &CameraRig();
    dashboard = &Dashboard();
    fpsCanvas = &world.Create("FPSCanvas").AddComponent<FPSCanvas>();
    engine::SceneObject& carHud = world.Create("CarCanvas");
    carCanvas = &carHud.AddComponent<CarCanvas>();
    gauge = &world.Create("Gauge", &carHud.transform).AddComponent<GasolineUI>();
    map = &world.Create("Map").AddComponent<InteractiveMap>();
    walker = &Walker(PLAYER_START);
  }
  // The body runs before the members and the base fixture's world are destroyed, so the
  // process-wide state is reset while the scene still exists. The store is detached after the
  // reset, which may still need preferences.
  ~GameControllerTest() override {
    ProcessState::Reset();
    engine::Prefs::SetCurrent(nullptr);
  }

  // A garage car: seat, tank, a horn among the controller's children, and its catalogue entry.
  EnterExitCar& GarageCar(Vector3 at, float yaw, const std::string& id = "sedan") {
    EnterExitCar& seat = SeatCar(at, yaw);
    engine::SceneObject& root = seat.Owner();
    root.AddComponent<Gasoline>().carId = id;
    engine::SceneObject& horn = world.Create("Horn", &root.transform);
    horn.AddComponent<engine::AudioSource>().clip = engine::ClipSynth::Tone("horn", 440, 0.5f);
    horn.AddComponent<Horn>();
    // An empty id leaves the car without a CarStateHolder. That is how a test gets a car with no
    // catalogue entry; its tank is still added, with the empty id.
    if (!id.empty()) {
      CarState state;
      state.id = id;
      root.AddComponent<CarStateHolder>().state = state;
    }
    return seat;
  }
  // The controller, with the garage spawn's current car, started by one frame.
  GameController& Controller(EnterExitCar* current) {
    // The car has to be set between adding the component and the step: the step starts the
    // controller, and the walker's start pose is worked out from that car. With null the seat
    // keeps no car. The member is overwritten, so tests see the latest controller made.
    controller = &world.Create("GameController").AddComponent<GameController>();
    if (current != nullptr) {
      controller->Seat()->car = &current->Owner();
    }
    Steps(1);
    return *controller;
  }
  // Goes through the global event and not through the controller, so a test also proves that the
  // controller is subscribed.
  void Raise(bool inCar, EnterExitCar& car) {
    GlobalEvents::OnPlayerInCarStateChanged(inCar, &car);
  }
  // All four flags must agree, so a switch that stops halfway, say with both HUDs showing, counts
  // as neither walking nor driving.
  bool Walking() const {
    return walker->ActiveSelf() && fpsCanvas->Owner().ActiveSelf() &&
           !carCanvas->Owner().ActiveSelf() && !camera->Owner().ActiveSelf();
  }
  // What the map should follow on foot: the object behind the look controller's view transform,
  // taken afresh from the walker on each call.
  engine::SceneObject* View() const {
    return &walker->GetComponent<kits::LookController>()->ViewTransform().Owner();
  }

  // Well away from the places where the tests park cars, so a walker that was moved to a get-out
  // point can't be confused with one that was left alone.
  static constexpr Vector3 PLAYER_START{40, 0, -30};
  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
  // These pointers don't own anything; the components belong to objects in the base fixture's
  // world.
  kits::CarCamera* camera = nullptr;
  kits::DashboardInput* dashboard = nullptr;
  FPSCanvas* fpsCanvas = nullptr;
  CarCanvas* carCanvas = nullptr;
  GasolineUI* gauge = nullptr;
  InteractiveMap* map = nullptr;
  engine::SceneObject* walker = nullptr;
  // Null until Controller() runs. Once that controller is destroyed, as at the end of each pass of
  // the start-pose loop, it must not be used before the next call.
  GameController* controller = nullptr;
};

struct StartCase {
  float carYaw;
};

TEST_F(GameControllerTest, TheWalkerStartsTurnedThirtyDegreesAndOneUnitBehindTheGetOutPoint) {
  // Facing north (+Z), the walker faces 30 degrees clockwise of north, one unit south.
  EnterExitCar& car = GarageCar({0, 0, 0}, 0);
  Controller(&car);
  // Read after the controller's first frame, as the walker's position is, so both are compared at
  // the same moment.
  const Vector3 point = car.getOutPosition->transform.Position();
  EXPECT_NEAR(walker->transform.Position().x, point.x, 1e-3);
  EXPECT_NEAR(walker->transform.Position().z, point.z - 1, 1e-3);
  EXPECT_NEAR(Heading(walker->transform), 30, 1e-3);
  EXPECT_GT(walker->transform.Forward().x, 0) << "clockwise seen from above turns toward +X";
  EXPECT_TRUE(Walking());
  // Having a current car and sitting in it are separate things: the controller has the car here,
  // yet the player is on foot.
  EXPECT_FALSE(controller->IsPlayerInCar());
  EXPECT_EQ(map->target.Get(), View());
}

TEST_F(GameControllerTest, TheStartPoseFollowsTheGetOutPointsHeadingOnly) {
  // The yaw doubles as the car's X position, so each pass parks somewhere else. 345 is the
  // wrapping case: the expected 375 reads back as 15, hence AngleGap and not a plain difference.
  // The walker is reused, so later passes also show that an earlier pose is replaced.
  for (float yaw : {90.0f, 200.0f, 345.0f}) {
    SCOPED_TRACE(yaw);
    EnterExitCar& car = GarageCar({yaw, 0, 0}, yaw);
    // A point on a slope: the walker still starts upright.
    car.getOutPosition->transform.SetLocalEulerAngles({10, 0, 5});
    GameController& c = Controller(&car);
    engine::Transform& point = car.getOutPosition->transform;
    const float heading = Heading(point);
    EXPECT_LT(AngleGap(Heading(walker->transform), heading + 30), 1e-2);
    // Only the heading enters the offset, so the point's tilt can't lift or sink the walker. At
    // yaw 90 forward is +X, and the walker belongs one unit toward -X from the point.
    const Vector3 back = engine::Quaternion::Euler(0, heading, 0) * Vector3::Forward();
    // Flat distance: walker and car have had one physics step to settle since.
    Vector3 gap = walker->transform.Position() - (point.Position() - back);
    EXPECT_LT(std::hypot(gap.x, gap.z), 1e-2f);
    EXPECT_LT(Vector3::Angle(walker->transform.Up(), Vector3::Up()), 1e-2f);
    // The next pass needs a scene with no earlier controller or car in it; the extra step gives
    // the removal a frame to finish.
    engine::Destroy(c.Owner());
    engine::Destroy(car.Owner());
    Steps(1);
  }
}

TEST_F(GameControllerTest, WithoutADeliveredCarTheWalkerStaysAtThePlayerStart) {
  // Capturing starts before Controller(), because the message is logged while the controller is
  // being made and started.
  engine::LogCapture log;
  Controller(nullptr);
  // Exact equality, with no tolerance: the position must not have been touched at all.
  EXPECT_EQ(walker->transform.Position(), PLAYER_START);
  EXPECT_TRUE(Walking());
  EXPECT_EQ(map->target.Get(), View());
  EXPECT_TRUE(log.Contains("GameController: no current car"));
  // The horn has nothing to honk.
  int horns = 0;
  // The listener holds a reference to a local, so the horn event must not be raised once this test
  // has returned.
  GlobalEvents::onCarHorn.Add([&](kits::CarController*) { ++horns; });
  controller->OnHornEnabled(true);
  EXPECT_EQ(horns, 0);
}

TEST_F(GameControllerTest, TheInCarEventSeatsThePlayerAndASecondOneLetsThemOut) {
  EnterExitCar& car = GarageCar({0, 0, 0}, 0, "pickup");
  Controller(&car);
  Raise(true, car);
  EXPECT_TRUE(controller->IsPlayerInCar());
  EXPECT_TRUE(car.isPlayerIn);
  EXPECT_FALSE(walker->ActiveSelf());
  EXPECT_FALSE(fpsCanvas->Owner().ActiveSelf());
  EXPECT_TRUE(carCanvas->Owner().ActiveSelf());
  EXPECT_TRUE(camera->Owner().ActiveSelf());
  EXPECT_EQ(map->target.Get(), &car.Owner());
  EXPECT_EQ(gauge->GetGasoline(), car.Owner().GetComponent<Gasoline>());
  EXPECT_EQ(controller->CurrentCar()->enterExit.Get(), &car);
  // The default car takes the id that was given to GarageCar, so entering a car also changes which
  // one is remembered.
  EXPECT_EQ(GameState::DefaultCar(), "pickup");
  EXPECT_NE(controller->carHorn.Get(), nullptr);

  // The same raise again, for the car the player sits in, lets them out; the flag follows.
  Raise(true, car);
  EXPECT_FALSE(car.isPlayerIn);
  EXPECT_FALSE(controller->IsPlayerInCar());
  EXPECT_TRUE(Walking());
  EXPECT_EQ(map->target.Get(), View());

  // The player is on foot again, so this raise seats them, and the next one takes the ordinary way
  // out with false.
  Raise(true, car);
  Raise(false, car);
  EXPECT_FALSE(controller->IsPlayerInCar());
  EXPECT_TRUE(Walking());
  // No frame has run since the exit, so the walker stands on the get-out point itself. The
  // one-unit offset and the 30 degrees belong to the start pose only.
  EXPECT_LT(
      Vector3::Distance(walker->transform.Position(), car.getOutPosition->transform.Position()),
      1e-3f);
}

TEST_F(GameControllerTest, TakingAnotherCarLetsThePlayerOutOfTheFirst) {
  EnterExitCar& first = GarageCar({0, 0, 0}, 0, "sedan");
  EnterExitCar& second = GarageCar({20, 0, 0}, 0, "van");
  Controller(&first);
  Raise(true, first);
  Steps(2);
  // No exit is raised for the first car: entering the second has to free the first by itself. The
  // steps after each raise let the components' own updates run, so the checks cover the settled
  // state and not just the moment of the event.
  Raise(true, second);
  Steps(2);
  EXPECT_FALSE(first.isPlayerIn);
  EXPECT_TRUE(first.opened);
  EXPECT_FALSE(first.carController->canControl);
  EXPECT_TRUE(second.isPlayerIn);
  EXPECT_TRUE(second.carController->canControl);
  EXPECT_EQ(controller->CurrentCar()->enterExit.Get(), &second);
  EXPECT_EQ(GameState::DefaultCar(), "van");
  EXPECT_EQ(camera->playerCar.Get(), second.carController.Get());
}

// While the player sits in a copy of their car, walking off or taking another car is refused:
// the own car stays parked behind the copy until the copy is given back.
TEST_F(GameControllerTest, AHeldSeatCanBeNeitherLeftNorTradedForAnotherCar) {
  EnterExitCar& copy = GarageCar({0, 0, 0}, 0, "sedan");
  EnterExitCar& other = GarageCar({20, 0, 0}, 0, "van");
  Controller(&copy);
  Raise(true, copy);
  // The held flag on the controller's seat is all that makes this car a copy here; otherwise it is
  // an ordinary garage car.
  controller->Seat()->SetHeld(true);
  engine::LogCapture log;
  Raise(false, copy);
  EXPECT_TRUE(copy.isPlayerIn);
  // The refusal has to come before any part of the switch, or the player would end up in both cars
  // or in neither.
  Raise(true, other);
  EXPECT_TRUE(copy.isPlayerIn);
  EXPECT_FALSE(other.isPlayerIn);
  EXPECT_TRUE(controller->IsPlayerInCar());
  EXPECT_FALSE(walker->ActiveSelf());
  EXPECT_TRUE(log.Contains("sits in a copy of their car"));

  controller->Seat()->SetHeld(false);
  // The same raise that was refused above now works, so a refusal leaves nothing behind that
  // blocks a later exit.
  Raise(false, copy);
  EXPECT_TRUE(Walking());
}

TEST_F(GameControllerTest, ACarWithoutACatalogueEntryLeavesTheDefaultCarAlone) {
  // Set to a real id first, so that overwriting it with an empty one would show.
  GameState::SetDefaultCar("sedan");
  EnterExitCar& bare = GarageCar({0, 0, 0}, 0, "");
  EnterExitCar& empty = GarageCar({20, 0, 0}, 0, "");
  // The second kind of missing entry: a holder is present, but its state was never filled in. The
  // first car has no holder at all.
  empty.Owner().AddComponent<CarStateHolder>();
  Controller(&bare);
  Raise(true, bare);
  Raise(true, empty);
  EXPECT_TRUE(empty.isPlayerIn);
  EXPECT_EQ(GameState::DefaultCar(), "sedan");
}

TEST_F(GameControllerTest, HudRequestsReachTheCurrentCar) {
  EnterExitCar& car = GarageCar({0, 0, 0}, 0);
  Controller(&car);
  Raise(true, car);
  kits::CarController& kit = *car.carController;
  std::vector<kits::IndicatorMode> modes;
  kit.onIndicatorChanged.AddListener([&](kits::IndicatorMode m) { modes.push_back(m); });
  controller->OnRightBlinkerEnabled(true);
  controller->OnRightBlinkerEnabled(false);
  controller->OnLeftBlinkerEnabled(true);
  // Emergency replaces the left blinker, and switching it off gives OFF, not a return to LEFT; the
  // expected list below fixes this order.
  controller->OnEmergencyEnabled(true);
  controller->OnEmergencyEnabled(false);
  EXPECT_EQ(modes,
            (std::vector<kits::IndicatorMode>{kits::IndicatorMode::RIGHT, kits::IndicatorMode::OFF,
                                              kits::IndicatorMode::LEFT, kits::IndicatorMode::ALL,
                                              kits::IndicatorMode::OFF}));
  controller->OnLightsEnabled(true);
  // One request drives both beams. On needs both lit, hence the "and"; off needs neither lit,
  // hence the "or" in the check that follows.
  EXPECT_TRUE(kit.lowBeamHeadLightsOn && kit.highBeamHeadLightsOn);
  controller->OnLightsEnabled(false);
  EXPECT_FALSE(kit.lowBeamHeadLightsOn || kit.highBeamHeadLightsOn);

  std::vector<kits::CarController*> horns;
  GlobalEvents::onCarHorn.Add([&](kits::CarController* c) { horns.push_back(c); });
  controller->OnHornEnabled(true);
  EXPECT_EQ(horns, std::vector<kits::CarController*>{&kit});
  EXPECT_TRUE(controller->carHorn->source->IsPlaying());
  controller->OnHornEnabled(false);
  EXPECT_FALSE(controller->carHorn->source->IsPlaying());
  // Releasing the horn stops the sound but raises no second event, so the count stays at one.
  EXPECT_EQ(horns.size(), 1u);
}

TEST_F(GameControllerTest, TheCarHudsControlsReachTheCurrentCarThroughTheController) {
  EnterExitCar& car = GarageCar({0, 0, 0}, 0);
  Controller(&car);
  Raise(true, car);
  kits::CarController& kit = *car.carController;
  // Called on the HUD this time, and the test itself makes no link between HUD and controller;
  // they have to find each other.
  carCanvas->OnLeftBlinkerEnabled(true);
  EXPECT_EQ(kit.GetIndicatorMode(), kits::IndicatorMode::LEFT);
  carCanvas->OnEmergencyEnabled(true);
  EXPECT_EQ(kit.GetIndicatorMode(), kits::IndicatorMode::ALL);
  carCanvas->OnLightsEnabled(true);
  EXPECT_TRUE(kit.lowBeamHeadLightsOn && kit.highBeamHeadLightsOn);
  carCanvas->OnHornEnabled(true);
  EXPECT_TRUE(controller->carHorn->source->IsPlaying());
  carCanvas->OnHornEnabled(false);

  // A disabled controller carries out nothing.
  controller->SetEnabled(false);
  carCanvas->OnRightBlinkerEnabled(true);
  // ALL is left over from the emergency request above. Had the blinker request got through, the
  // mode would be RIGHT.
  EXPECT_EQ(kit.GetIndicatorMode(), kits::IndicatorMode::ALL);
}

TEST_F(GameControllerTest, SettingsSwitchTheKitsReverseAndEveryCarsDamage) {
  engine::SceneObject& panel = world.Create("Settings");
  auto& damage = panel.AddComponent<SettingsToggle>();
  damage.prefsTag = "damage";
  auto& transmission = panel.AddComponent<SettingsToggle>();
  transmission.prefsTag = "transmission";
  auto& settings = panel.AddComponent<GameSettings>();
  settings.damage = &damage;
  settings.transmission = &transmission;
  EnterExitCar& a = GarageCar({0, 0, 0}, 0);
  // Not the current car, so its damage flag shows that the setting reaches cars the player isn't
  // using.
  EnterExitCar& b = GarageCar({20, 0, 0}, 0);
  Controller(&a);

  // Transmission works the other way round from damage: switching it on turns automaticReverse
  // off, while the damage switch is copied straight to useDamage.
  transmission.SetEnabled(true);
  damage.SetEnabled(false);
  controller->OnUpdateGameSettings();
  EXPECT_FALSE(kits::VehicleSettings::Current().automaticReverse);
  EXPECT_FALSE(a.carController->useDamage);
  EXPECT_FALSE(b.carController->useDamage);
  transmission.SetEnabled(false);
  damage.SetEnabled(true);
  controller->OnUpdateGameSettings();
  EXPECT_TRUE(kits::VehicleSettings::Current().automaticReverse);
  EXPECT_TRUE(b.carController->useDamage);
}

TEST_F(GameControllerTest, RestartAndSceneSwitchGoThroughTheLoadingScene) {
  engine::SceneManager::SetBuildList({{"Menu", nullptr}, {"City", nullptr}, {"Loading", nullptr}});
  Controller(nullptr);
  // Emptied after the controller has started, so the values checked below can come only from the
  // raises that follow.
  SceneLoader::Storage::clear();
  GlobalEvents::OnRestartPressed();
  EXPECT_TRUE(SceneLoader::Storage::Instance().loadScene);
  EXPECT_EQ(SceneLoader::Storage::Instance().sceneIndex, 1) << "the test scene is build index 1";
  GlobalEvents::OnIntentToSwitchScene(0);
  EXPECT_EQ(SceneLoader::Storage::Instance().sceneIndex, 0);
  controller->SetEnabled(false);
  // Without this the request from the previous raise would still be stored, and the last check
  // would fail even with the controller silent.
  SceneLoader::Storage::clear();
  GlobalEvents::OnIntentToSwitchScene(0);
  EXPECT_FALSE(SceneLoader::Storage::Instance().loadScene)
      << "a disabled controller stops listening";
  // The build list is static and would outlast this test.
  engine::SceneManager::SetBuildList({});
}

TEST_F(GameControllerTest, TheEnterExitKeyTakesTheNearestCarAndLetsThePlayerOut) {
  EnterExitCar& near = GarageCar({0, 0, 0}, 0, "sedan");
  GarageCar({8, 0, 0}, 0, "van");
  Controller(&near);
  auto& key = controller->Owner().AddComponent<EnterExitKey>();
  // One frame with the key down and one with it up, so that every call is a new key press and not
  // a continued hold.
  auto press = [&] {
    input.InjectKey(engine::KeyCode::G, true);
    Steps(1);
    input.InjectKey(engine::KeyCode::G, false);
    Steps(1);
  };
  press();
  EXPECT_TRUE(near.isPlayerIn) << "the walker starts beside the current car";
  EXPECT_TRUE(controller->IsPlayerInCar());
  press();
  EXPECT_FALSE(near.isPlayerIn);
  EXPECT_TRUE(Walking());
  // Forty units from the parked cars, so no seat is in reach. The press below must then do
  // nothing, where the first press seated the player.
  walker->transform.SetPosition({0, 0, -40});
  Steps(1);
  EXPECT_EQ(key.NearestSeat(), nullptr);
  press();
  EXPECT_FALSE(controller->IsPlayerInCar());
}

}  // namespace
}  // namespace game::testing
