// A car of the kit on a flat test ground: top speed, brakes, steering, reverse, damage, and
// what stops it from driving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/kits/vehicle/VehicleTesting.h"

namespace kits::testing {
namespace {

using engine::KeyCode;
using engine::Vector3;

using DrivingTest = VehicleTest;

// Drives complete cars through the physics world and judges them by what can be measured: speed,
// position, heading, lean and damage. Cars from Car() are computer-driven, so inputs written by a
// test stay until it changes them; tests of the player's keys clear aiControlled first. Drive
// resets the inputs, sets full gas and leaves it on when it returns, so a test that wants the car
// to slow down has to clear the inputs itself. A new maxSpeedKmh has to be followed by
// RecomputeTorqueCurve to have an effect.
TEST_F(DrivingTest, FullGasReachesItsTopSpeedAndHoldsIt) {
  CarController& car = Car();
  car.maxSpeedKmh = 80;
  car.RecomputeTorqueCurve();
  Drive(car, 9);
  EXPECT_GT(car.Speed(), 0.95f * 80);
  EXPECT_EQ(car.CurrentGear(), car.GetGearbox().GearCount() - 1);
  // Ten samples over three seconds, because one reading could miss a speed that swings: each must
  // lie between 76 and 80.5 km/h.
  for (int i = 0; i < 10; ++i) {
    Seconds(0.3f);
    EXPECT_GT(car.Speed(), 0.95f * 80);
    EXPECT_LT(car.Speed(), 80.5f);
  }
  // Straight ahead, still on its wheels.
  Vector3 p = car.Owner().transform.Position();
  EXPECT_NEAR(p.x, 0, 0.5f);
  EXPECT_NEAR(p.y, CarRig().MountHeight(), 0.05f);
}

TEST_F(DrivingTest, AHigherTopSpeedTakesEffectAfterTheCurveIsRecomputed) {
  CarController& car = Car();
  car.maxSpeedKmh = 60;
  car.RecomputeTorqueCurve();
  Drive(car, 7);
  EXPECT_NEAR(car.Speed(), 60, 3);
  car.maxSpeedKmh = 90;
  // The gas is still fully on, so only the old torque curve keeps the car near 60.
  Seconds(2);
  EXPECT_LT(car.Speed(), 61) << "the old curve holds until it is recomputed";
  car.RecomputeTorqueCurve();
  Seconds(6);
  EXPECT_GT(car.Speed(), 80);
}

TEST_F(DrivingTest, BrakingStopsTheCar) {
  CarController& car = Car();
  Drive(car, 5);
  float speed = car.Speed();
  ASSERT_GT(speed, 70);
  float z = car.Owner().transform.Position().z;
  // Drive left the gas at 1; without this the engine would pull against the brake.
  car.inputs = {};
  car.inputs.brake = 1;
  Seconds(4);
  EXPECT_LT(car.Speed(), 0.1f);
  // From about 80 km/h a car with good brakes stops within 40 m.
  EXPECT_LT(car.Owner().transform.Position().z - z, 40);
  // With aiControlled set, a brake held at a standstill does not turn into reverse as it can for a
  // player.
  EXPECT_EQ(car.direction, 1) << "a computer-driven car never reverses by itself";
}

TEST_F(DrivingTest, HandbrakeStopsTheCarToo) {
  CarController& car = Car();
  Drive(car, 3);
  car.inputs = {};
  car.inputs.handbrake = 1;
  Seconds(5);
  EXPECT_LT(car.Speed(), 0.1f);
}

struct SteerCase {
  float steer;
  float sideSign;  // where the car ends up along x
};

class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, PositiveSteerTurnsClockwiseSeenFromAbove) {
  CarController& car = Car();
  Drive(car, 2);
  car.inputs.gas = 0.4f;
  car.inputs.steer = GetParam().steer;
  Seconds(1.5f);
  const engine::Transform& t = car.Owner().transform;
  // Heading turned toward +X for a positive steer: forward gains a positive x.
  EXPECT_GT(t.Forward().x * GetParam().sideSign, 0.3f);
  EXPECT_GT(t.Position().x * GetParam().sideSign, 1.0f);
  // The wheel's angle must have the same sign as the steer input, whichever way it turns.
  EXPECT_GT(car.frontLeftWheel->steerAngle * GetParam().steer, 0);
  EXPECT_GT(t.Up().y, 0.95f) << "still upright";
}

INSTANTIATE_TEST_SUITE_P(BothWays, SteeringTest,
                         ::testing::Values(SteerCase{1, 1}, SteerCase{-1, -1}, SteerCase{0.5f, 1}));

class RolloverTest : public VehicleTest, public ::testing::WithParamInterface<float> {};

TEST_P(RolloverTest, AHighCarFlungIntoAFullLockTipsUnlessItsAntiRollBarsHoldIt) {
  float antiRoll = GetParam();
  CarRig rig;
  rig.centerOfMass = {0, 0.6f, 0};  // a metre above the ground: a van loaded on its roof
  CarController& car = Car({}, 0, rig);
  car.maxSpeedKmh = 70;
  car.RecomputeTorqueCurve();
  // Both axles get the same stiffness; 0 turns the bars off.
  car.antiRollFrontHorizontal = car.antiRollRearHorizontal = antiRoll;
  Drive(car, 6);
  car.inputs.steer = 1;
  float lowest = 1;
  // The lean is looked at after each step, because a car that rolls right over could be upright
  // again at the end.
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    lowest = std::min(lowest, car.OwnerTransform().Up().y);
  }
  // Up().y is the cosine of the lean. Below 0 the car is tipped past 90 degrees; 0.98 is about 11
  // degrees, and staying under 0.9999 proves that the car leaned at all, so the turn really loaded
  // it.
  if (antiRoll == 0) {
    EXPECT_LT(lowest, 0) << "rolled over";
  } else {
    EXPECT_GT(lowest, 0.98f) << "leans, but stays on its wheels";
    EXPECT_LT(lowest, 0.9999f);
  }
}

