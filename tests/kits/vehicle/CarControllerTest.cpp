// The car controller's state that needs no driving: indicator, engine starter, wheels, repair.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Trackable.h"
#include "tests/kits/vehicle/VehicleTesting.h"

namespace kits::testing {
namespace {

using CarControllerTest = VehicleTest;

// Checks the car's state by setting fields and calling methods directly, with short runs of the
// world where a timer or a frame update has to do its part. This listener records every mode the
// indicator event hands it, in order, so a test can compare the calls with the sets it made. The
// starter, the wheel search, the missing wheel warning and the repair request are each tested on a
// fresh world, and the last test checks that a clone shares no wheels with its source.
class IndicatorListener : public engine::Trackable {
 public:
  void Changed(IndicatorMode mode) { seen.push_back(mode); }
  std::vector<IndicatorMode> seen;
};

TEST_F(CarControllerTest, EverySetOfTheIndicatorModeNotifiesEvenWhenUnchanged) {
  CarController& car = Car();
  IndicatorListener listener;
  car.onIndicatorChanged.AddListener(&listener, &IndicatorListener::Changed);
  // OFF and LEFT are each set twice running, so skipping unchanged sets would leave at most four
  // notifications instead of six.
  const IndicatorMode sets[] = {IndicatorMode::OFF,  IndicatorMode::OFF, IndicatorMode::LEFT,
                                IndicatorMode::LEFT, IndicatorMode::ALL, IndicatorMode::RIGHT};
  for (IndicatorMode mode : sets) {
    car.SetIndicatorMode(mode);
    EXPECT_EQ(car.GetIndicatorMode(), mode);
  }
  EXPECT_EQ(listener.seen, std::vector<IndicatorMode>(std::begin(sets), std::end(sets)));
  EXPECT_EQ(static_cast<int>(IndicatorMode::RIGHT), 1);
  EXPECT_EQ(static_cast<int>(IndicatorMode::LEFT), 2);
  EXPECT_EQ(static_cast<int>(IndicatorMode::ALL), 3);

  car.onIndicatorChanged.RemoveListener(&listener, &IndicatorListener::Changed);
  car.SetIndicatorMode(IndicatorMode::OFF);
  EXPECT_EQ(listener.seen.size(), std::size(sets));
}

TEST_F(CarControllerTest, TheIndicatorTimerRunsWithFrameTime) {
  CarController& car = Car();
  car.indicatorTimer = 0;
  // Thirty frames of 1/60 s add up to the 0.5 s expected below.
  world.Step(30, 1.0f / 60);
  EXPECT_NEAR(car.indicatorTimer, 0.5f, 1e-3f);
}

TEST_F(CarControllerTest, TheStarterTakesItsTimeAndKillingTheEngineCancelsIt) {
  CarController& car = Car();
  Steps(1);
  EXPECT_TRUE(car.EngineRunning()) << "runs from the start";
  car.KillEngine();
  EXPECT_FALSE(car.EngineRunning());
  car.StartEngine();
  EXPECT_TRUE(car.EngineStarting());
  // Stops 0.1 s before the starter is done; the 0.2 s further down carry it 0.1 s past, so the
  // moment is pinned from both sides.
  Seconds(CarController::STARTER_SECONDS - 0.1f);
  EXPECT_FALSE(car.EngineRunning());
  Seconds(0.2f);
  EXPECT_TRUE(car.EngineRunning());
  EXPECT_FALSE(car.EngineStarting());

  car.KillEngine();
  car.StartEngine();
  Seconds(0.5f);
  car.KillEngine();
  Seconds(1);
  EXPECT_FALSE(car.EngineRunning()) << "a killed start never completes";
  // With true the engine runs at once, without any step in between.
  car.StartEngine(true);
  EXPECT_TRUE(car.EngineRunning());
}

TEST_F(CarControllerTest, WheelsAreFoundByWhereTheySit) {
  engine::SceneObject& root = world.Create("Car");
  root.transform.SetPosition({0, 2, 0});
  CarController& built = BuildCar(root);
  WheelCollider* expected[] = {built.frontLeftWheel.Get(), built.frontRightWheel.Get(),
                               built.rearLeftWheel.Get(), built.rearRightWheel.Get()};
  // Scramble the children's order: only where they sit counts.
  expected[3]->OwnerTransform().SetAsFirstSibling();
  expected[0]->OwnerTransform().SetAsLastSibling();
  // The references are cleared so that FindWheels has to fill them in again; the wheels to expect
  // were noted above.
  built.frontLeftWheel = nullptr;
  built.frontRightWheel = nullptr;
  built.rearLeftWheel = nullptr;
  built.rearRightWheel = nullptr;
  ASSERT_TRUE(built.FindWheels());
  std::array<WheelCollider*, 4> found = built.Wheels();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(found[i], expected[i]) << i;
  }
  // Left is negative x and front is positive z in the car's own space.
  EXPECT_LT(built.frontLeftWheel->OwnerTransform().LocalPosition().x, 0);
  EXPECT_GT(built.frontLeftWheel->OwnerTransform().LocalPosition().z, 0);
}

TEST_F(CarControllerTest, ACarWithMissingWheelsSaysSoOnce) {
  engine::LogCapture log;
  engine::SceneObject& root = world.Create("Cart");
  root.AddComponent<engine::RigidBody>();
  root.AddComponent<CarController>();
  Steps(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "Cart"));
  int lines = 0;
  for (const engine::LogLine& line : log.Lines()) {
    lines += line.text.find("wheel colliders") != std::string::npos ? 1 : 0;
  }
  // Three frames ran, yet the warning may appear only once and not per frame.
  EXPECT_EQ(lines, 1);
}

TEST_F(CarControllerTest, ARepairRequestWaitsForTheDamageUpdate) {
  CarController& car = Car();
  car.damage = 2.5f;
  car.repaired = false;
  car.repairNow = true;
  // Setting the flag repairs nothing by itself; the damage stays until the update takes the
  // request.
  EXPECT_EQ(car.damage, 2.5f);
  car.UpdateDamage();
  EXPECT_EQ(car.damage, 0);
  EXPECT_TRUE(car.repaired);
  // A pending request is also taken up by the next frame.
  car.damage = 1;
  car.repaired = false;
  car.repairNow = true;
  Steps(1);
  EXPECT_EQ(car.damage, 0);
  EXPECT_TRUE(car.repaired);
}

TEST_F(CarControllerTest, AClonedCarDrivesItsOwnWheels) {
  CarController& car = Car();
  engine::SceneObject& copy = world.engine.Clone(car.Owner(), nullptr);
  copy.transform.SetPosition({10, CarRig().MountHeight(), 0});
  CarController* clone = copy.GetComponent<CarController>();
  ASSERT_NE(clone, nullptr);
  for (WheelCollider* wheel : clone->Wheels()) {
    ASSERT_NE(wheel, nullptr);
    // References copied as they are would still point at the first car's wheels, so each has to
    // lie under the copy.
    EXPECT_TRUE(wheel->OwnerTransform().IsChildOf(copy.transform));
  }
  // Only the clone gets gas. Were inputs or wheels shared, the first car would move too and break
  // the last check.
  clone->inputs.gas = 1;
  Seconds(2);
  EXPECT_GT(clone->Speed(), 20);
  EXPECT_LT(car.Speed(), 0.1f);
}

}  // namespace
}  // namespace kits::testing
