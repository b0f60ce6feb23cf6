/*
 * Drives a car seat through entering and leaving and checks who holds control at each stage: the
 * walker, the car, the car camera and the dashboard. Enter hides the walker and marks the seat as
 * taken, then hands the car to the camera and dashboard; Exit undoes this and stands the walker at
 * the get-out point. The tests build the camera rig and dashboard only where they matter, since
 * the seat behaves differently without a camera holder.
 */
#include "game/interaction/EnterExitCar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/SphereCollider.h"
#include "tests/game/interaction/InteractionTesting.h"

namespace game::testing {
namespace {

using engine::Vector3;

class EnterExitCarTest : public InteractionTest {};

float Heading(const engine::Transform& t) {
  return t.EulerAngles().y;
}

TEST_F(EnterExitCarTest, ACarWithoutAGetOutPointGetsOneOnItsLeft) {
  EnterExitCar& seat = SeatCar({10, 0, 0}, 90);
  ASSERT_TRUE(seat.getOutPosition);
  EXPECT_EQ(seat.getOutPosition->Name(), "Get Out Position");
  EXPECT_EQ(seat.getOutPosition->transform.Parent(), &seat.Owner().transform);
  // The offset is in the car's local space, so neither the position at x = 10 nor the 90 degree
  // yaw shows in it.
  EXPECT_EQ(seat.getOutPosition->transform.LocalPosition(), (Vector3{-1.5f, 0, 0}));
  EXPECT_TRUE(seat.opened);
  EXPECT_FALSE(seat.isPlayerIn);
}

TEST_F(EnterExitCarTest, EnteringHandsOverTheControlsAndLeavingTakesThemBack) {
  kits::CarCamera& camera = CameraRig();
  kits::DashboardInput& dashboard = Dashboard();
  EnterExitCar& seat = SeatCar({0, 0, 0}, 90);
  engine::SceneObject& walker = Walker();
  Steps(5);
  kits::CarController& car = *seat.carController;
  EXPECT_FALSE(car.canControl) << "an empty car responds to nothing";

  seat.Enter(&walker);
  EXPECT_FALSE(walker.ActiveSelf());
  EXPECT_TRUE(seat.isPlayerIn);
  EXPECT_FALSE(seat.opened);
  EXPECT_TRUE(camera.Owner().ActiveSelf());
  EXPECT_EQ(camera.playerCar.Get(), &car);
  EXPECT_TRUE(car.canControl);
  EXPECT_TRUE(dashboard.Owner().ActiveSelf());
  EXPECT_EQ(dashboard.Car(), &car);
  // Starting takes time, so right after Enter either state is accepted; two seconds later the
  // engine has to be running.
  EXPECT_TRUE(car.EngineStarting() || car.EngineRunning());
  Seconds(2);
  EXPECT_TRUE(car.EngineRunning());
  EXPECT_TRUE(car.canControl);

  seat.Exit();
  EXPECT_TRUE(walker.ActiveSelf());
  EXPECT_TRUE(seat.opened);
  EXPECT_FALSE(seat.isPlayerIn);
  EXPECT_FALSE(camera.Owner().ActiveSelf());
  EXPECT_FALSE(car.canControl);
  EXPECT_FALSE(car.EngineRunning());
  EXPECT_FALSE(dashboard.Owner().ActiveSelf());
  EXPECT_LT(
      Vector3::Distance(walker.transform.Position(), seat.getOutPosition->transform.Position()),
      1e-4f);
  // The walker was created unturned, so a heading of 90 can only have come from the car's yaw
  // through the get-out point.
  EXPECT_NEAR(Heading(walker.transform), 90, 1e-3);
}

TEST_F(EnterExitCarTest, AnOccupiedCarRefusesAndAFreeCarHasNobodyToLetOut) {
  CameraRig();
  EnterExitCar& seat = SeatCar();
  engine::SceneObject& first = Walker({0, 0, -10});
  engine::SceneObject& second = Walker({5, 0, -10});
  // Leaving an empty car must change nothing: the seat stays open and no walker is touched.
  seat.Exit();
  EXPECT_TRUE(seat.opened);
  EXPECT_TRUE(first.ActiveSelf());
  seat.Enter(&first);
  // The seat is already taken, so this call must neither hide the second walker nor replace the
  // stored player.
  seat.Enter(&second);
  EXPECT_TRUE(second.ActiveSelf());
  EXPECT_EQ(seat.player.Get(), &first);
}

TEST_F(EnterExitCarTest, LeavingACarOnASlopePutsTheWalkerUpright) {
  CameraRig();
  EnterExitCar& seat = SeatCar();
  engine::SceneObject& walker = Walker();
  seat.Enter(&walker);
  // The car is tilted after the walker got in, so the get-out point, being its child, carries a
  // pitch of 12 and a roll of 8 at Exit. Only the yaw may pass to the walker.
  seat.Owner().transform.SetEulerAngles({12, 70, 8});
  seat.Exit();
  Vector3 euler = walker.transform.EulerAngles();
  EXPECT_NEAR(std::fmod(euler.x + 360, 360), 0, 1e-3);
  EXPECT_NEAR(std::fmod(euler.z + 360, 360), 0, 1e-3);
  EXPECT_NEAR(euler.y, seat.getOutPosition->transform.EulerAngles().y, 1e-3);
  // Tests uprightness again without Euler angles, which can describe one rotation in several ways.
  EXPECT_LT(Vector3::Angle(walker.transform.Up(), Vector3::Up()), 1e-3f);
}

TEST_F(EnterExitCarTest, WithoutACameraHolderEnteringHidesTheWalkerButGivesNoControl) {
  EnterExitCar& seat = SeatCar();
  engine::SceneObject& walker = Walker();
  Steps(2);
  seat.Enter(&walker);
  // No camera rig was created, so the seat has no holder to hand the view to. The extra steps show
  // that control is not given later either.
  Steps(5);
  EXPECT_FALSE(walker.ActiveSelf());
  EXPECT_TRUE(seat.isPlayerIn);
  EXPECT_FALSE(seat.opened);
  EXPECT_FALSE(seat.carController->canControl);
}

TEST_F(EnterExitCarTest, ACarCreatedAfterAnExitStillFindsTheDashboardAndCamera) {
  kits::CarCamera& camera = CameraRig();
  kits::DashboardInput& dashboard = Dashboard();
  engine::SceneObject& walker = Walker();
  EnterExitCar& first = SeatCar({0, 0, 0});
  first.Enter(&walker);
  first.Exit();
  ASSERT_FALSE(dashboard.Owner().ActiveSelf());
  ASSERT_FALSE(camera.Owner().ActiveSelf());

  // A delivery: the car is created while the dashboard and camera are switched off.
  EnterExitCar& delivered = SeatCar({10, 0, 0});
  // The dashboard is inactive at this moment, so a search limited to active objects would leave
  // this reference empty and the car without its instruments.
  EXPECT_EQ(delivered.dashboard.Get(), &dashboard);
  delivered.Enter(&walker);
  EXPECT_TRUE(dashboard.Owner().ActiveSelf());
  EXPECT_EQ(dashboard.Car(), delivered.carController.Get());
  EXPECT_EQ(camera.playerCar.Get(), delivered.carController.Get());
  EXPECT_TRUE(delivered.carController->canControl);
}

TEST_F(EnterExitCarTest, ACollidersStateBeforeEnteringIsKeptOnLeaving) {
  CameraRig();
  EnterExitCar& seat = SeatCar();
  engine::SceneObject& walker = Walker();
  auto& spare = walker.AddComponent<engine::SphereCollider>();
  // Exit has to restore what Enter found. Switching on all of the walker's colliders would wrongly
  // enable this one, while leaving them all off would fail the capsule check at the end.
  spare.SetEnabled(false);
  seat.Enter(&walker);
  seat.Exit();
  EXPECT_FALSE(spare.Enabled());
  EXPECT_TRUE(walker.GetComponent<engine::CapsuleCollider>()->Enabled());
}

TEST_F(EnterExitCarTest, TheKitSettingCanKeepTheEngineRunning) {
  CameraRig();
  kits::VehicleSettings::Current().keepEnginesRunning = true;
  EnterExitCar& seat = SeatCar();
  engine::SceneObject& walker = Walker();
  seat.Enter(&walker);
  // Gives the engine time to finish starting, so that Exit meets a running engine.
  Seconds(2);
  seat.Exit();
  EXPECT_TRUE(seat.carController->EngineRunning());
  // Keeping the engine on does not keep the controls: Exit still takes those away.
  EXPECT_FALSE(seat.carController->canControl);
}

TEST_F(EnterExitCarTest, TheWalkerStandsAndWalksAtTheGetOutPointAfterLeaving) {
  CameraRig();
  EnterExitCar& seat = SeatCar({0, 0, 0}, 0);
  engine::SceneObject& walker = Walker();
  Steps(10);
  seat.Enter(&walker);
  Steps(10);
  seat.Exit();
  auto& motor = *walker.GetComponent<kits::CharacterMotor>();
  motor.Move({0, 0, 1});
  Seconds(1);
  // The car has yaw 0, so the walker comes out facing world +z and ahead is +z. The single Move
  // call above is held over the whole second, which has to carry the walker more than 2 units.
  EXPECT_GT(walker.transform.Position().z, seat.getOutPosition->transform.Position().z + 2);
  EXPECT_TRUE(motor.IsGrounded());
}

}  // namespace
}  // namespace game::testing
