// The player's controls: keyboard, pad, tilt and the dashboard feeding one car's inputs.
#include "kits/vehicle/DriverControls.h"

#include <gtest/gtest.h>

#include "kits/vehicle/DashboardControl.h"
#include "kits/vehicle/DashboardInput.h"
#include "tests/kits/vehicle/VehicleTesting.h"

namespace kits::testing {
namespace {

using engine::KeyCode;
using engine::PadAxis;

// Feeds simulated devices into one player-driven car and reads the result from car.inputs. Keys,
// pad and tilt are injected into the input system, while dashboard controls get pointer events
// directly and reach the car only after DashboardInput::SetCar. Nothing arrives until a frame
// runs, so each change is followed by Steps, Seconds or world.Step before the check. Injected keys
// and pressed pointers stay down until they are released, which lets later parts of a test build
// on earlier ones.
class DriverControlsTest : public VehicleTest {
 protected:
  // Car() can be called here because the base class, with its world, is already constructed. It
  // returns a car with aiControlled set, and the player's controls leave the inputs of such a car
  // alone, so the flag is cleared.
  DriverControlsTest() : car(Car()) { car.aiControlled = false; }

  DashboardControl& Control(DashboardInput& dashboard, DashboardRole role) {
    // The control is made a child of the dashboard object, which is how the dashboard comes to own
    // it; no other link is set.
    engine::SceneObject& o = world.Create("Control", &dashboard.OwnerTransform());
    auto& control = o.AddComponent<DashboardControl>();
    control.role = role;
    return control;
  }
  // The pointer id stands for one finger: a release must carry the same id as its press.
  static void Press(DashboardControl& control, int pointer, bool down) {
    engine::PointerEventData data;
    data.pointerId = pointer;
    if (down) {
      control.OnPointerDown(data);
    } else {
      control.OnPointerUp(data);
    }
  }