INSTANTIATE_TEST_SUITE_P(AntiRoll, RolloverTest, ::testing::Values(0.0f, 7000.0f));

TEST_F(DrivingTest, HeldBrakeAtAStandstillReversesWithAutomaticReverse) {
  CarController& car = Car();
  // The player's controls must be active for the S key to reach the inputs.
  car.aiControlled = false;
  Steps(5);
  input.InjectKey(KeyCode::S, true);
  Seconds(3);
  EXPECT_EQ(car.direction, -1);
  // ForwardSpeed is negative when rolling backwards, while Speed has no sign, so only the former
  // shows the direction.
  EXPECT_LT(car.ForwardSpeed(), -10) << "the brake drives it backwards";
  EXPECT_GT(car.Speed(), 0) << "speed is a magnitude";
  Seconds(4);
  EXPECT_LT(car.Speed(), car.maxReverseSpeedKmh + 1);
  // Gas first stops the reversing car, then drives it forward again.
  input.InjectKey(KeyCode::S, false);
  input.InjectKey(KeyCode::W, true);
  // Five seconds cover both phases: braking from reverse to a stop, then pulling away forwards.
  Seconds(5);
  EXPECT_EQ(car.direction, 1);
  EXPECT_GT(car.ForwardSpeed(), 10);
}

TEST_F(DrivingTest, WithoutAutomaticReverseTheBrakeOnlyHolds) {
  VehicleSettings::Current().automaticReverse = false;
  CarController& car = Car();
  car.aiControlled = false;
  Steps(5);
  input.InjectKey(KeyCode::S, true);
  Seconds(2);
  EXPECT_EQ(car.direction, 1);
  EXPECT_LT(car.Speed(), 0.1f);
  // Code may still put it in reverse.
  car.direction = -1;
  // S is still held, and with the direction set to -1 the brake input now drives the car
  // backwards.
  Seconds(2);
  EXPECT_LT(car.ForwardSpeed(), -5);
}

TEST_F(DrivingTest, AiControlledInputsAreNotOverwrittenByThePlayersControls) {
  CarController& car = Car();
  car.inputs.gas = 0;
  input.InjectKey(KeyCode::W, true);
  Seconds(1);
  EXPECT_EQ(car.inputs.gas, 0);
  EXPECT_LT(car.Speed(), 0.1f);
  // W has been down all along, so clearing the flag is the only change, and the held key takes
  // effect.
  car.aiControlled = false;
  Seconds(1);
  EXPECT_EQ(car.inputs.gas, 1);
  EXPECT_GT(car.Speed(), 5);
}

