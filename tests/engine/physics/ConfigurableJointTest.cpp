// Configurable joints: locked, limited and free motions, anchors, connected bodies, breaking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "tests/engine/physics/PhysicsTesting.h"

namespace engine::testing {
namespace {

// A kinematic hook at the origin and a 1 kg box hanging 2 m below it under gravity.
class ConfigurableJointTest : public PhysicsTest {
 protected:
  void SetUp() override {
    hook = &Object("Hook", {0, 0, 0});
    Sphere(*hook, 0.2f);
    hookBody = &Body(*hook, false, true);
    load = &Object("Load", {0, -2, 0});
    Box(*load, {0.5f, 0.5f, 0.5f});
    loadBody = &Body(*load);
    joint = &load->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(hookBody);
    joint->SetAnchor({0, 2, 0});  // at the hook
  }
  void LockLinear() {
    joint->SetXMotion(JointMotion::LOCKED);
    joint->SetYMotion(JointMotion::LOCKED);
    joint->SetZMotion(JointMotion::LOCKED);
  }

  SceneObject* hook = nullptr;
  RigidBody* hookBody = nullptr;
  SceneObject* load = nullptr;
  RigidBody* loadBody = nullptr;
  ConfigurableJoint* joint = nullptr;
};

TEST_F(ConfigurableJointTest, AllFreeHoldsNothing) {
  Steps(25);
  EXPECT_LT(load->transform.Position().y, -2.5f);
}

TEST_F(ConfigurableJointTest, LockedLinearMotionsKeepTheBodiesTogether) {
  LockLinear();
  Steps(50);
  EXPECT_NEAR(load->transform.Position().y, -2, 0.02f);
  // Angular motions are free: a kick swings it round the hook at a fixed distance.
  loadBody->AddForce({3, 0, 0}, ForceMode::VELOCITY_CHANGE);
  Steps(20);
  Vector3 p = load->transform.Position();
  EXPECT_GT(p.x, 0.3f);
  EXPECT_NEAR(Vector3::Distance(load->transform.TransformPoint({0, 2, 0}), Vector3::Zero()), 0,
              0.05f);
  EXPECT_NEAR(p.Length(), 2, 0.05f);
  // The hook moves (kinematic, by its transform) and the load follows.
  for (int i = 0; i < 50; ++i) {
    hook->transform.SetPosition(hook->transform.Position() + Vector3{0, 0, 0.04f});
    Steps(1);
  }
  EXPECT_NEAR(Vector3::Distance(load->transform.Position(), hook->transform.Position()), 2, 0.1f);
}

TEST_F(ConfigurableJointTest, LinearLimitLetsTheLoadDropThatFarOnly) {
  joint->SetXMotion(JointMotion::LOCKED);
  joint->SetZMotion(JointMotion::LOCKED);
  joint->SetYMotion(JointMotion::LIMITED);
  joint->SetLinearLimit(0.5f);
  joint->SetAngularXMotion(JointMotion::LOCKED);
  joint->SetAngularYMotion(JointMotion::LOCKED);
  joint->SetAngularZMotion(JointMotion::LOCKED);
  Steps(50);
  EXPECT_NEAR(load->transform.Position().y, -2.5f, 0.05f);
  EXPECT_NEAR(load->transform.Position().x, 0, 0.02f);
  EXPECT_NEAR(loadBody->Velocity().y, 0, 0.1f);
}

TEST_F(ConfigurableJointTest, AngularLimitStopsTheSwing) {
  LockLinear();
  joint->SetAngularYMotion(JointMotion::LOCKED);
  joint->SetAngularXMotion(JointMotion::LOCKED);
  joint->SetAngularZMotion(JointMotion::LIMITED);
  joint->SetAngularZLimit(20);
  loadBody->AddForce({3, 0, 0}, ForceMode::VELOCITY_CHANGE);
  float widest = 0;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    Vector3 p = load->transform.Position();
    widest = std::max(widest, Vector3::Angle(p, Vector3::Down()));
  }
  EXPECT_GT(widest, 15);
  EXPECT_LT(widest, 25);
}

TEST_F(ConfigurableJointTest, ConnectedAnchorIsWorkedOutOrTakenAsGiven) {
  LockLinear();
  Steps(1);
  EXPECT_TRUE(Vector3::ApproxEqual(joint->ConnectedAnchor(), Vector3::Zero(), 1e-4f));
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetConnectedAnchor({1, 0, 0});  // in the hook's space
  Steps(100);
  // The load's anchor (2 m above its centre) is pulled to the hook's point 1 m to the side.
  EXPECT_NEAR(Vector3::Distance(load->transform.TransformPoint({0, 2, 0}), {1, 0, 0}), 0, 0.05f);
}

TEST_F(ConfigurableJointTest, ClearingTheConnectedBodyJoinsTheWorld) {
  LockLinear();
  joint->SetConnectedBody(nullptr);
  EXPECT_EQ(joint->ConnectedBody(), nullptr);
  hook->transform.SetPosition({5, 0, 0});  // no longer holds the load
  Steps(50);
  EXPECT_NEAR(load->transform.Position().y, -2, 0.02f);
  EXPECT_NEAR(load->transform.Position().x, 0, 0.02f);
  // With the connected anchor in world space.
  EXPECT_TRUE(Vector3::ApproxEqual(joint->ConnectedAnchor(), Vector3::Zero(), 1e-3f));
}

TEST_F(ConfigurableJointTest, BreakForceReleasesTheLoadAndDestroysTheJoint) {
  LockLinear();
  joint->SetBreakForce(30);  // holds 9.81 N, not a hard yank
  float brokeWith = -1;
  joint->onBreak.AddListener([&](float force) { brokeWith = force; });
  Ref<ConfigurableJoint> ref(joint);
  Steps(20);
  EXPECT_TRUE(ref);
  EXPECT_NEAR(load->transform.Position().y, -2, 0.02f);
  loadBody->AddForce({0, -20, 0}, ForceMode::VELOCITY_CHANGE);
  Steps(2);
  EXPECT_FALSE(ref);
  EXPECT_GE(brokeWith, 30);
  Steps(20);
  EXPECT_LT(load->transform.Position().y, -3);
}

TEST_F(ConfigurableJointTest, DestroyingTheConnectedBodyLeavesTheLoadHeldWhereItIs) {
  LockLinear();
  Steps(10);
  Ref<RigidBody> gone(hookBody);
  Destroy(*hookBody);
  Steps(1);
  ASSERT_FALSE(gone);
  EXPECT_EQ(joint->ConnectedBody(), nullptr);
  hook->transform.SetPosition({5, 0, 0});
  Steps(30);
  EXPECT_NEAR(load->transform.Position().y, -2, 0.02f);
  EXPECT_NEAR(load->transform.Position().x, 0, 0.02f);
}

}  // namespace
}  // namespace engine::testing
