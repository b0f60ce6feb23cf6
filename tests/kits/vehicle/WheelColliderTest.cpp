// Wheel colliders on their own: on a plain rigid body (a trailer), suspension, ground hits.
#include "kits/vehicle/WheelCollider.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include "tests/kits/vehicle/VehicleTesting.h"

namespace kits::testing {
namespace {

using engine::Vector3;

class WheelColliderTest : public VehicleTest {
 protected:
  // A 600 kg box on four wheels and no car controller, mounts 0.5 m above its origin's ground.
  engine::RigidBody& Trailer(Vector3 position) {
    engine::SceneObject& root = world.Create("Trailer");
    root.transform.SetPosition(position + Vector3{0, MOUNT_HEIGHT, 0});
    auto& body = root.AddComponent<engine::RigidBody>();
    body.SetMass(600);
    body.SetCenterOfMass({0, -0.1f, 0});
    engine::SceneObject& shell = world.Create("Shell", &root.transform);
    shell.AddComponent<engine::BoxCollider>().SetSize({1.6f, 0.5f, 3});
    for (float x : {-0.7f, 0.7f}) {
      for (float z : {-1.0f, 1.0f}) {
        engine::SceneObject& w = world.Create("Wheel", &root.transform);
        w.transform.SetLocalPosition({x, 0, z});
        auto& wheel = w.AddComponent<WheelCollider>();
        wheel.radius = 0.35f;
        wheel.suspensionDistance = 0.3f;
        wheels.push_back(&wheel);
      }
    }
    return body;
  }
  // Fully extended suspension leaves the wheel's lowest point radius + distance below.
  static constexpr float MOUNT_HEIGHT = 0.35f + 0.3f * 0.5f;

  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelColliderTest, APlainBodyRestsOnItsWheelsAtTheTargetPosition) {
  engine::RigidBody& body = Trailer({0, 0.3f, 0});  // dropped from 30 cm
  Seconds(3);
  EXPECT_NEAR(body.OwnerTransform().Position().y, MOUNT_HEIGHT, 0.01f);
  EXPECT_LT(body.Velocity().Length(), 0.01f);
  for (WheelCollider* wheel : wheels) {
    ASSERT_TRUE(wheel->IsGrounded());
    EXPECT_NEAR(wheel->Travel(), 0.5f, 0.03f);
    EXPECT_NEAR(wheel->SprungMass(), 150, 1e-3f);
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_TRUE(Vector3::ApproxEqual(hit.normal, Vector3::Up(), 1e-3f));
    EXPECT_NEAR(hit.force, 150 * 9.81f, 20);
    EXPECT_EQ(hit.collider->Owner().Name(), "Ground");
    // The trailer's own reading of travel: (-y of the contact in the wheel's space - radius)
    // over the suspension distance.
    float localY = wheel->OwnerTransform().InverseTransformPoint(hit.point).y;
    EXPECT_NEAR((-localY - wheel->radius) / wheel->suspensionDistance, wheel->Travel(), 1e-3f);
  }
}

TEST_F(WheelColliderTest, ItRollsWhenPushedAndItsWheelsTakeMotorTorque) {
  engine::RigidBody& body = Trailer({});
  Seconds(1);
  body.SetVelocity({0, 0, 5});
  Seconds(2);
  // Rolling resistance only: most of the speed is kept, and it keeps its line.
  EXPECT_GT(body.Velocity().z, 4);
  EXPECT_NEAR(body.Velocity().x, 0, 0.05f);
  for (WheelCollider* wheel : wheels) {
    EXPECT_NEAR(wheel->Rpm(), body.Velocity().z / wheel->radius * 60 / (2 * 3.14159f), 5);
  }
  // A share of torque on every wheel pulls it along.
  for (WheelCollider* wheel : wheels) {
    wheel->motorTorque = 200;
  }
  float before = body.Velocity().z;
  Seconds(1);
  EXPECT_GT(body.Velocity().z, before + 1);
}

TEST_F(WheelColliderTest, SideSlipIsHeldAndDisabledWheelsDropTheBody) {
  engine::RigidBody& body = Trailer({});
  Seconds(1);
  body.SetVelocity({3, 0, 0});
  Seconds(1);
  EXPECT_LT(std::fabs(body.Velocity().x), 0.1f) << "tyres grip sideways";
  for (WheelCollider* wheel : wheels) {
    wheel->SetEnabled(false);
    EXPECT_FALSE(wheel->IsGrounded());
  }
  Seconds(1);
  // Down on its shell: half the box height above the ground.
  EXPECT_NEAR(body.OwnerTransform().Position().y, 0.25f, 0.05f);
  // Three wheels back on carry a third each.
  for (int i = 0; i < 3; ++i) {
    wheels[static_cast<size_t>(i)]->SetEnabled(true);
  }
  Steps(2);
  EXPECT_NEAR(wheels[0]->SprungMass(), 200, 1e-3f);
}

TEST_F(WheelColliderTest, SuspensionRaysLookPastTheBodysOwnShapes) {
  // A chassis of two boxes around the mounts and a sphere below them: none of them is ground.
  engine::RigidBody& body = Trailer({});
  engine::SceneObject& lower = world.Create("Lower", &body.OwnerTransform());
  lower.transform.SetLocalPosition({0, -0.2f, 0});
  lower.AddComponent<engine::BoxCollider>().SetSize({1.8f, 0.2f, 3});
  engine::SceneObject& ball = world.Create("Ball", &body.OwnerTransform());
  ball.transform.SetLocalPosition({0.7f, -0.36f, 1});
  ball.AddComponent<engine::SphereCollider>().SetRadius(0.04f);
  Seconds(2);
  EXPECT_NEAR(body.OwnerTransform().Position().y, MOUNT_HEIGHT, 0.01f);
  for (WheelCollider* wheel : wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Ground");
    EXPECT_NEAR(wheel->Travel(), 0.5f, 0.03f);
  }
  // Raised on its body (a new clearance), a wheel still finds the ground.
  for (WheelCollider* wheel : wheels) {
    wheel->OwnerTransform().SetLocalPosition(wheel->OwnerTransform().LocalPosition() +
                                             Vector3{0, 0.05f, 0});
  }
  Seconds(2);
  EXPECT_NEAR(body.OwnerTransform().Position().y, MOUNT_HEIGHT - 0.05f, 0.01f);
}

// A deep chassis starts the suspension rays low; a body pressed down past full compression (off
// a kerb, into a wall) puts that start under the ground. The wheels must find the ground still
// and lift the body, not leave it sitting on its shell for good.
TEST_F(WheelColliderTest, ABodyPressedPastFullCompressionIsLiftedBackOntoItsWheels) {
  engine::RigidBody& body = Trailer({0, -0.22f, 0});  // mounts 0.28 m over the ground
  engine::SceneObject& lower = world.Create("Lower", &body.OwnerTransform());
  lower.transform.SetLocalPosition({0, -0.2f, 0});
  lower.AddComponent<engine::BoxCollider>().SetSize({1.8f, 0.2f, 3});
  Steps(1);
  for (WheelCollider* wheel : wheels) {
    EXPECT_TRUE(wheel->IsGrounded());
  }
  Seconds(2);
  EXPECT_NEAR(body.OwnerTransform().Position().y, MOUNT_HEIGHT, 0.02f);
}

TEST_F(WheelColliderTest, APoseShowsSteerAndSuspension) {
  Trailer({});
  Seconds(1);
  WheelCollider& wheel = *wheels[0];
  wheel.steerAngle = 30;
  Vector3 position;
  engine::Quaternion rotation;
  wheel.GetWorldPose(position, rotation);
  EXPECT_NEAR(position.y, wheel.radius, 0.01f);
  // Steered 30 degrees toward +X.
  Vector3 heading = rotation * Vector3::Forward();
  EXPECT_NEAR(std::atan2(heading.x, heading.z) * engine::Mathf::RAD2DEG, 30, 1);
}

}  // namespace
}  // namespace kits::testing