TEST_F(DrivingTest, NothingDrivesWithoutControlOrARunningEngine) {
  CarController& parked = Car({0, 0, 0});
  CarController& stalled = Car({10, 0, 0});
  parked.canControl = false;
  stalled.KillEngine();
  for (CarController* car : {&parked, &stalled}) {
    car->inputs.gas = 1;
  }
  Seconds(2);
  EXPECT_LT(parked.Speed(), 0.1f);
  EXPECT_LT(stalled.Speed(), 0.1f);
  EXPECT_EQ(stalled.EngineRpm() < 1, true);
  // A car rolling when control is taken away is held by the parking brake.
  stalled.StartEngine(true);
  Seconds(2);
  ASSERT_GT(stalled.Speed(), 20);
  stalled.canControl = false;
  // The gas remains at 1 here too: losing control overrides the input and stops the car.
  Seconds(4);
  EXPECT_LT(stalled.Speed(), 0.1f);
}

TEST_F(DrivingTest, AHardHitDamagesTheCarAndARepairRestoresIt) {
  engine::SceneObject& wall = world.Create("Wall");
  // The wall is 1 m thick, so its near face is at z = 39.5, which leaves the car that much room to
  // gain speed from the origin.
  wall.transform.SetPosition({0, 1, 40});
  wall.AddComponent<engine::BoxCollider>().SetSize({20, 2, 1});
  CarController& car = Car();
  ASSERT_TRUE(car.repaired);
  Drive(car, 10);  // into the wall at well over 50 km/h
  EXPECT_GT(car.damage, 0.5f);
  EXPECT_LE(car.damage, CarController::MAX_DAMAGE);
  EXPECT_FALSE(car.repaired);
  float damage = car.damage;
  // Gas off, so the car no longer pushes. The damage must then stay exactly equal, since contact
  // without impact adds nothing.
  car.inputs = {};
  Seconds(1);
  EXPECT_EQ(car.damage, damage) << "resting against the wall does no more damage";
  car.repairNow = true;
  car.UpdateDamage();
  EXPECT_EQ(car.damage, 0);
  EXPECT_TRUE(car.repaired);
  // The request is used up by the repair, so damage taken later is not wiped by it.
  EXPECT_FALSE(car.repairNow);
}

TEST_F(DrivingTest, SoftTouchesAndCarsWithoutDamageStayWhole) {
  for (float z : {6.0f, -6.0f}) {
    engine::SceneObject& wall = world.Create("Wall");
    // The loop value only picks the lane: 6 puts a wall at x = 0 and -6 one at x = 10. Both stand
    // at z = 6.
    wall.transform.SetPosition({z > 0 ? 0.0f : 10.0f, 1, 6});
    wall.AddComponent<engine::BoxCollider>().SetSize({4, 2, 1});
  }
  CarController& gentle = Car({0, 0, 0});
  // 36 m before its wall, for a hard hit at full gas. Only useDamage = false can keep this car
  // whole.
  CarController& tough = Car({10, 0, -30});
  tough.useDamage = false;
  gentle.inputs.gas = 0.15f;
  tough.inputs.gas = 1;
  Seconds(6);
  EXPECT_EQ(gentle.damage, 0);
  EXPECT_TRUE(gentle.repaired);
  EXPECT_EQ(tough.damage, 0);
}

TEST_F(DrivingTest, WheelModelsFollowTheirWheels) {
  CarController& car = Car();
  Drive(car, 1);
  car.inputs.steer = 1;
  Steps(10);
  Vector3 position;
  engine::Quaternion rotation;
  // Fills both arguments with the wheel's current pose, which the separate model object must match
  // after the frame.
  car.frontLeftWheel->GetWorldPose(position, rotation);
  const engine::Transform& model = car.frontLeftWheelModel->transform;
  EXPECT_TRUE(Vector3::ApproxEqual(model.Position(), position, 1e-4f));
  // Centre one radius above the ground.
  EXPECT_NEAR(position.y, car.frontLeftWheel->radius, 0.03f);
  EXPECT_GT(car.frontLeftWheel->Rpm(), 100);
}

}  // namespace
}  // namespace kits::testing
