// Hitching and unhitching a trailer on a plain car body: the events, the joint, the standing
// mass, the roll-back, a hitch that goes away, and the anti-roll bars.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/ownership/Trailer.h"
#include "game/ownership/TrailerConnection.h"
#include "game/ownership/TrailerInteractiveThumb.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::Vector3;

// Builds the same scene for each test: a ground whose top is at y = 0, a kinematic car that stays
// put however the trailer pulls, and a trailer standing loose. The anchor sits 2.5 m behind the
// car's origin, at (0, 0.5, -2.5), and the trailer starts at (6, 0.5, -6), far enough away for the
// snap onto the hitch to show.
class TrailerTest : public ::testing::Test {
 protected:
  TrailerTest() {
    engine::SceneObject& ground = world.Create("Ground");
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetCenter({0, -0.5f, 0});
    box.SetSize({200, 1, 200});
    car = &world.Create("Car");
    car->transform.SetPosition({0, 0.5f, 0});
    car->AddComponent<engine::RigidBody>().SetIsKinematic(true);
    car->AddComponent<engine::BoxCollider>().SetSize({1.8f, 1, 4.4f});
    car->AddComponent<kits::CarController>();
    engine::SceneObject& anchor = world.Create("Hitch", &car->transform);
    anchor.transform.SetLocalPosition({0, 0, -2.5f});
    hitch = &car->AddComponent<TrailerConnection>();
    hitch->anchor = &anchor;
    trailer = &Trailer_("Trailer", {6, 0.5f, -6});
  }
  // The mass is set before the Trailer component is added, because that component takes it as the
  // base of the heavier standing mass: 600 becomes 3000 before the world has made a step.
  Trailer& Trailer_(const std::string& name, Vector3 at) {
    engine::SceneObject& t = world.Create(name);
    t.transform.SetPosition(at);
    t.AddComponent<engine::RigidBody>().SetMass(600);
    auto& box = t.AddComponent<engine::BoxCollider>();
    box.SetCenter({0, 0, -2});
    box.SetSize({1.8f, 0.6f, 3});
    t.AddComponent<engine::ConfigurableJoint>();
    for (float x : {-0.9f, 0.9f}) {
      engine::SceneObject& w = world.Create(x < 0 ? "WheelL" : "WheelR", &t.transform);
      w.transform.SetLocalPosition({x, 0, -2});
      w.AddComponent<kits::WheelCollider>();
    }
    Trailer& trailer = t.AddComponent<Trailer>();
    return trailer;
  }
  float Mass() const { return trailer->Owner().GetComponent<engine::RigidBody>()->Mass(); }

  engine::testing::HeadlessWorld world;
  engine::SceneObject* car = nullptr;
  TrailerConnection* hitch = nullptr;
  Trailer* trailer = nullptr;
};

TEST_F(TrailerTest, HitchingSnapsOntoTheHitchAndUnhitchingRaisesFalseAndMakesItHeavy) {
  EXPECT_FLOAT_EQ(Mass(), 3000) << "five times its mass while it stands";
  std::vector<bool> changes;
  // A second trailer that pushed the first one off would add an extra false here, so the exact
  // list {true, false} also covers the ignored Connect below.
  trailer->onConnectionStateChanged.Add([&](Trailer&, bool c) { changes.push_back(c); });
  hitch->Connect(*trailer);
  EXPECT_TRUE(trailer->IsConnected());
  EXPECT_TRUE(trailer->Enabled());
  EXPECT_FLOAT_EQ(Mass(), 600);
  // No step has run since Connect, so the trailer is placed on the anchor at once and not pulled
  // there by the joint.
  EXPECT_LT(
      Vector3::Distance(trailer->OwnerTransform().Position(), hitch->anchor->transform.Position()),
      0.01f);
  auto* joint = trailer->Owner().GetComponent<engine::ConfigurableJoint>();
  EXPECT_EQ(joint->ConnectedBody(), car->GetComponent<engine::RigidBody>());
  EXPECT_EQ(joint->XMotion(), engine::JointMotion::LOCKED);
  EXPECT_EQ(joint->AngularYMotion(), engine::JointMotion::LIMITED);

  Trailer& second = Trailer_("Second", {-6, 0.5f, -6});
  hitch->Connect(second);
  EXPECT_FALSE(second.IsConnected()) << "a second trailer on an occupied hitch is ignored";

  hitch->Disconnect();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(trailer->Enabled());
  EXPECT_FLOAT_EQ(Mass(), 3000);
  // The joint component outlives the unhitching: its body is cleared and its axes are freed, which
  // leaves it ready for the next Connect.
  EXPECT_EQ(joint->ConnectedBody(), nullptr);
  EXPECT_EQ(joint->ZMotion(), engine::JointMotion::FREE);
}

