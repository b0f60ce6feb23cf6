// Humanoid rigs: bones found by their standard names or set by hand, the built skeleton's
// hierarchy and rest pose, bone lookup through the animator, and clones.
#include "engine/animation/HumanoidRig.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidBuilder.h"
#include "engine/scene/Instantiate.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {
namespace {

// The loops in these tests cover only the bones listed here, so a bone added to the enum goes
// untested until it is added to this list too.
constexpr HumanBone ALL_BONES[] = {
    HumanBone::HIPS,
    HumanBone::SPINE,
    HumanBone::CHEST,
    HumanBone::HEAD,
    HumanBone::LEFT_UPPER_ARM,
    HumanBone::LEFT_LOWER_ARM,
    HumanBone::RIGHT_UPPER_ARM,
    HumanBone::RIGHT_LOWER_ARM,
    HumanBone::LEFT_UPPER_LEG,
    HumanBone::LEFT_LOWER_LEG,
    HumanBone::RIGHT_UPPER_LEG,
    HumanBone::RIGHT_LOWER_LEG,
};

// Spelling and letter case must match: "hips" is refused although "Hips" names a bone, and an
// unknown name gives an empty result instead of a default bone.
TEST(HumanBoneTest, NamesRoundTripAndOthersAreNoBone) {
  for (HumanBone bone : ALL_BONES) {
    EXPECT_EQ(HumanBoneFromName(HumanBoneName(bone)), bone);
  }
  EXPECT_EQ(HumanBoneName(HumanBone::LEFT_UPPER_ARM), "LeftUpperArm");
  EXPECT_FALSE(HumanBoneFromName("hips"));
  EXPECT_FALSE(HumanBoneFromName(""));
  EXPECT_FALSE(HumanBoneFromName("Model"));
}

// Two objects are called "Head", one under the chest and one at the top of the scene, so a search
// over the whole scene could return the wrong one.
TEST(HumanoidRigTest, BonesByNameBelowTheRigOrSetByHand) {
  HeadlessWorld world;
  SceneObject& person = world.Create("Person");
  SceneObject& model = world.Create("Model", &person.transform);
  SceneObject& hips = world.Create("Hips", &model.transform);
  SceneObject& spine = world.Create("Spine", &hips.transform);
  SceneObject& chest = world.Create("Chest", &spine.transform);
  SceneObject& head = world.Create("Head", &chest.transform);
  head.SetActive(false);                      // inactive bones count too
  SceneObject& other = world.Create("Head");  // not below the rig
  SceneObject& neck = world.Create("Neck", &chest.transform);
  // Added to a live object: created at once, names resolved then.
  auto& rig = person.AddComponent<HumanoidRig>();
  EXPECT_EQ(rig.Bone(HumanBone::HIPS), &hips.transform);
  EXPECT_EQ(rig.Bone(HumanBone::HEAD), &head.transform);
  EXPECT_EQ(rig.Bone(HumanBone::LEFT_UPPER_ARM), nullptr);
  EXPECT_FALSE(rig.IsComplete());
  // SetBone takes the object while Bone gives back its transform. The neck's name matches no bone,
  // which shows that a bone set by hand needs no standard name.
  rig.SetBone(HumanBone::HEAD, &neck);
  EXPECT_EQ(rig.Bone(HumanBone::HEAD), &neck.transform);
  // The slot is emptied first, so this shows AssignByName filling a gap, not whether it would
  // replace a bone set by hand.
  rig.SetBone(HumanBone::HEAD, nullptr);
  rig.AssignByName();
  EXPECT_EQ(rig.Bone(HumanBone::HEAD), &head.transform);
  EXPECT_NE(rig.Bone(HumanBone::HEAD), &other.transform);

  auto& animator = person.AddComponent<Animator>();
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::SPINE), &spine.transform);
  // The ragdoll root is the spine's parent.
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::SPINE)->Parent(), &hips.transform);
  // Head hangs below the chest and is destroyed with it. The rig is never told to drop either
  // bone, yet once a step has run both lookups must give null, not a pointer to a dead transform.
  world.engine.Destroy(chest);
  world.Step(1);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::CHEST), nullptr);
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::HEAD), nullptr);
}

