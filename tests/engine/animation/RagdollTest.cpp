// Ragdolls on a humanoid standing on a floor (built by HumanoidBuilder, or authored by hand
// with extra neck, hand and foot bones): following the animation while the animator is on,
// falling to the floor held by the joints once it is off, and getting up.
#include "engine/animation/Ragdoll.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidBuilder.h"
#include "engine/animation/HumanoidControllers.h"
#include "engine/animation/RagdollBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {
namespace {

// Limbs named after the bones, with bones the rig does not know in between and below.
HumanoidRig& HandMadeRig(HeadlessWorld& world, SceneObject& root) {
  // Positions are relative to the parent, so heights add up along the chain. The head ends at 0.95
  // + 0.1 + 0.24 + 0.26 + 0.08 = 1.63 and the feet at 0.95 - 0.05 - 0.42 - 0.4 = 0.08, just above
  // the floor.
  auto part = [&](const char* name, SceneObject& parent, Vector3 at) -> SceneObject& {
    SceneObject& o = world.Create(name, &parent.transform);
    o.transform.SetLocalPosition(at);
    return o;
  };
  SceneObject& hips = part("Hips", root, {0, 0.95f, 0});
  SceneObject& chest = part("Chest", part("Spine", hips, {0, 0.1f, 0}), {0, 0.24f, 0});
  part("Head", part("Neck", chest, {0, 0.26f, 0}), {0, 0.08f, 0});
  // The sign of x picks the side and mirrors the sideways offsets: -1 puts the left upper arm at
  // -0.26, 1 the right one at 0.26.
  for (float x : {-1.0f, 1.0f}) {
    std::string side = x < 0 ? "Left" : "Right";
    SceneObject& upperArm = part((side + "UpperArm").c_str(), chest, {x * 0.26f, 0.22f, 0});
    SceneObject& lowerArm = part((side + "LowerArm").c_str(), upperArm, {0, -0.3f, 0});
    part((side + "Hand").c_str(), lowerArm, {0, -0.26f, 0});
    SceneObject& upperLeg = part((side + "UpperLeg").c_str(), hips, {x * 0.1f, -0.05f, 0});
    SceneObject& lowerLeg = part((side + "LowerLeg").c_str(), upperLeg, {0, -0.42f, 0});
    part((side + "Foot").c_str(), lowerLeg, {0, -0.4f, 0});
  }
  // The rig is added once the whole tree of limbs hangs under the root.
  return root.AddComponent<HumanoidRig>();
}

// Runs each test on two skeletons: false takes the one from HumanoidBuilder, true the hand-made
// one. The fixture's person stands at the origin with an animator that is on, so the tests start
// from an animated ragdoll.
class RagdollTest : public ::testing::TestWithParam<bool> {
 protected:
  RagdollTest() {
    SceneObject& floor = world.Create("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0; the height limits in the
    // tests count from there.
    floor.transform.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    person = &world.Create("Person");
    HumanoidRig& rig =
        GetParam() ? HandMadeRig(world, *person) : HumanoidBuilder::BuildSkeleton(*person);
    // Here the animator exists before the ragdoll is built;
    // RagdollAddedBeforeTheAnimatorDoesNotGetUpAtSpawn covers the other order.
    animator = &person->AddComponent<Animator>();
    animator->SetController(HumanoidControllers::Locomotion());
    ragdoll = &RagdollBuilder::Build(rig);
    hips = rig.Bone(HumanBone::HIPS);
    head = rig.Bone(HumanBone::HEAD);
  }
  // One physics step per frame.
  void Steps(int n) { world.Step(n, TimeState::FIXED_STEP_SECONDS); }
  // Largest gap between the two ends of any joint.
  float WorstJointGap() const {
    float worst = 0;
    for (ConfigurableJoint* j : person->GetComponentsInChildren<ConfigurableJoint>()) {
      // Each anchor is local to its own body, so both are taken to world space before they are
      // compared. They coincide in a joint that holds, and the distance is how far it has been
      // pulled apart. A joint without a connected body cannot be measured here.
      Vector3 own = j->OwnerTransform().TransformPoint(j->Anchor());
      Vector3 other = j->ConnectedBody()->OwnerTransform().TransformPoint(j->ConnectedAnchor());
      worst = std::max(worst, Vector3::Distance(own, other));
    }
    return worst;
  }

  // The world holds the scene objects; the pointers below refer into it and are filled in by the
  // constructor.
  HeadlessWorld world;
  SceneObject* person = nullptr;
  Animator* animator = nullptr;
  Ragdoll* ragdoll = nullptr;
  Transform* hips = nullptr;
  Transform* head = nullptr;
};

TEST_P(RagdollTest, PartsOnEveryBoneButTheSpine) {
  std::vector<RigidBody*> bodies = ragdoll->Bodies();
  // Hips, chest and head, plus upper and lower arms and legs on both sides: 3 + 8 = 11. The
  // hand-made rig's neck, hands and feet must not raise the count.
  EXPECT_EQ(bodies.size(), 11u);
  EXPECT_EQ(ragdoll->RootBone(), hips);
  // One joint fewer than bodies, because the hips are the root of the tree and hang from nothing,
  // as the last check confirms.
  EXPECT_EQ(person->GetComponentsInChildren<ConfigurableJoint>().size(), 10u);
  float mass = 0;
  for (RigidBody* b : bodies) {
    mass += b->Mass();
  }
  EXPECT_NEAR(mass, 70, 1e-3f);
  EXPECT_EQ(hips->Owner().GetComponent<ConfigurableJoint>(), nullptr);
}

TEST_P(RagdollTest, FollowsTheAnimationWhileTheAnimatorIsOn) {
  animator->SetFloat("speed", 1);
  Steps(60);
  EXPECT_FALSE(ragdoll->IsLimp());
  for (RigidBody* b : ragdoll->Bodies()) {
    EXPECT_TRUE(b->IsKinematic());
  }
  // Gravity does not take it: the walk holds the hips up and swings the legs.
  EXPECT_NEAR(hips->Position().y, 0.95f, 0.05f);
  EXPECT_GT(head->Position().y, 1.45f);
}

// Far out in the city, float rounding of world poses is far above any tolerance: the bones'
// shapes stay as built while they follow a walk there.
TEST_P(RagdollTest, AWalkFarFromTheOriginRebuildsNoBodyOrJoint) {
  // Near 3000 neighbouring floats are about 0.00024 apart, so a shape worked out anew from world
  // poses would differ slightly from step to step.
  person->transform.SetPosition({3000, 0, -2500});
  animator->SetFloat("speed", 1);
  // The first steps may still build bodies and joints, so the counters are read after them.
  Steps(5);
  const physics_internal::BulletWorld& bullet = physics_internal::BulletWorld::Current();
  int64_t bodies = bullet.BodyRebuilds();
  int64_t joints = bullet.JointRebuilds();
  for (int i = 0; i < 30; ++i) {
    // Moves the root a little before each step, 0.9 along x over the 30 steps, so the bones' world
    // poses keep changing while the counters must stand still.
    person->transform.SetPosition(person->transform.Position() + Vector3{0.03f, 0, 0.02f});
    Steps(1);
  }
  EXPECT_EQ(bullet.BodyRebuilds(), bodies);
  EXPECT_EQ(bullet.JointRebuilds(), joints);
  EXPECT_FALSE(ragdoll->IsLimp());
  EXPECT_NEAR(hips->Position().y, 0.95f, 0.05f);
}

TEST_P(RagdollTest, FallsToTheFloorWhenSwitchedOffAndStaysJoined) {
  animator->SetFloat("speed", 1);
  Steps(30);
  // Measured while the animation places the bones, as a baseline that shows the joints fit before
  // the fall.
  const float joinedGap = WorstJointGap();
  EXPECT_LT(joinedGap, 0.01f);
  animator->SetEnabled(false);
  // One step is enough for the ragdoll to notice that the animator is off and hand its bodies to
  // the physics.
  Steps(1);
  EXPECT_TRUE(ragdoll->IsLimp());
  for (RigidBody* b : ragdoll->Bodies()) {
    EXPECT_FALSE(b->IsKinematic());
  }
  Steps(150);  // three seconds
  EXPECT_LT(hips->Position().y, 0.4f);
  EXPECT_LT(head->Position().y, 0.45f);
  for (RigidBody* b : ragdoll->Bodies()) {
    // The floor's top is at 0, so a part may sink in by 5 cm at most; falling through would fail
    // here.
    EXPECT_GT(b->OwnerTransform().Position().y, -0.05f) << b->Owner().Name();
    EXPECT_LT(b->Velocity().Length(), 0.5f) << b->Owner().Name();
  }
  // Looser than the 1 cm asked for under animation, because the solver now holds the joints and
  // lets them give a little.
  EXPECT_LT(WorstJointGap(), 0.05f);
  // The root stays where the person stood.
  EXPECT_TRUE(Vector3::ApproxEqual(person->transform.Position(), Vector3::Zero()));
}

TEST_P(RagdollTest, GetsUpWhenTheAnimatorComesBack) {
  Steps(5);
  animator->SetEnabled(false);
  Steps(100);
  // Makes sure the person is really down, or getting up would prove nothing.
  ASSERT_LT(hips->Position().y, 0.4f);
  animator->SetEnabled(true);
  Steps(2);
  EXPECT_FALSE(ragdoll->IsLimp());
  // The bodies are kinematic again from the start of the get-up clip, so the animation and not the
  // physics raises the person.
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "GetUp");
  for (RigidBody* b : ragdoll->Bodies()) {
    EXPECT_TRUE(b->IsKinematic());
  }
  Steps(150);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Locomotion");
  EXPECT_NEAR(hips->Position().y, 0.95f, 0.03f);
  // The root did not move during the fall, so the hips must come back above it at x = 0, wherever
  // they had landed.
  EXPECT_NEAR(hips->Position().x, 0, 0.01f);
  EXPECT_LT(WorstJointGap(), 0.01f);
}

TEST_P(RagdollTest, RagdollAddedBeforeTheAnimatorDoesNotGetUpAtSpawn) {
  SceneObject& other = world.Create("Other");
  // Kept inactive while it is put together, so the ragdoll and the animator come alive together
  // although the ragdoll was added first.
  other.SetActive(false);
  other.transform.SetPosition({3, 0, 0});
  RagdollBuilder::Build(HumanoidBuilder::BuildSkeleton(other));
  other.AddComponent<Animator>().SetController(HumanoidControllers::Locomotion());
  other.SetActive(true);
  Steps(3);
  EXPECT_FALSE(other.GetComponent<Ragdoll>()->IsLimp());
  // A ragdoll that took the animator's late arrival for a return would have put it in GetUp.
  EXPECT_EQ(other.GetComponent<Animator>()->GetCurrentStateInfo().name, "Locomotion");
  EXPECT_NEAR(other.transform.Find("Hips")->Position().y, 0.95f, 0.02f);
}

TEST_P(RagdollTest, WithoutAnAnimatorItHangsLimp) {
  SceneObject& other = world.Create("Other");
  other.transform.SetPosition({3, 0, 0});
  // With no animator to follow, the body must fall from the start without being switched off.
  RagdollBuilder::Build(HumanoidBuilder::BuildSkeleton(other));
  Steps(100);
  EXPECT_TRUE(other.GetComponent<Ragdoll>()->IsLimp());
  EXPECT_LT(other.transform.Find("Hips")->Position().y, 0.4f);
}

TEST_P(RagdollTest, ClonedPersonFallsOnItsOwn) {
  Steps(2);
  SceneObject& copy = Instantiate(*person, Vector3{2, 0, 0}, Quaternion::Identity());
  Steps(5);
  // Only the copy's animator goes off; the original must stay up, which shows that the two share
  // no ragdoll state.
  copy.GetComponent<Animator>()->SetEnabled(false);
  Steps(120);
  EXPECT_TRUE(copy.GetComponent<Ragdoll>()->IsLimp());
  EXPECT_FALSE(ragdoll->IsLimp());
  EXPECT_NEAR(hips->Position().y, 0.95f, 0.05f);
  Transform* copyHips = copy.GetComponent<Ragdoll>()->RootBone();
  ASSERT_NE(copyHips, nullptr);
  // The copy's ragdoll must refer to the copy's own bones; a reference kept from the original
  // would point outside this tree.
  EXPECT_TRUE(copyHips->IsChildOf(copy.transform));
  EXPECT_LT(copyHips->Position().y, 0.4f);
}

// The last argument names the variants, so a failure reads as Rigs/RagdollTest.<test>/Built or
// /HandMade.
INSTANTIATE_TEST_SUITE_P(Rigs, RagdollTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HandMade" : "Built"; });

}  // namespace
}  // namespace engine::testing
