// The first minute of a player in the real city, headless, with the cars the content parks at
// their garage places: the walker starts beside the current car, walks to it with the keyboard,
// gets in with the enter-exit key, drives a few metres with the keyboard and gets out; Escape opens
// and closes the pause.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/ContentRegistry.h"
#include "content/parts/Layers.h"
#include "content/parts/UiParts.h"
#include "content/scenes/CityScene.h"
#include "content/wiring/CitySetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GamePause.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "tests/testing/HeadlessWorld.h"

namespace {

using engine::Vector3;

// The scene index that SetUp hands to LoadScene.
constexpr int CITY = 1;

// Adapts the content's UI builders to the function slots of CityUiKit, so that CitySetup::Wire
// builds its screens with them. The lambdas capture nothing, so the kit stays valid after this
// function returns.
game::CityUiKit ContentUiKit() {
  game::CityUiKit kit;
  kit.anchored = [](engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    return content::Anchored(anchor, size, position);
  };
  // The return type is spelled out because a lambda's deduced return type drops the reference; the
  // caller must get the canvas that stands in the scene. The same holds for the three builders
  // below.
  kit.canvas = [](engine::Scene& scene, std::string name) -> engine::SceneObject& {
    return content::AddCanvas(scene, std::move(name));
  };
  kit.element = [](engine::SceneObject& parent, std::string name,
                   const engine::RectLayout& layout) -> engine::SceneObject& {
    return content::AddElement(parent, std::move(name), layout);
  };
  kit.image = [](engine::SceneObject& parent, std::string name, const engine::RectLayout& layout,
                 engine::Color color) -> engine::Image& {
    return content::AddImage(parent, std::move(name), layout, color);
  };
  kit.button = [](engine::SceneObject& parent, std::string name, const engine::RectLayout& layout,
                  std::string_view textId) -> engine::Button& {
    return content::AddButton(parent, std::move(name), layout, textId);
  };
  return kit;
}

// The game's objects, as the content wires them; added here while the content still leaves the
// city without them.
void WireGameUnlessWired(engine::Scene& scene, const content::CityLayout& layout) {
  // One GameController under any root means the city is already wired. Leaving here keeps it from
  // getting a second set of game objects.
  for (engine::SceneObject* root : scene.Roots()) {
    if (root->GetComponentInChildren<game::GameController>(true) != nullptr) {
      return;
    }
  }
  // Without a PLAYER_START place in the layout, playerStart and playerStartYaw keep the defaults
  // of Options.
  game::CitySetup::Options options;
  if (const content::LayoutPlace* start = layout.FindPlace(content::place::PLAYER_START)) {
    options.playerStart = {start->position.x, start->position.y, start->position.z};
    options.playerStartYaw = start->yaw;
  }
  options.playerLayer = content::layers::PLAYER;
  options.playerCarLayer = content::layers::PLAYER_CAR;
  options.walkerGround = content::masks::GROUND | content::masks::CARS;
  game::CitySetup::Wire(scene, options, ContentUiKit());
}

class CityDriveScenarioTest : public ::testing::Test {
 protected:
  // The order matters: the empty preference store, the wiring step and the event handler must all
  // be in place before LoadScene, since loading the city uses them. The controller is looked up
  // last, after two steps, because it exists only once the city is loaded and wired.
  void SetUp() override {
    engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    content::RegisterAll();
    content::CityScene::AddWiring("ScenarioGameSteps", WireGameUnlessWired);
    game::GlobalEvents::onInteractiveUIVisible.Add([this](bool v) { interactionShown = v; });
    engine::SceneManager::Current().LoadScene(CITY);
    world.Step(2);
    controller = engine::FindComponent<game::GameController>();
  }
  void TearDown() override {
    game::ProcessState::Reset();
    // Passes the name used in SetUp again, now with a step that does nothing, because the
    // registration is static and not tied to this fixture.
    content::CityScene::AddWiring("ScenarioGameSteps", [](auto&, auto&) {});
    engine::Prefs::SetCurrent(nullptr);
  }

