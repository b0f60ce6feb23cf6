#include "engine/animation/HumanoidMeasures.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Average hip height above the feet of a 1.75 m person, the yardstick of `scale`.
constexpr float AVERAGE_LEG_LENGTH = 0.92f;

// Between two bones' joints, in world space so that bones in between (a neck) count too.
float Between(const HumanoidRig& rig, HumanBone from, HumanBone to, float fallback) {
  const Transform* a = rig.Bone(from);
  const Transform* b = rig.Bone(to);
  return a && b ? Vector3::Distance(a->Position(), b->Position()) : fallback;
}

// How far a bone sits to the side of another, in that one's frame.
float Sideways(const HumanoidRig& rig, HumanBone of, HumanBone from, float fallback) {
  const Transform* a = rig.Bone(of);
  const Transform* b = rig.Bone(from);
  return a && b ? std::fabs(b->InverseTransformPoint(a->Position()).x) : fallback;
}

}  // namespace

HumanoidMeasures HumanoidMeasures::Of(const HumanoidRig& rig) {
  HumanoidMeasures m;
  m.upperArmLength =
      Between(rig, HumanBone::LEFT_UPPER_ARM, HumanBone::LEFT_LOWER_ARM, m.upperArmLength);
  m.upperLegLength =
      Between(rig, HumanBone::LEFT_UPPER_LEG, HumanBone::LEFT_LOWER_LEG, m.upperLegLength);
  m.lowerArmLength = m.upperArmLength * 1.14f;
  if (const Transform* knee = rig.Bone(HumanBone::LEFT_LOWER_LEG)) {
    float aboveGround = knee->Position().y - rig.OwnerTransform().Position().y;
    m.lowerLegLength = aboveGround > 0.05f ? aboveGround : m.upperLegLength * 1.04f;
  }
  m.scale = (m.upperLegLength + m.lowerLegLength) / AVERAGE_LEG_LENGTH;
  const float s = m.scale;
  m.upperArmRadius *= s;
  m.lowerArmRadius *= s;
  m.upperLegRadius *= s;
  m.lowerLegRadius *= s;
  m.headRadius *= s;
  m.hipsHeight *= s;
  m.torsoDepth *= s;
  const float hip = Sideways(rig, HumanBone::LEFT_UPPER_LEG, HumanBone::HIPS, 0.09f * s);
  m.hipsWidth = 2 * (hip + m.upperLegRadius);
  const float shoulder = Sideways(rig, HumanBone::LEFT_UPPER_ARM, HumanBone::CHEST, 0.22f * s);
  m.chestWidth = 2 * (shoulder - m.upperArmRadius);
  m.spineLength = Between(rig, HumanBone::SPINE, HumanBone::CHEST, m.spineLength * s);
  m.chestHeight = Between(rig, HumanBone::CHEST, HumanBone::HEAD, m.chestHeight * s);
  return m;
}

}  // namespace engine
