#include "engine/animation/HumanoidMeasures.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Average hip height above the feet of a 1.75 m person, the yardstick of `scale`.
constexpr float AVERAGE_LEG_LENGTH = 0.92f;

float LocalDistance(const HumanoidRig& rig, HumanBone bone, float fallback) {
  const Transform* t = rig.Bone(bone);
  return t ? t->LocalPosition().Length() : fallback;
}

}  // namespace

HumanoidMeasures HumanoidMeasures::Of(const HumanoidRig& rig) {
  HumanoidMeasures m;
  m.upperArmLength = LocalDistance(rig, HumanBone::LEFT_LOWER_ARM, m.upperArmLength);
  m.upperLegLength = LocalDistance(rig, HumanBone::LEFT_LOWER_LEG, m.upperLegLength);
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
  if (const Transform* hip = rig.Bone(HumanBone::LEFT_UPPER_LEG)) {
    m.hipsWidth = 2 * (std::fabs(hip->LocalPosition().x) + m.upperLegRadius);
  } else {
    m.hipsWidth *= s;
  }
  if (const Transform* shoulder = rig.Bone(HumanBone::LEFT_UPPER_ARM)) {
    m.chestWidth = 2 * (std::fabs(shoulder->LocalPosition().x) - m.upperArmRadius);
  } else {
    m.chestWidth *= s;
  }
  m.spineLength = LocalDistance(rig, HumanBone::CHEST, m.spineLength * s);
  m.chestHeight = LocalDistance(rig, HumanBone::HEAD, m.chestHeight * s);
  return m;
}

}  // namespace engine
