/*
 * Drives the walking HUD and the car HUD against real car, door and controller components and
 * checks what the player would see. The walking HUD gets its car from a scanner on the walker,
 * while the car HUD gets it from PlayerSeat. Doors are moved through their own interaction, and
 * button presses come out as global events, so the tests cover the whole path between car and
 * screen. Each HUD is wired while inactive and follows its car only once it is switched on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerSeat.h"
#include "game/core/ProcessState.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/FPSCanvas.h"
#include "game/interaction/Odometer.h"
#include "game/interaction/PlayerBehaviour.h"
#include "game/ui/GUIGroup.h"
#include "tests/game/interaction/ThumbTesting.h"

namespace game {
namespace {

constexpr int CAR_LAYER = 9;

class HudTest : public testing::ThumbTest {
 protected:
  // Runs even when an ASSERT ends a test early, and before the base fixture's world is destroyed.
  // Listeners on global events may refer to a test's locals, so the shared state is reset after
  // every test.
  ~HudTest() override { ProcessState::Reset(); }

  // A seated car with a driver's door and a rear door, on the car layer.
  EnterExitCar& BodyCar(engine::Vector3 at = {}) {
    EnterExitCar& seat = SeatCar(at);
    engine::SceneObject& root = seat.Owner();
    // Keeps CarBehaviour from being enabled before both doors exist with their types set.
    root.SetActive(false);
    SetLayerDeep(root, CAR_LAYER);
    for (auto [name, type] :
         {std::pair{"DoorFL", CarPartType::DOOR_FL}, std::pair{"DoorRR", CarPartType::DOOR_RR}}) {
      engine::SceneObject& hinge = world.Create(name, &root.transform);
      hinge.AddComponent<InteractiveCarPart>().time = 0.05f;
      hinge.AddComponent<CarPart>().type = type;
    }
    root.AddComponent<CarBehaviour>();
    root.AddComponent<Odometer>().carId = "hud";
    root.SetActive(true);
    return seat;
  }
  static void SetLayerDeep(engine::SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (engine::Transform* child : o.transform.Children()) {
      // Goes down through the children so that the whole car is on the layer the scanner's mask
      // selects, whichever object carries the colliders.
      SetLayerDeep(child->Owner(), layer);
    }
  }
  void Open(EnterExitCar& car, const char* part) {
    // Interact toggles, so calling this again on an open door closes it. The 0.2 s wait outlasts
    // the hinge's 0.05 s, so the new state is recorded on return.
    car.Owner().transform.Find(part)->Owner().GetComponent<InteractiveCarPart>()->Interact();
    Seconds(0.2f);
  }
  engine::Button& Button(const char* name) {
    engine::SceneObject& o = world.Create(name);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Button>();
  }
  engine::Toggle& Toggle(const char* name) {
    engine::SceneObject& o = world.Create(name);
    o.AddComponent<engine::RectTransform>();
    auto& toggle = o.AddComponent<engine::Toggle>();
    // Set before the listener is added, so toggleNotices counts only changes made later that raise
    // a notice.
    toggle.SetIsOnWithoutNotify(false);
    toggle.onValueChanged.AddListener([this](bool) { ++toggleNotices; });
    return toggle;
  }
  PlayerSeat& Seat() {
    engine::SceneObject& o = world.Create("Game");
    return o.AddComponent<PlayerSeat>();
  }
  // The car HUD, built inactive and then shown as the city controller would.
  CarCanvas& CarHud() {
    engine::SceneObject& o = world.Create("Car HUD");
    o.SetActive(false);
    auto& hud = o.AddComponent<CarCanvas>();
    hud.carExitButton = &Button("Exit");
    hud.speedText = &world.Create("Speed").AddComponent<engine::Text>();
    hud.odometerText = &world.Create("Odometer").AddComponent<engine::Text>();
    hud.lightsToggle = &Toggle("Lights");
    hud.leftToggle = &Toggle("Left");
    hud.rightToggle = &Toggle("Right");
    engine::SceneObject& warning = world.Create("Door warning");
    auto& group = warning.AddComponent<GUIGroup>();
    group.fade = false;
    hud.openedDoorIndicator = &group;
    return hud;
  }

  int toggleNotices = 0;
};

TEST_F(HudTest, TheEnterButtonIsOfferedOnlyBesideACarWithItsDriversDoorOpen) {
  EnterExitCar& car = BodyCar({1.5f, 0, 0});
  engine::SceneObject& walker = Walker({0, 0, 0});
  walker.SetActive(false);
  auto& scanner = walker.AddComponent<PlayerBehaviour>();
  scanner.radius = 6;
  scanner.carLayer = engine::LayerMask::Of(CAR_LAYER);
  walker.SetActive(true);
  engine::SceneObject& hudObject = world.Create("Walking HUD");
  hudObject.SetActive(false);
  auto& hud = hudObject.AddComponent<FPSCanvas>();
  engine::Button& enter = Button("Enter");
  hud.carEnterButton = &enter;
  enter.onClick.AddPersistentListener(engine::Ref<FPSCanvas>(&hud),
                                      &FPSCanvas::OnEnterCarButtonPressed);
  hudObject.SetActive(true);
  // The test never assigns player, so the HUD must have found the scanner when it was activated.
  // The walker therefore has to exist first.
  ASSERT_EQ(hud.player.Get(), &scanner);

  Seconds(0.4f);
  ASSERT_EQ(scanner.CarNear.Get(), &car);
  EXPECT_FALSE(enter.Owner().ActiveSelf()) << "driver's door closed";
  Open(car, "DoorRR");
  EXPECT_FALSE(enter.Owner().ActiveSelf()) << "a rear door does not count";
  Open(car, "DoorFL");
  EXPECT_TRUE(enter.Owner().ActiveSelf());

  std::vector<std::pair<bool, EnterExitCar*>> raised;
  GlobalEvents::onPlayerInCarStateChanged.Add(
      [&raised](bool in, EnterExitCar* c) { raised.emplace_back(in, c); });
  // The click runs the persistent listener, which raises the event with the nearby car. It only
  // asks for entry, so the test sets isPlayerIn itself further down.
  enter.Click();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_TRUE(raised[0].first);
  EXPECT_EQ(raised[0].second, &car);

  car.isPlayerIn = true;
  Steps(1);
  EXPECT_FALSE(enter.Owner().ActiveSelf()) << "not for the car the player sits in";
  // Calls the handler directly, past the hidden button. The count stays at 1, so the handler makes
  // its own check as well.
  hud.OnEnterCarButtonPressed();
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(HudTest, TheCarHudWithoutACurrentCarShowsNoCar) {
  Seat();
  CarCanvas& hud = CarHud();
  hud.Owner().SetActive(true);
  Steps(1);
  EXPECT_EQ(hud.speedText->text, "0");
  EXPECT_EQ(hud.odometerText->text, "000000");
  EXPECT_FALSE(hud.carExitButton->Owner().ActiveSelf());
  // With no current car, both handlers have to return without touching one.
  hud.OnExitCarButtonPressed();
  hud.OnHornEnabled(true);
  hud.Owner().SetActive(false);
}

TEST_F(HudTest, TheCarHudFollowsTheCurrentCarsDoorsBlinkersAndOdometer) {
  // The fraction is cut off, not rounded, and the result is padded to six digits. A seven-digit
  // distance is shown in full.
  EXPECT_EQ(CarCanvas::OdometerText(12.7f), "000012");
  EXPECT_EQ(CarCanvas::OdometerText(1234567.9f), "1234567");
  PlayerSeat& seat = Seat();
  EnterExitCar& car = BodyCar();
  // The car, its distance and its lights are set before the HUD is activated, so the first checks
  // cover the state it picks up at the start.
  seat.car = &car.Owner();
  car.Owner().GetComponent<Odometer>()->SetPassedDistance(12.7f);
  car.carController->highBeamHeadLightsOn = true;
  CarCanvas& hud = CarHud();
  hud.Owner().SetActive(true);
  Steps(1);
  EXPECT_EQ(hud.odometerText->text, "000012");
  EXPECT_TRUE(hud.lightsToggle->IsOn());
  EXPECT_FALSE(hud.carExitButton->Owner().ActiveSelf());
  EXPECT_FALSE(hud.openedDoorIndicator->IsShown());

  Open(car, "DoorRR");
  EXPECT_TRUE(hud.openedDoorIndicator->IsShown()) << "any door lights the warning";
  EXPECT_FALSE(hud.carExitButton->Owner().ActiveSelf()) << "only the driver's door offers exit";
  Open(car, "DoorFL");
  EXPECT_TRUE(hud.carExitButton->Owner().ActiveSelf());
  // These second calls close both doors again. The warning goes out only when no door is left
  // open.
  Open(car, "DoorFL");
  Open(car, "DoorRR");
  EXPECT_FALSE(hud.openedDoorIndicator->IsShown());

  kits::CarController& controllerOfCar = *car.carController;
  controllerOfCar.SetIndicatorMode(kits::IndicatorMode::RIGHT);
  // No step separates the mode change from this check, so the HUD has to react to the change
  // itself and not on its next frame.
  EXPECT_TRUE(hud.rightToggle->IsOn());
  EXPECT_FALSE(hud.leftToggle->IsOn());
  controllerOfCar.SetIndicatorMode(kits::IndicatorMode::ALL);
  EXPECT_FALSE(hud.rightToggle->IsOn()) << "with the hazards on, both blinkers show off";
  EXPECT_FALSE(hud.leftToggle->IsOn());
  EXPECT_EQ(toggleNotices, 0) << "the HUD sets its toggles without raising requests";
  // A toggle that raised a request while being shown as off could change the mode again, so the
  // hazards must still be on here.
  EXPECT_EQ(controllerOfCar.GetIndicatorMode(), kits::IndicatorMode::ALL);

  // Once the HUD is off it follows nothing.
  hud.Owner().SetActive(false);
  controllerOfCar.SetIndicatorMode(kits::IndicatorMode::LEFT);
  EXPECT_FALSE(hud.leftToggle->IsOn());
}

}  // namespace
}  // namespace game
