// The car camera following a car, orbiting by drags, switching views; lamps lighting up.
#include "kits/vehicle/CarCamera.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "kits/vehicle/CarLamp.h"
#include "tests/kits/vehicle/VehicleTesting.h"

namespace kits::testing {
namespace {

using engine::Vector3;

class CarCameraTest : public VehicleTest {
 protected:
  CarCameraTest() : rig(world.Create("Car Camera").AddComponent<CarCamera>()) {}

  float HorizontalDistance(Vector3 a, Vector3 b) {
    // Both vectors are passed by value, so flattening them to y = 0 leaves the caller's positions
    // alone.
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
  }

  CarCamera& rig;
};

TEST_F(CarCameraTest, ItMakesAPivotWithACameraAndFollowsTheCarFromBehind) {
  engine::Camera* camera = rig.Owner().GetComponentInChildren<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->OwnerTransform(), &rig.Pivot());
  CarController& car = Car({}, 90);  // facing +X
  rig.SetPlayerCar(&car);
  // A single step is enough because the camera jumps to a newly set car; easing in from its old
  // place would take longer.
  Steps(1);
  Vector3 eye = rig.Pivot().Position();
  Vector3 at = car.OwnerTransform().Position();
  EXPECT_NEAR(eye.x, at.x - rig.chaseDistance, 0.05f) << "behind, at once";
  EXPECT_NEAR(eye.y, at.y + rig.chaseHeight, 0.05f);
  // Allows about 26 degrees off the heading, since the camera sits above the car and may look down
  // at it.
  EXPECT_GT(Vector3::Dot(rig.Pivot().Forward(), Vector3::Right()), 0.9f);
  // Driving on, it keeps the distance.
  Drive(car, 3);
  EXPECT_NEAR(HorizontalDistance(rig.Pivot().Position(), car.OwnerTransform().Position()),
              rig.chaseDistance, 0.5f);
}

TEST_F(CarCameraTest, ItSwingsAfterATurningCar) {
  CarController& car = Car();
  rig.SetPlayerCar(&car);
  Drive(car, 2);
  car.inputs.steer = 1;
  Seconds(1);
  // Where the camera would be if it turned with the car without delay, 6 behind it along the
  // present heading. The distance from there is the lag, which must show in the turn and fade
  // after three seconds straight.
  Vector3 behind = car.OwnerTransform().Position() - car.OwnerTransform().Forward() * 6;
  float lag = HorizontalDistance(rig.Pivot().Position(), behind);
  EXPECT_GT(lag, 0.2f) << "eases after the heading";
  car.inputs.steer = 0;
  Seconds(3);
  behind = car.OwnerTransform().Position() - car.OwnerTransform().Forward() * 6;
  EXPECT_LT(HorizontalDistance(rig.Pivot().Position(), behind), 0.3f);
}

TEST_F(CarCameraTest, DragsOrbitTheViewWhichReturnsAfterADelay) {
  CarController& car = Car();
  rig.SetPlayerCar(&car);
  Steps(1);
  engine::PointerEventData drag;
  drag.delta = {300, 0};  // 90 degrees to the right
  rig.OnDrag(drag);
  Steps(1);
  EXPECT_NEAR(rig.OrbitAngles().x, 90, 1e-3f);
  Vector3 eye = rig.Pivot().Position();
  // The car faces +Z, so the camera starts on the -Z side, and an orbit of 90 degrees carries it
  // to -X at the same distance.
  EXPECT_NEAR(eye.x, -rig.chaseDistance, 0.1f) << "swung round to the car's left";
  // Pitch is held inside its limits.
  drag.delta = {0, -1000};
  // The angles change within the call, so the limit can be checked without a step. The drag has no
  // x part and leaves the yaw at 90.
  rig.OnDrag(drag);
  EXPECT_FLOAT_EQ(rig.OrbitAngles().y, rig.maxOrbitPitch);
  // Ends 0.2 s before the view starts to return, so the yaw must not have moved. The two seconds
  // after that cover the rest of the delay and the way back to exactly zero.
  Seconds(rig.orbitReturnDelaySeconds - 0.2f);
  EXPECT_NEAR(rig.OrbitAngles().x, 90, 1e-3f);
  Seconds(2);
  EXPECT_EQ(rig.OrbitAngles().x, 0);
  EXPECT_EQ(rig.OrbitAngles().y, 0);
}

TEST_F(CarCameraTest, TheViewCounterWrapsToTheChaseView) {
  EXPECT_EQ(rig.View(), CarCameraView::CHASE);
  rig.SwitchView();
  EXPECT_EQ(rig.View(), CarCameraView::FAR_CHASE);
  rig.SwitchView();
  EXPECT_EQ(rig.View(), CarCameraView::CHASE);
  // Leaves the chase view first, so the next check cannot pass merely because nothing changed.
  rig.SwitchView();
  // What entering a car does: counter 10, switch: back to the chase view.
  rig.viewSwitchCount = 10;
  rig.SwitchView();
  EXPECT_EQ(rig.View(), CarCameraView::CHASE);
  EXPECT_EQ(rig.viewSwitchCount, 0);
}

TEST_F(CarCameraTest, LampsDriveTheirLightsByIntensity) {
  CarController& car = Car();
  engine::SceneObject& lamp = world.Create("Head Lamp", &car.OwnerTransform());
  engine::Light& bulb = lamp.AddComponent<engine::Light>();
  bulb.type = engine::LightType::SPOT;
  bulb.intensity = 2;
  engine::SceneObject& glow = world.Create("Glow", &lamp.transform);
  engine::Light& halo = glow.AddComponent<engine::Light>();
  halo.intensity = 0.5f;
  // Added once both lights have their authored intensities, which Lighting scales: at 0.5 the bulb
  // gets 2 * 0.5 = 1 and the halo, on a child object, 0.5 * 0.5 = 0.25.
  CarLamp& carLamp = lamp.AddComponent<CarLamp>();
  EXPECT_EQ(carLamp.Car(), &car);
  carLamp.Lighting(0.5f);
  EXPECT_FLOAT_EQ(bulb.intensity, 1);
  EXPECT_FLOAT_EQ(halo.intensity, 0.25f);
  EXPECT_TRUE(bulb.Enabled());
  carLamp.Lighting(0);
  EXPECT_FALSE(bulb.Enabled());
  EXPECT_FALSE(halo.Enabled());
  // Clamped to 1. The bulb returns to 2 even after being dimmed to nothing, so each call scales
  // the authored value and not the current one.
  carLamp.Lighting(7);
  EXPECT_FLOAT_EQ(carLamp.Intensity(), 1);
  EXPECT_FLOAT_EQ(bulb.intensity, 2) << "never above what was authored";
}

}  // namespace
}  // namespace kits::testing