// A child named "Spine" exists, so a null result shows that the animator looks bones up through
// the rig and does not search by name itself.
TEST(HumanoidRigTest, AnimatorWithoutRigHasNoBones) {
  HeadlessWorld world;
  SceneObject& person = world.Create("Person");
  world.Create("Spine", &person.transform);
  auto& animator = person.AddComponent<Animator>();
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::SPINE), nullptr);
}

TEST(HumanoidBuilderTest, SkeletonStandsInTheRestPose) {
  HeadlessWorld world;
  SceneObject& person = world.Create("Person");
  // Standing away from the origin catches a builder that places bones in world space instead of
  // relative to the person.
  person.transform.SetPosition({10, 2, -4});
  HumanoidRig& rig = HumanoidBuilder::BuildSkeleton(person);
  ASSERT_TRUE(rig.IsComplete());
  for (HumanBone bone : ALL_BONES) {
    Transform& t = *rig.Bone(bone);
    EXPECT_EQ(t.Owner().Name(), HumanBoneName(bone));
    EXPECT_TRUE(Quaternion::ApproxEqual(t.LocalRotation(), Quaternion::Identity()));
    // The hips have no parent bone, so they must hang directly on the person; the other bones must
    // hang on the bone that HumanBoneParent names.
    auto parent = HumanBoneParent(bone);
    EXPECT_EQ(t.Parent(), parent ? rig.Bone(*parent) : &person.transform) << t.Owner().Name();
  }
  // Subtracts the person's own y of 2, which leaves the height above their feet.
  auto height = [&](HumanBone b) { return rig.Bone(b)->Position().y - 2; };
  EXPECT_NEAR(height(HumanBone::HIPS), 0.95f, 0.01f);
  EXPECT_GT(height(HumanBone::HEAD), 1.45f);
  EXPECT_LT(height(HumanBone::LEFT_LOWER_LEG), 0.6f);
  // Left is -X.
  EXPECT_LT(rig.Bone(HumanBone::LEFT_UPPER_ARM)->Position().x, 10);
  EXPECT_GT(rig.Bone(HumanBone::RIGHT_UPPER_LEG)->Position().x, 10);

  // A taller person scales every joint.
  SceneObject& tall = world.Create("Tall");
  HumanoidRig& tallRig = HumanoidBuilder::BuildSkeleton(tall, {2.0f, 1});
  // The hips stand at 0.95 for the default height of 1.75, so a height of 2 puts them at 0.95 * 2
  // / 1.75, about 1.086.
  EXPECT_NEAR(tallRig.Bone(HumanBone::HIPS)->Position().y, 0.95f * 2 / 1.75f, 1e-4f);
}

// The rig stores pointers to bones, so a plain member copy would leave the clone's rig driving the
// original's body. Each pointer must lead below the copy's own root.
TEST(HumanoidBuilderTest, CloneRigPointsAtItsOwnBones) {
  HeadlessWorld world;
  SceneObject& person = world.Create("Person");
  HumanoidBuilder::AddBodyMeshes(HumanoidBuilder::BuildSkeleton(person));
  SceneObject& copy = Instantiate(person);
  auto* rig = copy.GetComponent<HumanoidRig>();
  ASSERT_NE(rig, nullptr);
  for (HumanBone bone : ALL_BONES) {
    ASSERT_NE(rig->Bone(bone), nullptr);
    EXPECT_TRUE(rig->Bone(bone)->IsChildOf(copy.transform)) << HumanBoneName(bone);
  }
  // Meshes hang on children of the bones, never on the bones.
  EXPECT_NE(rig->Bone(HumanBone::HEAD)->Find("HeadMesh"), nullptr);
}

}  // namespace
}  // namespace engine::testing