TEST_F(TrailerTest, ThePlayersUnhitchRollsBackHalfAMetreAMissionsNewParentDoesNot) {
  for (bool rollBack : {true, false}) {
    // The second round starts from wherever the first one left the trailer; Connect snaps it back
    // onto the anchor, and the start position is read after that.
    hitch->Connect(*trailer);
    world.Step(2);
    const Vector3 at = trailer->OwnerTransform().Position();
    const Vector3 back = trailer->OwnerTransform().Forward() * -0.5f;
    engine::SceneObject& parking = world.Create("Parking");
    if (rollBack) {
      hitch->Disconnect();
    } else {
      hitch->Disconnect(&parking.transform);
      EXPECT_EQ(trailer->OwnerTransform().Parent(), &parking.transform);
    }
    world.Step(40);
    const Vector3 moved = trailer->OwnerTransform().Position() - at;
    // A dot product with a vector half a metre long, so it gives half the distance in metres: a
    // roll of 0.5 m reads 0.25, and the limits 0.15 and 0.55 stand for 0.3 m and 1.1 m. Height is
    // left out, so settling on the wheels does not count.
    const float along = moved.x * back.x + moved.z * back.z;
    if (rollBack) {
      EXPECT_GT(along, 0.15f);
      EXPECT_LT(along, 0.55f);
    } else {
      EXPECT_NEAR(along, 0, 0.05f);
    }
  }
}

// A car that goes away (swapped out, switched off) must not take the trailer with it.
TEST_F(TrailerTest, AHitchDisabledOrItsCarSwitchedOffLetsItsTrailerGoToTheSceneRoot) {
  hitch->Connect(*trailer);
  hitch->SetEnabled(false);
  EXPECT_FALSE(trailer->IsConnected());
  EXPECT_EQ(trailer->OwnerTransform().Parent(), nullptr);
  // The hitch must be on again for the second half, where the car object goes inactive while the
  // hitch component's own switch is left alone.
  hitch->SetEnabled(true);
  hitch->Connect(*trailer);
  car->SetActive(false);
  EXPECT_FALSE(trailer->IsConnected());
  EXPECT_EQ(trailer->OwnerTransform().Parent(), nullptr);
  // A trailer still parented to the car would have become inactive along with it.
  EXPECT_TRUE(trailer->Owner().ActiveInHierarchy()) << "it stays in the world";
}

TEST(TrailerAntiRollTest, OneWheelOnTheGroundPushesByItsTravelShortOfFull) {
  // The arguments are the left travel, the right travel and the stiffness: (0.4 - 1) * 50000 =
  // -30000. A travel of 1 is a wheel hanging at full length, and equal travels cancel out to 0.
  EXPECT_FLOAT_EQ(Trailer::AntiRollForce(0.4f, 1, 50000), -0.6f * 50000);
  EXPECT_FLOAT_EQ(Trailer::AntiRollForce(0.5f, 0.5f, 50000), 0);
}

TEST_F(TrailerTest, AWheelWithoutSuspensionTravelNeverPoisonsTheBodies) {
  for (const auto& w : trailer->wheelColliders) {
    w->suspensionDistance = 0;
  }
  hitch->Connect(*trailer);
  world.Step(30);
  const Vector3 p = trailer->OwnerTransform().Position();
  // A single NaN force would spread into the body's velocity and position and stay there, so
  // finite coordinates after 30 steps show that none was applied.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(TrailerTest, TheControlFindsAHitchAroundItselfAndWithoutOneChangesNothing) {
  engine::SceneObject& spot = world.Create("HitchThumb", &trailer->OwnerTransform());
  auto& thumb = spot.AddComponent<TrailerInteractiveThumb>();
  // The control sits at the trailer's origin, (6, 0.5, -6). The anchor is about 6.9 m away and the
  // car's origin about 8.5 m, so a reach of 10 covers both and the layer alone decides the first
  // attempt.
  thumb.distance = 10;
  thumb.carLayer = engine::LayerMask::Nothing();
  // The test never sets the control's trailer; the control finds it among its parents by the time
  // these steps are done.
  world.Step(2);
  EXPECT_EQ(thumb.trailer.Get(), trailer);
  thumb.OnInteract();
  EXPECT_FALSE(trailer->IsConnected()) << "no car on the control's layer";
  thumb.carLayer = engine::LayerMask::Of(0);
  EXPECT_EQ(thumb.FindConnectionNear(), hitch);
  // Filled in by hand, since no step runs between the change of layer and the next OnInteract.
  thumb.connectionNear = thumb.FindConnectionNear();
  thumb.OnInteract();
  EXPECT_TRUE(trailer->IsConnected());
  // The same call unhitches when the trailer is already connected.
  thumb.OnInteract();
  EXPECT_FALSE(trailer->IsConnected());
}

}  // namespace
}  // namespace game
