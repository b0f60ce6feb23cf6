/*
 * Turns a rig into a ragdoll: each part in PARTS whose bone exists gets a collider sized by
 * HumanoidMeasures, a rigid body and, if a body is found above it, a joint to the nearest one.
 * Parts are handled from the hips outwards, because ParentBody can only find bodies that are
 * already there. Components already present are reused, and the Ragdoll that switches the bodies
 * is added at the end.
 */
#include "engine/animation/RagdollBuilder.h"

#include <algorithm>
#include <optional>

#include "engine/animation/HumanoidMeasures.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Degrees about the joint's X (right: positive bends the part forward and down from the
// parent's frame), and the symmetric twist (Y) and side (Z) swings.
struct Bend {
  float lowX, highX, y, z;
};

struct Part {
  HumanBone bone;
  // A weight relative to the other parts, not a fraction of 1: Build divides by the sum of the
  // shares in use, which is 0.94 for the full list.
  float massShare;
  Bend bend;
};

// A hanging limb swings forward with negative X; knees bend with positive X, elbows negative.
constexpr Part PARTS[] = {
    {HumanBone::HIPS, 0.16f, {0, 0, 0, 0}},
    {HumanBone::CHEST, 0.26f, {-15, 45, 20, 20}},
    {HumanBone::HEAD, 0.08f, {-30, 40, 40, 20}},
    {HumanBone::LEFT_UPPER_ARM, 0.035f, {-100, 60, 40, 80}},
    {HumanBone::RIGHT_UPPER_ARM, 0.035f, {-100, 60, 40, 80}},
    {HumanBone::LEFT_LOWER_ARM, 0.025f, {-140, 0, 10, 10}},
    {HumanBone::RIGHT_LOWER_ARM, 0.025f, {-140, 0, 10, 10}},
    {HumanBone::LEFT_UPPER_LEG, 0.1f, {-100, 30, 20, 30}},
    {HumanBone::RIGHT_UPPER_LEG, 0.1f, {-100, 30, 20, 30}},
    {HumanBone::LEFT_LOWER_LEG, 0.06f, {0, 140, 5, 5}},
    {HumanBone::RIGHT_LOWER_LEG, 0.06f, {0, 140, 5, 5}},
};

void Capsule(SceneObject& o, float length, float radius) {
  auto& c = *o.GetOrAddComponent<CapsuleCollider>();
  c.SetRadius(radius);
  // The height includes the round ends, so it cannot be less than two radii. The centre sits half
  // the length below the joint, along the hanging limb: length 0.29 with radius 0.05 gives height
  // 0.29 and centre -0.145.
  c.SetHeight(std::max(length, 2 * radius));
  c.SetCenter({0, -length / 2, 0});
}

void Shape(SceneObject& o, HumanBone bone, const HumanoidMeasures& m) {
  switch (bone) {
    case HumanBone::HIPS: {
      auto& box = *o.GetOrAddComponent<BoxCollider>();
      box.SetSize({m.hipsWidth, m.hipsHeight, m.torsoDepth});
      box.SetCenter({0, 0.02f * m.scale, 0});
      return;
    }
    case HumanBone::CHEST: {
      auto& box = *o.GetOrAddComponent<BoxCollider>();
      box.SetSize({m.chestWidth, m.chestHeight, m.torsoDepth});
      // Raised by half its height, so that the box stands on the chest joint and reaches up to the
      // head's.
      box.SetCenter({0, m.chestHeight / 2, 0});
      return;
    }
    case HumanBone::HEAD: {
      auto& sphere = *o.GetOrAddComponent<SphereCollider>();
      sphere.SetRadius(m.headRadius);
      sphere.SetCenter({0, m.headRadius, 0});
      return;
    }
    case HumanBone::LEFT_UPPER_ARM:
    case HumanBone::RIGHT_UPPER_ARM:
      Capsule(o, m.upperArmLength, m.upperArmRadius);
      return;
    case HumanBone::LEFT_LOWER_ARM:
    case HumanBone::RIGHT_LOWER_ARM:
      Capsule(o, m.lowerArmLength, m.lowerArmRadius);
      return;
    case HumanBone::LEFT_UPPER_LEG:
    case HumanBone::RIGHT_UPPER_LEG:
      Capsule(o, m.upperLegLength, m.upperLegRadius);
      return;
    case HumanBone::LEFT_LOWER_LEG:
    case HumanBone::RIGHT_LOWER_LEG:
      Capsule(o, m.lowerLegLength, m.lowerLegRadius);
      return;
    // The spine gets no shape or body of its own; it serves as the anchor of the chest's joint.
    case HumanBone::SPINE:
      return;
  }
}

// The nearest part up the standard hierarchy that the rig has a body for.
RigidBody* ParentBody(const HumanoidRig& rig, HumanBone bone) {
  // Bones that are missing or have no body are skipped, so the chest, whose way up leads over the
  // bodiless spine, is joined to the hips.
  for (auto up = HumanBoneParent(bone); up; up = HumanBoneParent(*up)) {
    if (Transform* t = rig.Bone(*up)) {
      if (RigidBody* body = t->Owner().GetComponent<RigidBody>()) {
        return body;
      }
    }
  }
  return nullptr;
}

}  // namespace

Ragdoll& RagdollBuilder::Build(HumanoidRig& rig, const RagdollSettings& settings) {
  const HumanoidMeasures m = HumanoidMeasures::Of(rig);
  float shares = 0;
  for (const Part& part : PARTS) {
    // Missing bones don't count, so the masses still add up to totalMass: with 70 and a full rig
    // the hips get 70 * 0.16 / 0.94, about 11.9.
    shares += rig.Bone(part.bone) ? part.massShare : 0.0f;
  }
  for (const Part& part : PARTS) {
    Transform* t = rig.Bone(part.bone);
    if (!t) {
      continue;
    }
    SceneObject& o = t->Owner();
    if (settings.layer >= 0) {
      o.SetLayer(settings.layer);
    }
    Shape(o, part.bone, m);
    auto& body = *o.GetOrAddComponent<RigidBody>();
    body.SetMass(settings.totalMass * part.massShare / shares);
    body.SetDrag(settings.drag);
    body.SetAngularDrag(settings.angularDrag);
    // Bodies start out following the animation; Ragdoll makes them dynamic when the animator is
    // off.
    body.SetIsKinematic(true);
    RigidBody* parent = ParentBody(rig, part.bone);
    // The topmost part has nothing above to hold it, so it gets no joint and carries the rest.
    if (!parent) {
      continue;
    }
    auto& joint = *o.GetOrAddComponent<ConfigurableJoint>();
    joint.SetConnectedBody(parent);
    // The chest bends at the spine joint below it.
    Transform* spine = rig.Bone(HumanBone::SPINE);
    joint.SetAnchor(part.bone == HumanBone::CHEST && spine
                        ? t->InverseTransformPoint(spine->Position())
                        : Vector3::Zero());
    joint.SetXMotion(JointMotion::LOCKED);
    joint.SetYMotion(JointMotion::LOCKED);
    joint.SetZMotion(JointMotion::LOCKED);
    joint.SetAngularXMotion(JointMotion::LIMITED);
    joint.SetAngularYMotion(JointMotion::LIMITED);
    joint.SetAngularZMotion(JointMotion::LIMITED);
    joint.SetAngularXLimits(part.bend.lowX, part.bend.highX);
    joint.SetAngularYLimit(part.bend.y);
    joint.SetAngularZLimit(part.bend.z);
  }
  return *rig.Owner().GetOrAddComponent<Ragdoll>();
}

}  // namespace engine
