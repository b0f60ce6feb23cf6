/*
 * Checks a car's moving parts, fuel, odometer, trunk and fuel gauge in a simulated world that
 * advances only when a test steps it. Most objects are assembled while inactive and then switched
 * on, because components read their id, children or stored values on being enabled. Part movements
 * travel from InteractiveCarPart through CarPart to the car's event. Fuel and distance pass
 * between car objects through engine::Prefs under keys derived from the car id, so the tests that
 * use them replace the current prefs first. Trunk tests share no stored state and work on
 * parenting and colliders alone.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/Gasoline.h"
#include "game/interaction/GasolineImageFillGradient.h"
#include "game/interaction/GasolineUI.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/interaction/Odometer.h"
#include "game/interaction/TrunkController.h"
#include "game/persistence/HashedKey.h"
#include "tests/game/interaction/InteractionTesting.h"

namespace game::testing {
namespace {

// ---- part state ----

class CarPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = &world.Create("Car");
    // The car stays inactive until its parts have their types and CarBehaviour is attached, so the
    // first activation sees a complete car.
    root->SetActive(false);
    door = &Part("Door FL", CarPartType::DOOR_FL);
    trunk = &Part("Trunk", CarPartType::TRUNK);
    engine::SceneObject& lid = world.Create("Fuel lid", &root->transform);
    // Deactivated on its own account, so it stays inactive after the root is switched on. That
    // makes it the case for collecting inactive parts.
    lid.SetActive(false);
    lid.AddComponent<InteractiveCarPart>();
    lid.AddComponent<CarPart>().type = CarPartType::GAS_TANK;
    body = &root->AddComponent<CarBehaviour>();
    root->SetActive(true);
    // Subscribed after activation, so heard holds only what the test itself sets off.
    body->onCarPartStateChanged.Add(
        [this](CarPart& part, bool opened) { heard.emplace_back(part.type, opened); });
  }
  InteractiveCarPart& Part(const std::string& name, CarPartType type) {
    engine::SceneObject& o = world.Create(name, &root->transform);
    InteractiveCarPart& interactive = o.AddComponent<InteractiveCarPart>();
    interactive.time = 0.5f;
    o.AddComponent<CarPart>().type = type;
    return interactive;
  }
  // Each frame lasts 0.25 s, so a part with a time of 0.5 s needs about two frames to finish.
  // Frames(5) covers 1.25 s and leaves a margin.
  void Frames(int count) { world.Step(count, 0.25f); }

  engine::testing::HeadlessWorld world;
  engine::SceneObject* root = nullptr;
  InteractiveCarPart* door = nullptr;
  InteractiveCarPart* trunk = nullptr;
  CarBehaviour* body = nullptr;
  std::vector<std::pair<CarPartType, bool>> heard;
};

TEST_F(CarPartsTest, PartsAreCollectedInactiveOnesIncluded) {
  ASSERT_EQ(body->parts.size(), 3u);
  EXPECT_EQ(body->Get(CarPartType::TRUNK)->interactive.Get(), trunk);
  EXPECT_NE(body->Get(CarPartType::GAS_TANK), nullptr);
  // A missing part comes back as null, so callers of Get have to check. IsCarPartOpened answers
  // false for the same part instead.
  EXPECT_EQ(body->Get(CarPartType::HOOD), nullptr);
  EXPECT_FALSE(body->IsCarPartOpened(CarPartType::HOOD)) << "a part the car lacks is not open";
  EXPECT_TRUE(IsDoor(CarPartType::DOOR_RR));
  EXPECT_FALSE(IsDoor(CarPartType::TRUNK));
}

TEST_F(CarPartsTest, AFinishedInteractionRecordsTheStateAndTellsTheCar) {
  door->Interact();
  // Interact only begins the movement. The recorded state changes when the movement ends, so a
  // check made before any frame still sees a closed door.
  EXPECT_FALSE(body->IsCarPartOpened(CarPartType::DOOR_FL)) << "the start is ignored";
  EXPECT_TRUE(heard.empty());
  Frames(5);
  EXPECT_TRUE(body->IsCarPartOpened(CarPartType::DOOR_FL));
  EXPECT_EQ(heard, (std::vector<std::pair<CarPartType, bool>>{{CarPartType::DOOR_FL, true}}));
}

TEST_F(CarPartsTest, EveryFinishedInteractionIsReportedChangedOrNot) {
  trunk->Interact();
  Frames(1);
  // The second call comes 0.25 s into a 0.5 s movement, so the lid turns back before it has fully
  // opened. Both reports carry false, which means a listener must not take a report as proof that
  // the state changed.
  trunk->Interact();
  Frames(6);
  EXPECT_EQ(heard, (std::vector<std::pair<CarPartType, bool>>{{CarPartType::TRUNK, false},
                                                              {CarPartType::TRUNK, false}}));
  EXPECT_FALSE(body->IsCarPartOpened(CarPartType::TRUNK));
}

TEST_F(CarPartsTest, ADisabledCarStopsRepublishing) {
  // The open state lives in CarPart, and CarBehaviour only passes it on. Disabling the car
  // therefore silences its event while the door's own record goes on changing.
  body->SetEnabled(false);
  door->Interact();
  Frames(5);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(body->Get(CarPartType::DOOR_FL)->IsOpened()) << "the part itself still follows";
}

// ---- fuel and distance ----

class CarStateTest : public InteractionTest {
 protected:
  void SetUp() override {
    // Must come before any tank is made, since a level left by an earlier test would be read as
    // the new car's starting fuel.
    engine::Prefs::SetCurrent(nullptr);
    CameraRig();
    walker = &Walker();
  }
  void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

  // A drivable car with a tank and an odometer for catalogue id `carId`.
  EnterExitCar& TankCar(const std::string& carId, engine::Vector3 position = {}) {
    EnterExitCar& seat = SeatCar(position);
    engine::SceneObject& root = seat.Owner();
    // The seat arrives as an active object, so it is switched off while the components are added.
    // Otherwise they would be enabled before carId is set and would read the stored values under
    // the wrong key.
    root.SetActive(false);
    root.AddComponent<Gasoline>().carId = carId;
    root.AddComponent<Odometer>().carId = carId;
    root.SetActive(true);
    return seat;
  }
  static Gasoline& Tank(EnterExitCar& seat) { return *seat.Owner().GetComponent<Gasoline>(); }
  static Odometer& Meter(EnterExitCar& seat) { return *seat.Owner().GetComponent<Odometer>(); }
  static float StoredLevel(const std::string& carId) {
    // The fallback of -1 lies outside the range of real levels, so a test can tell "never stored"
    // from a stored 0. For "sedan" the text that gets hashed is "sedan_gasoline".
    return engine::Prefs::Current()->GetFloat(HashedKey(carId + "_gasoline"), -1);
  }
  static float StoredDistance(const std::string& carId) {
    return engine::Prefs::Current()->GetFloat(HashedKey(carId + "_passed_distance"), -1);
  }
  // Seats the walker and lets the engine start.
  void Drive(EnterExitCar& seat) {
    seat.Enter(walker);
    // The engine needs time to start after Enter. A failed ASSERT in a helper leaves only the
    // helper, so the calling test carries on after it.
    Seconds(1.5f);
    ASSERT_TRUE(seat.carController->EngineRunning());
  }

  engine::SceneObject* walker = nullptr;
};

TEST_F(CarStateTest, ANewCarStartsFullAndDrainsOnlyWhileDriven) {
  EnterExitCar& seat = TankCar("sedan");
  Gasoline& tank = Tank(seat);
  EXPECT_FLOAT_EQ(tank.gasoline, 1);
  Drive(seat);
  // Measured from here because starting the engine in Drive may already have used fuel. The
  // expected loss is 0.0001 per second, with a tolerance of a fifth of that for rounding in many
  // tiny subtractions.
  float before = tank.gasoline;
  Seconds(1);
  EXPECT_NEAR(before - tank.gasoline, 0.0001f, 0.00002f) << "one second at the default rate";

  // Without this setting the engine could stop on Exit, and an unchanged level would then say
  // nothing about a running engine with nobody seated.
  kits::VehicleSettings::Current().keepEnginesRunning = true;
  seat.Exit();
  Steps(2);
  ASSERT_TRUE(seat.carController->EngineRunning());
  before = tank.gasoline;
  Seconds(3);
  EXPECT_FLOAT_EQ(tank.gasoline, before) << "an engine left running while walking burns nothing";
}

TEST_F(CarStateTest, AnEmptyTankStopsTheEngineOnceAndFuelStartsItAgain) {
  EnterExitCar& seat = TankCar("sedan");
  Gasoline& tank = Tank(seat);
  kits::CarController& car = *seat.carController;
  Drive(seat);
  // The level is above zero yet already counts as empty, so a single step is enough to stop the
  // engine.
  tank.gasoline = 0.005f;
  Steps(1);
  EXPECT_FALSE(car.EngineRunning());
  EXPECT_FALSE(tank.engineRunning);
  // The long wait would expose a tank that lets the engine restart while it is still empty.
  Seconds(2);
  EXPECT_FALSE(car.EngineRunning() || car.EngineStarting()) << "stopped once, stays off";

  // Refuel writes to prefs within the call, before any step. Restarting the engine is left to the
  // next step.
  tank.Refuel(0.01f);
  EXPECT_FLOAT_EQ(StoredLevel("sedan"), tank.gasoline) << "refuelling stores at once";
  Steps(1);
  EXPECT_TRUE(tank.engineRunning);
  EXPECT_TRUE(car.EngineStarting() || car.EngineRunning()) << "0.01 is not empty";
}

TEST_F(CarStateTest, AnEngineThePlayerSwitchedOffStaysOff) {
  EnterExitCar& seat = TankCar("sedan");
  Drive(seat);
  // The tank is full here, so having fuel must not be reason enough to start an engine. The tank
  // may only restart one after running empty.
  seat.carController->KillEngine();
  Seconds(1);
  EXPECT_FALSE(seat.carController->EngineRunning() || seat.carController->EngineStarting());
}

TEST_F(CarStateTest, RefuelDoesNotClampUntilTheNextDrainStep) {
  EnterExitCar& seat = TankCar("sedan");
  Gasoline& tank = Tank(seat);
  // A new tank holds 1, so adding 0.75 stores 1.75. The excess lasts only until driving brings the
  // level back to 1 or less, so the stored value is checked before Drive.
  tank.Refuel(0.75f);
  EXPECT_FLOAT_EQ(StoredLevel("sedan"), 1.75f);
  Drive(seat);
  EXPECT_LE(tank.gasoline, 1);
}

TEST_F(CarStateTest, TheLevelSurvivesAReloadUnderItsHashedKey) {
  EnterExitCar& first = TankCar("coupe");
  Drive(first);
  Seconds(2);
  Gasoline& tank = Tank(first);
  const float level = tank.gasoline;
  // Guards the rest of the test: a level still at 1 would equal a new car's default, and the
  // reload check would pass without anything being loaded.
  ASSERT_LT(level, 1);
  first.Owner().SetActive(false);
  EXPECT_FLOAT_EQ(StoredLevel("coupe"), level);
  EXPECT_TRUE(first.carController->EngineRunning() || first.carController->EngineStarting() ||
              !first.Owner().ActiveInHierarchy());

  // A second car with the same id plays the part of the reloaded one. Prefs are kept between the
  // two, and the new position keeps their bodies apart.
  EnterExitCar& again = TankCar("coupe", {10, 0, 0});
  EXPECT_FLOAT_EQ(Tank(again).gasoline, level);
  EnterExitCar& other = TankCar("truck", {20, 0, 0});
  EXPECT_FLOAT_EQ(Tank(other).gasoline, 1) << "per car";
}

TEST_F(CarStateTest, FuelAndDistanceAreStoredWhenThePlayerGetsOutAndOnFocusLoss) {
  EnterExitCar& seat = TankCar("sedan");
  Drive(seat);
  seat.carController->aiControlled = true;
  // The gas is written straight to the controller, so the car drives with no key events and covers
  // some distance to store.
  seat.carController->inputs.gas = 1;
  Seconds(3);
  EXPECT_FLOAT_EQ(StoredLevel("sedan"), -1) << "nothing stored while driving";
  input.InjectFocus(false);
  Steps(1);
  // Stored at the start of the frame; the frame itself then drives on.
  EXPECT_NEAR(StoredLevel("sedan"), Tank(seat).gasoline, 1e-5);
  // The odometer counts kilometres, so 1e-3 allows one metre of travel after the value was stored.
  // The fuel check above is tighter because a frame burns far less than 1e-5.
  EXPECT_NEAR(StoredDistance("sedan"), Meter(seat).PassedDistance(), 1e-3);
  EXPECT_GT(StoredDistance("sedan"), 0);
  input.InjectFocus(true);

  Seconds(1);
  seat.Exit();
  Steps(1);
  // Exact equality holds here, unlike after the focus loss, because nobody is seated after Exit
  // and neither value moves on.
  EXPECT_FLOAT_EQ(StoredLevel("sedan"), Tank(seat).gasoline) << "kept at once on getting out";
  EXPECT_FLOAT_EQ(StoredDistance("sedan"), Meter(seat).PassedDistance());
}

TEST_F(CarStateTest, DisablingTheTankStartsAnEngineThatIsOff) {
  EnterExitCar& seat = TankCar("sedan");
  Gasoline& tank = Tank(seat);
  Drive(seat);
  tank.gasoline = 0;
  Steps(1);
  ASSERT_FALSE(seat.carController->EngineRunning());
  // Disabling lifts the empty tank's hold on the engine within the call itself, so both checks
  // follow without a step. The fuel stays at 0.
  tank.SetEnabled(false);
  EXPECT_TRUE(tank.engineRunning);
  EXPECT_TRUE(seat.carController->EngineStarting() || seat.carController->EngineRunning());
  Seconds(2);
  EXPECT_FLOAT_EQ(tank.gasoline, 0) << "a disabled tank uses nothing";
}

TEST_F(CarStateTest, TheOdometerCountsSpeedTimesTimeWhileSeatedOnly) {
  EnterExitCar& seat = TankCar("sedan");
  Odometer& meter = Meter(seat);
  kits::CarController& car = *seat.carController;
  // The car really drives during these two seconds, so a reading of 0 shows that the missing
  // player is what stops the count.
  car.aiControlled = true;
  car.inputs.gas = 1;
  Seconds(2);
  EXPECT_FLOAT_EQ(meter.PassedDistance(), 0) << "nobody seated";

  Drive(seat);
  car.aiControlled = true;
  car.inputs = {};
  car.inputs.gas = 1;
  Seconds(4);  // past the launch, where wheel spin and settling blur the comparison
  const engine::Vector3 start = seat.Owner().transform.Position();
  float travelledKm = 0;
  const float startKm = meter.PassedDistance();
  float previous = startKm;
  for (int i = 0; i < 200; ++i) {
    // Summing the short hops of each step follows the real path even if the car curves, where a
    // straight line from start to end would come out short. Positions are in metres, hence the
    // division by 1000.
    engine::Vector3 before = seat.Owner().transform.Position();
    Steps(1);
    travelledKm += engine::Vector3::Distance(before, seat.Owner().transform.Position()) / 1000;
    EXPECT_GE(meter.PassedDistance(), previous) << "never counts down";
    previous = meter.PassedDistance();
  }
  // Makes sure the car moved far enough for the relative tolerance to mean something. At 10 m
  // travelled, 5 percent allows half a metre.
  ASSERT_GT(engine::Vector3::Distance(start, seat.Owner().transform.Position()), 10);
  EXPECT_NEAR(meter.PassedDistance() - startKm, travelledKm, travelledKm * 0.05f);

  // Backing up counts up too.
  car.inputs = {};
  // In this direction the brake input is what drives the car. The inputs were cleared first so
  // that the held gas does not work against it.
  car.direction = -1;
  car.inputs.brake = 1;
  float beforeReverse = meter.PassedDistance();
  Seconds(4);
  EXPECT_GT(meter.PassedDistance(), beforeReverse);
}

TEST_F(CarStateTest, TheDistanceIsReadWhenEnabledAndStoredWhenDisabled) {
  EnterExitCar& seat = TankCar("sedan");
  Odometer& meter = Meter(seat);
  // Writes the stored total but leaves the running figure at 0, which is why the disable that
  // follows overwrites 41.5.
  meter.SetTotalPassedDistance(41.5f);
  EXPECT_FLOAT_EQ(StoredDistance("sedan"), 41.5f);
  meter.SetEnabled(false);  // stores the 0 it read when the car was made
  EXPECT_FLOAT_EQ(StoredDistance("sedan"), 0);
  // Written while the meter is disabled, so nothing replaces it before enabling reads it back.
  meter.SetTotalPassedDistance(41.5f);
  meter.SetEnabled(true);
  EXPECT_FLOAT_EQ(meter.PassedDistance(), 41.5f);
  meter.SetPassedDistance(42);
  meter.SetEnabled(false);
  EXPECT_FLOAT_EQ(meter.TotalPassedDistance(), 42);
}

TEST(CarStateShutdownTest, ClosingTheEngineStoresTheLevelAndTheDistance) {
  engine::Prefs::SetCurrent(nullptr);
  {
    // The world lives only inside this block, and its destruction is what triggers the storing.
    // Prefs are set before the block and read after it, so they outlast the world.
    engine::testing::HeadlessWorld world;
    engine::SceneObject& car = world.Create("Car");
    car.SetActive(false);
    car.AddComponent<Gasoline>().carId = "van";
    car.AddComponent<Odometer>().carId = "van";
    car.SetActive(true);
    world.Step(1);
    // Set after activation, because being enabled loads the stored level and would replace a value
    // given earlier.
    car.GetComponent<Gasoline>()->gasoline = 0.4f;
    car.GetComponent<Odometer>()->SetPassedDistance(12);
  }  // the app's shutdown closes its scenes the same way
  EXPECT_FLOAT_EQ(engine::Prefs::Current()->GetFloat(HashedKey("van_gasoline"), -1), 0.4f);
  EXPECT_FLOAT_EQ(engine::Prefs::Current()->GetFloat(HashedKey("van_passed_distance"), -1), 12);
  engine::Prefs::SetCurrent(nullptr);
}

// ---- trunk ----

class TrunkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject& trunkObject = world.Create("Trunk");
    trunkObject.transform.SetPosition({0, 1, -2});
    trunk = &trunkObject.AddComponent<TrunkController>();
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& slot = world.Create("Slot " + std::to_string(i), &trunkObject.transform);
      // Local x runs -1, 0, 1, so each slot has its own position and a box in the wrong slot is
      // noticed. The slots join after the controller, which still has to find them.
      slot.transform.SetLocalPosition({static_cast<float>(i) - 1, 0, 0});
      slots.push_back(&slot.AddComponent<TrunkItem>());
    }
    slots[1]->Owner().SetActive(false);
  }
  engine::SceneObject& Box(const std::string& name) {
    engine::SceneObject& box = world.Create(name);
    box.transform.SetPosition({5, 0, 5});
    box.AddComponent<engine::BoxCollider>();
    // The handle's collider is already off before the box is stowed, so a test can tell restoring
    // earlier states from simply switching everything on.
    engine::SceneObject& handle = world.Create("Handle", &box.transform);
    handle.AddComponent<engine::BoxCollider>().SetEnabled(false);
    return box;
  }

  engine::testing::HeadlessWorld world;
  TrunkController* trunk = nullptr;
  std::vector<TrunkItem*> slots;
};

TEST_F(TrunkTest, CargoGoesIntoTheFirstFreeActiveSlot) {
  EXPECT_EQ(trunk->Items().size(), 2u);
  EXPECT_EQ(trunk->AllItems().size(), 3u);
  engine::SceneObject& first = Box("First");
  engine::SceneObject& second = Box("Second");
  EXPECT_EQ(trunk->PutNext(first), slots[0]);
  EXPECT_EQ(trunk->PutNext(second), slots[2]) << "the inactive slot is skipped";
  EXPECT_EQ(first.transform.Parent(), &slots[0]->OwnerTransform());
  EXPECT_EQ(first.transform.Position(), slots[0]->OwnerTransform().Position());
  EXPECT_FALSE(first.GetComponent<engine::BoxCollider>()->Enabled());

  engine::SceneObject& third = Box("Third");
  // Both active slots are taken, so the result is null and the box keeps its parent and position.
  // Callers have to check the result before treating the box as stowed.
  EXPECT_EQ(trunk->PutNext(third), nullptr);
  EXPECT_EQ(third.transform.Parent(), nullptr);
  EXPECT_EQ(third.transform.Position(), (engine::Vector3{5, 0, 5})) << "left where it was";
}

TEST_F(TrunkTest, CargoTakenOutIsSolidAgainWithItsOwnSwitchedOffPartsLeftOff) {
  engine::SceneObject& box = Box("Box");
  trunk->PutNext(box);
  engine::SceneObject& hand = world.Create("Hand");
  hand.transform.SetPosition({0, 2, 3});
  EXPECT_EQ(trunk->GetCargo(*slots[0], hand.transform), &box);
  EXPECT_TRUE(slots[0]->Empty());
  EXPECT_EQ(box.transform.Parent(), &hand.transform);
  EXPECT_EQ(box.transform.Position(), (engine::Vector3{0, 2, 3}));
  EXPECT_TRUE(box.GetComponent<engine::BoxCollider>()->Enabled());
  // Only colliders that stowing switched off come back on. Enabling them all would make the handle
  // solid for the first time.
  EXPECT_FALSE(box.transform.Find("Handle")->Owner().GetComponent<engine::BoxCollider>()->Enabled())
      << "it was off before it went in";
  EXPECT_EQ(trunk->GetCargo(*slots[0], hand.transform), nullptr) << "an empty slot";
}

TEST_F(TrunkTest, AnInactiveSlotGivesNothing) {
  engine::SceneObject& box = Box("Box");
  // Put is called on the slot directly because PutNext would skip an inactive one. The box then
  // stays inside, since GetCargo refuses without emptying the slot.
  slots[1]->Put(box);
  engine::SceneObject& hand = world.Create("Hand");
  EXPECT_EQ(trunk->GetCargo(*slots[1], hand.transform), nullptr);
  EXPECT_FALSE(slots[1]->Empty());
}

// ---- fuel gauge ----

class GasolineUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::SetCurrent(nullptr);
    engine::SceneObject& hud = world.Create("Car HUD");
    hud.SetActive(false);
    engine::SceneObject& lamp = world.Create("Low fuel", &hud.transform);
    // A base scale other than 1 shows whether the pulse is relative to the lamp's own size.
    lamp.transform.SetLocalScale({2, 2, 2});
    engine::SceneObject& fill = world.Create("Fill", &hud.transform);
    image = &fill.AddComponent<engine::Image>();
    image->type = engine::ImageType::FILLED;
    paint = &fill.AddComponent<GasolineImageFillGradient>();
    // Red falls from 1 to 0 as the fill rises, so a fill of 0.25 gives a red of 0.75.
    paint->gradient.SetKeys({{engine::Color{1, 0, 0, 1}, 0}, {engine::Color{0, 1, 0, 1}, 1}},
                            {{1, 0}});
    gauge = &hud.AddComponent<GasolineUI>();
    gauge->indicator = &lamp.AddComponent<engine::RectTransform>();
    // Does two jobs: it records each level shown and passes it to the image, whose fill the
    // gradient then colours.
    gauge->onGasolineChanged.AddListener([this](float level) {
      shown.push_back(level);
      image->SetFillAmount(level);
    });
    hud.SetActive(true);
    engine::SceneObject& car = world.Create("Car");
    car.SetActive(false);
    tank = &car.AddComponent<Gasoline>();
    tank->carId = "sedan";
    car.SetActive(true);
  }
  void TearDown() override { engine::Prefs::SetCurrent(nullptr); }
  float LampScale() const { return gauge->indicator->OwnerTransform().LocalScale().x; }

  engine::testing::HeadlessWorld world;
  GasolineUI* gauge = nullptr;
  Gasoline* tank = nullptr;
  engine::Image* image = nullptr;
  GasolineImageFillGradient* paint = nullptr;
  std::vector<float> shown;
};

TEST_F(GasolineUITest, ShowsTheTankOrFullWithoutOne) {
  world.Step(1);
  EXPECT_EQ(shown.back(), 1) << "no tank";
  // The fixture never sets ui, so the gradient has to find the gauge by itself.
  EXPECT_EQ(paint->ui.Get(), gauge);
  gauge->SetGasoline(tank);
  tank->gasoline = 0.25f;
  world.Step(1);
  EXPECT_FLOAT_EQ(shown.back(), 0.25f);
  // A further step gives the gradient a frame in which the new fill is already set, whichever
  // component updates first.
  world.Step(1);
  EXPECT_NEAR(image->color.r, 0.75f, 1e-4) << "coloured by the fill";
  tank->SetEnabled(false);
  world.Step(1);
  EXPECT_FLOAT_EQ(shown.back(), 1) << "a disabled tank shows full";
  EXPECT_EQ(image->color, paint->disabledColor);
}

TEST_F(GasolineUITest, TheLowFuelLampPulsesAtOrBelowTheThresholdOnly) {
  gauge->SetGasoline(tank);
  // Just above the threshold, the lamp must keep its base scale of 2. The next level, 0.01, is the
  // threshold itself and already counts as low.
  tank->gasoline = 0.011f;
  world.Step(30);
  EXPECT_FLOAT_EQ(LampScale(), 2);
  tank->gasoline = 0.01f;
  // Both starting values lie outside the lamp's range, so the first sample replaces them. The
  // pulse should run from 2 to 2.4, a fifth above the base scale.
  float smallest = 10;
  float largest = 0;
  for (int i = 0; i < 150; ++i) {
    world.Step(1);
    smallest = std::min(smallest, LampScale());
    largest = std::max(largest, LampScale());
  }
  EXPECT_NEAR(smallest, 2, 0.05f);
  EXPECT_NEAR(largest, 2.4f, 0.05f);
}

TEST_F(GasolineUITest, AWatchedRewardAddsFuelAndTellsTheBus) {
  int raised = 0;
  auto count = [&] { ++raised; };
  GlobalEvents::onWatchedRefuelReward.Add(count);
  gauge->RefuelByAdReward();
  EXPECT_EQ(raised, 1) << "also without a tank";
  gauge->SetGasoline(tank);
  // The reward is worth 0.2, so 0.9 becomes 1.1 and passes the full mark, as a plain Refuel may.
  tank->gasoline = 0.9f;
  gauge->RefuelByAdReward();
  EXPECT_FLOAT_EQ(tank->gasoline, 1.1f) << "not clamped";
  EXPECT_EQ(raised, 2);
  // The event is global and count refers to a local variable, so the listener must not outlive
  // this test. Only EXPECT checks come earlier, so a failed one does not skip this call.
  ProcessState::Reset();
}

}  // namespace
}  // namespace game::testing