  // Runs 60 steps per second. Adding 0.5 before the cast rounds to the nearest step, as the cast
  // alone cuts off the fraction: 0.5 s gives 30 steps and 1.5 s gives 90.
  void Seconds(float seconds) { world.Step(static_cast<int>(seconds * 60 + 0.5f)); }
  // Press and release each get their own step, so the game sees a frame with the key down and one
  // with it up. A second tap of the same key then starts from a released key.
  void Tap(engine::KeyCode key) {
    input.InjectKey(key, true);
    world.Step();
    input.InjectKey(key, false);
    world.Step();
  }
  // Holding for 0.5 s means 30 steps with the key down, then one step in which the release is
  // seen.
  void Hold(engine::KeyCode key, float seconds) {
    input.InjectKey(key, true);
    Seconds(seconds);
    input.InjectKey(key, false);
    world.Step();
  }
  // Dereferences the controller and its player, so a test must assert both before calling this.
  engine::SceneObject& Walker() { return controller->player->Owner(); }
  // Inactive objects included.
  static engine::SceneObject& Find(std::string_view name) {
    engine::SceneObject* found = engine::Engine::Current().ActiveScene()->FindObject(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // Lines at warning level or above, for the failure message.
  std::string Complaints() const {
    // Returns an empty string when nothing was logged at warning level or above. Comparing the
    // text with "" makes a failing test print the lines themselves.
    std::string text;
    for (const engine::LogLine& line : log.Lines()) {
      if (line.level >= engine::LogLevel::WARNING) {
        text += line.text + "\n";
      }
    }
    return text;
  }

  // Members are built in the order they are declared: the log capture exists before the world, and
  // the input system is fetched only after the world is up.
  engine::LogCapture log;
  engine::testing::HeadlessWorld world;
  engine::InputSystem& input = engine::InputSystem::Current();
  game::GameController* controller = nullptr;
  bool interactionShown = false;
};

TEST_F(CityDriveScenarioTest, WalkToTheCarDriveAFewMetresAndGetOut) {
  EXPECT_EQ(Complaints(), "");
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->player);
  ASSERT_TRUE(controller->CurrentCar());
  ASSERT_TRUE(controller->CurrentCar()->enterExit);
  ASSERT_TRUE(controller->CurrentCar()->controller);
  game::EnterExitCar& seat = *controller->CurrentCar()->enterExit;
  kits::CarController& car = *controller->CurrentCar()->controller;
  engine::SceneObject& walker = Walker();
  ASSERT_TRUE(walker.ActiveInHierarchy());
  EXPECT_FALSE(controller->IsPlayerInCar());
  EXPECT_TRUE(interactionShown) << "the start-up binding shows the interaction canvas";

  // The walker starts one unit behind the get-out point, turned 30 degrees.
  ASSERT_TRUE(seat.getOutPosition);
  // A reference, not a copy: the point belongs to the seat, and its position is read again after
  // the drive. The positions kept in start, walked and parked are copies and stay as they were.
  const engine::Transform& point = seat.getOutPosition->transform;
  const Vector3 start = walker.transform.Position();
  EXPECT_NEAR(std::hypot(start.x - point.Position().x, start.z - point.Position().z), 1, 0.05);

  Hold(engine::KeyCode::W, 0.5f);
  const Vector3 walked = walker.transform.Position();
  EXPECT_GT(Vector3::Distance(walked, start), 0.8f) << "the joystick keys walked the player";
  // The distance walked alone would also pass for a walk in the wrong direction, so this checks
  // that the walker came nearer to the car.
  EXPECT_LT(Vector3::Distance(walked, car.Owner().transform.Position()),
            Vector3::Distance(start, car.Owner().transform.Position()));

  Tap(engine::KeyCode::G);
  ASSERT_TRUE(seat.isPlayerIn);
  EXPECT_TRUE(controller->IsPlayerInCar());
  EXPECT_FALSE(walker.ActiveSelf());
  EXPECT_TRUE(Find("CarHud").ActiveSelf());
  EXPECT_FALSE(Find("WalkingHud").ActiveSelf());

  Seconds(1.5f);  // the starter
  ASSERT_TRUE(car.EngineRunning());
  const Vector3 parked = car.Owner().transform.Position();
  // The key is down for 180 steps; the further second lets the car go on without gas before the
  // distance is measured, in a straight line from where it was parked.
  Hold(engine::KeyCode::W, 3);
  Seconds(1);
  const float driven = Vector3::Distance(car.Owner().transform.Position(), parked);
  EXPECT_GT(driven, 3.0f);

  Tap(engine::KeyCode::G);
  EXPECT_FALSE(seat.isPlayerIn);
  EXPECT_FALSE(controller->IsPlayerInCar());
  EXPECT_TRUE(walker.ActiveSelf());
  EXPECT_FALSE(car.canControl);
  EXPECT_FALSE(car.EngineRunning());
  // The point is read where it is now, so the walker must stand beside the car at the end of the
  // drive, not where he got in.
  EXPECT_LT(Vector3::Distance(walker.transform.Position(), point.Position()), 0.5f);
  EXPECT_TRUE(Find("WalkingHud").ActiveSelf());
}

TEST_F(CityDriveScenarioTest, EscapeOpensThePauseAndClosesItAgain) {
  ASSERT_NE(controller, nullptr);
  Tap(engine::KeyCode::ESCAPE);
  EXPECT_TRUE(game::GamePause::Paused());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Find("PausePanel").ActiveSelf());
  EXPECT_EQ(Complaints(), "");
  // The time scale is 0 here, so this tap also shows that Escape is still handled while game time
  // stands still.
  Tap(engine::KeyCode::ESCAPE);
  EXPECT_FALSE(game::GamePause::Paused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Find("PausePanel").ActiveSelf());
}

}  // namespace