  CarController& car;
};

TEST_F(DriverControlsTest, KeysSwingTheSteeringAtTheButtonSensitivityAndBack) {
  VehicleSettings::Current().uiSteeringSensitivity = 2;  // a full lock in half a second
  input.InjectKey(KeyCode::D, true);
  world.Step(15, 1.0f / 60);  // a quarter second
  // Sensitivity 2 moves the steering by 2 per second, so 0.25 s gives 0.5. One frame is worth 2/60
  // = 0.033, and the tolerance just covers a frame more or less.
  EXPECT_NEAR(car.inputs.steer, 0.5f, 0.04f);
  world.Step(30, 1.0f / 60);
  EXPECT_FLOAT_EQ(car.inputs.steer, 1);
  input.InjectKey(KeyCode::D, false);
  // Back to the centre DriverControls::RETURN_FACTOR times faster.
  world.Step(10, 1.0f / 60);
  // Ten frames are 1/6 s, so the steering has come back by 2 * RETURN_FACTOR / 6 from full lock.
  EXPECT_NEAR(car.inputs.steer, 1 - 2 * DriverControls::RETURN_FACTOR / 6, 0.04f);
  world.Step(30, 1.0f / 60);
  EXPECT_FLOAT_EQ(car.inputs.steer, 0);
}

// The inputs expected one frame after the key goes down. Pedals jump straight to full, unlike the
// steering, which swings.
struct KeyCase {
  KeyCode key;
  float gas, brake, handbrake;
};

class DriverKeysTest : public DriverControlsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DriverKeysTest, EachPedalKey) {
  input.InjectKey(GetParam().key, true);
  Steps(1);
  EXPECT_EQ(car.inputs.gas, GetParam().gas);
  EXPECT_EQ(car.inputs.brake, GetParam().brake);
  EXPECT_EQ(car.inputs.handbrake, GetParam().handbrake);
  input.InjectKey(GetParam().key, false);
  Steps(1);
  EXPECT_EQ(car.inputs.gas + car.inputs.brake + car.inputs.handbrake, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, DriverKeysTest,
                         ::testing::Values(KeyCase{KeyCode::W, 1, 0, 0},
                                           KeyCase{KeyCode::UP_ARROW, 1, 0, 0},
                                           KeyCase{KeyCode::S, 0, 1, 0},
                                           KeyCase{KeyCode::DOWN_ARROW, 0, 1, 0},
                                           KeyCase{KeyCode::SPACE, 0, 0, 1}));

TEST_F(DriverControlsTest, ThePadSteersDirectlyAndItsTriggersArePedals) {
  input.InjectPadConnected(true);
  input.InjectPadAxis(PadAxis::LEFT_X, -0.6f);
  input.InjectPadAxis(PadAxis::TRIGGER_RIGHT, 0.7f);
  Steps(1);
  // The stick's value arrives unchanged after a single frame; it does not swing at the button
  // sensitivity as keys do.
  EXPECT_FLOAT_EQ(car.inputs.steer, -0.6f);
  EXPECT_FLOAT_EQ(car.inputs.gas, 0.7f);
  // Inside the dead zone nothing moves.
  input.InjectPadAxis(PadAxis::LEFT_X, 0.1f);
  input.InjectPadAxis(PadAxis::TRIGGER_RIGHT, 0.1f);
  Steps(1);
  EXPECT_EQ(car.inputs.gas, 0);
}

TEST_F(DriverControlsTest, TiltSteersOnlyWhenTheSettingSaysSo) {
  input.InjectAcceleration({0.25f, -1, 0});
  Steps(1);
  EXPECT_EQ(car.inputs.steer, 0);
  // Settings are read while driving, so the change works on the existing car from the next frame:
  // 0.25 of tilt times sensitivity 2 gives 0.5.
  VehicleSettings::Current().useAccelerometerForSteering = true;
  VehicleSettings::Current().gyroSensitivity = 2;
  Steps(1);
  EXPECT_FLOAT_EQ(car.inputs.steer, 0.5f);
}

TEST_F(DriverControlsTest, TheBoundDashboardDrivesTheCarWithTheKeyboard) {
  DashboardInput& dashboard = world.Create("Dashboard").AddComponent<DashboardInput>();
  DashboardControl& gas = Control(dashboard, DashboardRole::GAS);
  DashboardControl& right = Control(dashboard, DashboardRole::STEER_RIGHT);
  DashboardControl& handbrake = Control(dashboard, DashboardRole::HANDBRAKE);
  Press(gas, 5, true);
  Steps(1);
  EXPECT_EQ(car.inputs.gas, 0) << "not bound yet";
  // The gas control is still held from before the binding, and that hold counts from the next
  // frame without a new press.
  dashboard.SetCar(&car);
  EXPECT_EQ(car.Dashboard(), &dashboard);
  Steps(1);
  EXPECT_EQ(car.inputs.gas, 1);
  // Two fingers on one pedal: it stays held until both let go.
  Press(gas, 6, true);
  // Finger 6 is already down when finger 5 lifts, so the pedal is never free in between.
  Press(gas, 5, false);
  Press(right, 7, true);
  Press(handbrake, 8, true);
  input.InjectKey(KeyCode::W, true);
  // W and the gas pedal would add up to 2 and are capped at 1. The full second is for the
  // steering, which needs time to swing to its lock.
  Seconds(1);
  EXPECT_EQ(car.inputs.gas, 1) << "pedals add up and are capped";
  EXPECT_EQ(car.inputs.handbrake, 1);
  EXPECT_FLOAT_EQ(car.inputs.steer, 1);
  // The keyboard's left and the dashboard's right cancel out.
  input.InjectKey(KeyCode::A, true);
  Seconds(1);
  EXPECT_FLOAT_EQ(car.inputs.steer, 0);
  input.InjectKey(KeyCode::W, false);
  input.InjectKey(KeyCode::A, false);
  Press(gas, 6, false);
  Steps(1);
  EXPECT_EQ(car.inputs.gas, 0);
  // Hidden, it lets go of everything it held.
  dashboard.Owner().SetActive(false);
  // Finger 8 never lifted from the handbrake, so only the hiding can have released it. Showing the
  // dashboard again must not bring that hold back.
  Seconds(1);
  EXPECT_EQ(car.inputs.handbrake, 0);
  dashboard.Owner().SetActive(true);
  Steps(1);
  EXPECT_EQ(car.inputs.handbrake, 0);
}

TEST_F(DriverControlsTest, BindingAnotherCarUnbindsTheFirst) {
  CarController& other = Car({10, 0, 0});
  other.aiControlled = false;
  DashboardInput& dashboard = world.Create("Dashboard").AddComponent<DashboardInput>();
  Press(Control(dashboard, DashboardRole::BRAKE), 1, true);
  dashboard.SetCar(&car);
  // The dashboard serves one car at a time: the second SetCar also clears the first car's
  // Dashboard(), and the held brake then reaches only the new car.
  dashboard.SetCar(&other);
  Steps(1);
  EXPECT_EQ(car.Dashboard(), nullptr);
  EXPECT_EQ(car.inputs.brake, 0);
  EXPECT_EQ(other.inputs.brake, 1);
}

TEST_F(DriverControlsTest, TheSteeringWheelTurnsByDragAndReturns) {
  VehicleSettings::Current().useSteeringWheelForSteering = true;
  DashboardInput& dashboard = world.Create("Dashboard").AddComponent<DashboardInput>();
  DashboardControl& wheel = Control(dashboard, DashboardRole::STEERING_WHEEL);
  dashboard.SetCar(&car);
  engine::PointerEventData data;
  wheel.OnInitializePotentialDrag(data);
  // The handler switches the threshold off, so even the smallest movement turns the wheel.
  EXPECT_FALSE(data.useDragThreshold);
  Press(wheel, 3, true);
  data.pointerId = 3;
  // 75 units to the left give -0.5, so 150 units make a full lock. The two further drags bring the
  // total to 225, which would be -1.5 and is limited to -1.
  data.delta = {-75, 0};
  wheel.OnDrag(data);
  Steps(1);
  EXPECT_FLOAT_EQ(car.inputs.steer, -0.5f);
  wheel.OnDrag(data);
  wheel.OnDrag(data);
  Steps(1);
  EXPECT_FLOAT_EQ(car.inputs.steer, -1) << "a full lock at most";
  Press(wheel, 3, false);
  Seconds(1);
  EXPECT_FLOAT_EQ(car.inputs.steer, 0);
}

}  // namespace
}  // namespace kits::testing
