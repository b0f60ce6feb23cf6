/*
 * Creates the bone objects from a table of joint offsets, then hangs primitive shapes on them.
 * BuildSkeleton records each bone on the rig as it is made, because later bones look up their
 * parent there. AddBodyMeshes needs that filled rig: it takes its sizes from measures of the rig,
 * not from the proportions, and a bone the rig lacks gets no mesh.
 */
#include "engine/animation/HumanoidBuilder.h"

#include <algorithm>
#include <string>

#include "engine/animation/HumanoidMeasures.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Offsets add up along the chain: the upper leg starts at 0.95 - 0.03 = 0.92 m and the knee lies
// 0.45 m lower, at 0.47 m.
struct BonePlace {
  HumanBone bone;
  Vector3 local;  // for a 1.75 m person of average build, in the parent bone's frame
};

// Parents come before their children.
constexpr BonePlace PLACES[] = {
    {HumanBone::HIPS, {0, 0.95f, 0}},
    {HumanBone::SPINE, {0, 0.1f, 0}},
    {HumanBone::CHEST, {0, 0.2f, 0}},
    {HumanBone::HEAD, {0, 0.27f, 0}},
    {HumanBone::LEFT_UPPER_ARM, {-0.22f, 0.2f, 0}},
    {HumanBone::LEFT_LOWER_ARM, {0, -0.29f, 0}},
    {HumanBone::RIGHT_UPPER_ARM, {0.22f, 0.2f, 0}},
    {HumanBone::RIGHT_LOWER_ARM, {0, -0.29f, 0}},
    {HumanBone::LEFT_UPPER_LEG, {-0.09f, -0.03f, 0}},
    {HumanBone::LEFT_LOWER_LEG, {0, -0.45f, 0}},
    {HumanBone::RIGHT_UPPER_LEG, {0.09f, -0.03f, 0}},
    {HumanBone::RIGHT_LOWER_LEG, {0, -0.45f, 0}},
};

constexpr float AVERAGE_HEIGHT = 1.75f;

// A given material is used as it is; the colour then has no effect.
std::shared_ptr<Material> Pick(const std::shared_ptr<Material>& given, Color color,
                               const char* name) {
  return given ? given : Material::Colored(color, name);
}

// The scale goes on a child object because on the bone it would also stretch the bones below. The
// suffix tells apart two meshes on one bone, such as "LeftLowerLegMesh" and "LeftLowerLegShoe".
void Hang(const HumanoidRig& rig, HumanBone bone, PrimitiveShape shape, Vector3 center,
          Vector3 scale, const std::shared_ptr<Material>& material, const char* suffix = "Mesh") {
  Transform* t = rig.Bone(bone);
  if (!t) {
    return;
  }
  SceneObject& mesh = CreateObject(std::string(HumanBoneName(bone)) + suffix, t);
  mesh.SetLayer(t->Owner().Layer());
  mesh.transform.SetLocalPosition(center);
  mesh.transform.SetLocalScale(scale);
  MeshRenderer::Attach(mesh, MeshFactory::Shared(shape), material);
}

// A unit capsule is 1 across and 2 long.
void Limb(const HumanoidRig& rig, HumanBone bone, float length, float radius,
          const std::shared_ptr<Material>& material) {
  // The joint is at the limb's top, so the centre lies half the length down. Length 0.4 and radius
  // 0.05 give scale {0.1, 0.2, 0.1}. The length counts as at least the diameter, so a short, thick
  // limb is not squashed flat.
  Hang(rig, bone, PrimitiveShape::CAPSULE, {0, -length / 2, 0},
       {2 * radius, std::max(length, 2 * radius) / 2, 2 * radius}, material);
}

}  // namespace

HumanoidRig& HumanoidBuilder::BuildSkeleton(SceneObject& parent,
                                            const HumanoidProportions& proportions) {
  // A height of 2.1 gives 1.2, which puts the hips at 1.14 m.
  const float s = proportions.height / AVERAGE_HEIGHT;
  HumanoidRig& rig = *parent.GetOrAddComponent<HumanoidRig>();
  for (const BonePlace& place : PLACES) {
    auto up = HumanBoneParent(place.bone);
    Transform* under = up ? rig.Bone(*up) : &parent.transform;
    SceneObject& bone = CreateObject(std::string(HumanBoneName(place.bone)), under);
    bone.SetLayer(parent.Layer());
    Vector3 local = place.local * s;
    // Width moves only the joints set off to the side: at 1.5 and average height a shoulder goes
    // from 0.22 to 0.33. Limb lengths stay, as those offsets have no x.
    local.x *= proportions.width;
    bone.transform.SetLocalPosition(local);
    rig.SetBone(place.bone, &bone);
  }
  return rig;
}

void HumanoidBuilder::AddBodyMeshes(const HumanoidRig& rig, const HumanoidLook& look) {
  const HumanoidMeasures m = HumanoidMeasures::Of(rig);
  const float s = m.scale;
  auto skin = Pick(look.skin, look.skinColor, "Skin");
  auto shirt = Pick(look.shirt, look.shirtColor, "Shirt");
  auto trousers = Pick(look.trousers, look.trousersColor, "Trousers");
  auto shoes = Pick(look.shoes, look.shoesColor, "Shoes");

  Hang(rig, HumanBone::HIPS, PrimitiveShape::BOX, {0, 0.02f * s, 0},
       {m.hipsWidth, m.hipsHeight, m.torsoDepth * 0.95f}, trousers);
  // The extra 0.04 lets the box reach 0.02 (times the scale) past each end of the spine, into its
  // neighbours.
  Hang(rig, HumanBone::SPINE, PrimitiveShape::BOX, {0, m.spineLength / 2, 0},
       {m.hipsWidth * 0.95f, m.spineLength + 0.04f * s, m.torsoDepth * 0.9f}, shirt);
  Hang(rig, HumanBone::CHEST, PrimitiveShape::BOX, {0, m.chestHeight / 2, 0},
       {m.chestWidth, m.chestHeight, m.torsoDepth}, shirt);
  Hang(rig, HumanBone::HEAD, PrimitiveShape::SPHERE, {0, m.headRadius, 0},
       Vector3{2, 2.1f, 2} * m.headRadius, skin);
  for (HumanBone arm : {HumanBone::LEFT_UPPER_ARM, HumanBone::RIGHT_UPPER_ARM}) {
    Limb(rig, arm, m.upperArmLength, m.upperArmRadius, shirt);
  }
  for (HumanBone arm : {HumanBone::LEFT_LOWER_ARM, HumanBone::RIGHT_LOWER_ARM}) {
    Limb(rig, arm, m.lowerArmLength, m.lowerArmRadius, skin);
  }
  for (HumanBone leg : {HumanBone::LEFT_UPPER_LEG, HumanBone::RIGHT_UPPER_LEG}) {
    Limb(rig, leg, m.upperLegLength, m.upperLegRadius, trousers);
  }
  for (HumanBone leg : {HumanBone::LEFT_LOWER_LEG, HumanBone::RIGHT_LOWER_LEG}) {
    // The capsule ends 0.06 above the lower leg's end, just inside the shoe, whose 0.07 high box
    // is centred at 0.035 so that its sole meets that end. The shift along +Z puts more of the
    // shoe in front of the leg than behind.
    Limb(rig, leg, m.lowerLegLength - 0.06f * s, m.lowerLegRadius, trousers);
    Hang(rig, leg, PrimitiveShape::BOX, {0, -m.lowerLegLength + 0.035f * s, 0.05f * s},
         Vector3{0.1f, 0.07f, 0.25f} * s, shoes, "Shoe");
  }
}

}  // namespace engine
