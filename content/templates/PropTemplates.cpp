/*
 * Assembles the pedestrian, trailer, mission person, cash machine and gas pump from simple shapes,
 * colliders and game components, and registers a builder for each by name. BuildPedestrianBody is
 * the shared base: the plain pedestrian, the mission person and the civilians all start from it.
 * Object and material names matter as much as the sizes, since bones, the trailer's centre of mass
 * and the person's clothes are looked up by them. Most sizes are chosen so that neighbouring parts
 * meet, so a change to one usually calls for a change to the next.
 */
#include "content/templates/PropTemplates.h"

#include <string>

#include "content/parts/Layers.h"
#include "content/parts/PartBuilder.h"
#include "content/templates/CarTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidClips.h"
#include "engine/animation/HumanoidControllers.h"
#include "engine/audio/ClipSynth.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/AnimationUtil.h"
#include "game/missions/MissionHuman.h"
#include "game/ownership/Trailer.h"
#include "game/ownership/TrailerInteractiveThumb.h"
#include "kits/vehicle/WheelCollider.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector3;

// A limb: a bone object at its joint with a box hanging below it.
SceneObject& Limb(SceneObject& parent, std::string bone, Vector3 joint, Vector3 size,
                  std::string_view material) {
  SceneObject& b = AddPart(parent, std::move(bone), joint);
  // Hung by half its height so that its top is at the joint and the limb swings from there. An
  // upper arm of 0.3 has its box centred at -0.15, and the lower arm's joint follows at -0.3.
  AddBox(b, "Mesh", {0, -size.y / 2, 0}, size, material);
  return b;
}

}  // namespace

// Bones are nested from the hips outwards, so moving one carries everything below it. The heights
// add up to feet on the ground: hips 0.95, leg joint 0.9, knee 0.48, ankle 0.08, and a foot box
// 0.08 high whose sole is at 0. Change a leg length and the hips must move by as much.
void BuildPedestrianBody(SceneObject& root) {
  root.SetLayer(layers::PEDESTRIAN);
  auto& body = root.AddComponent<engine::RigidBody>();
  body.SetMass(75);
  // Kinematic, so the person is moved by code and pushes or gravity do not topple the capsule.
  body.SetIsKinematic(true);
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  // Half the height, which stands the capsule on the ground, from 0 to 1.8.
  capsule.SetCenter({0, 0.9f, 0});

  SceneObject& hips = AddPart(root, "Hips", {0, 0.95f, 0});
  AddBox(hips, "Mesh", {0, 0, 0}, {0.36f, 0.18f, 0.22f}, "Trousers");
  SceneObject& spine = AddPart(hips, "Spine", {0, 0.1f, 0});
  AddBox(spine, "Mesh", {0, 0.12f, 0}, {0.38f, 0.24f, 0.22f}, "Shirt");
  SceneObject& chest = AddPart(spine, "Chest", {0, 0.24f, 0});
  AddBox(chest, "Mesh", {0, 0.12f, 0}, {0.42f, 0.26f, 0.24f}, "Shirt");
  SceneObject& neck = AddPart(chest, "Neck", {0, 0.26f, 0});
  AddBox(neck, "Mesh", {0, 0.04f, 0}, {0.1f, 0.08f, 0.1f}, "Skin");
  SceneObject& head = AddPart(neck, "Head", {0, 0.08f, 0});
  SceneObject& face = AddPart(head, "Mesh", {0, 0.12f, 0});
  face.transform.SetLocalScale({0.22f, 0.25f, 0.24f});
  Draw(face, engine::MeshFactory::Shared(engine::PrimitiveShape::SPHERE), "Skin");
  AddBox(head, "Hair", {0, 0.22f, -0.02f}, {0.23f, 0.08f, 0.24f}, "Hair");
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "Left" : "Right";
    const float x = static_cast<float>(side);
    SceneObject& upperArm =
        Limb(chest, s + "UpperArm", {x * 0.26f, 0.22f, 0}, {0.1f, 0.3f, 0.1f}, "Shirt");
    SceneObject& lowerArm =
        Limb(upperArm, s + "LowerArm", {0, -0.3f, 0}, {0.09f, 0.26f, 0.09f}, "Skin");
    Limb(lowerArm, s + "Hand", {0, -0.26f, 0}, {0.08f, 0.1f, 0.05f}, "Skin");
    SceneObject& upperLeg =
        Limb(hips, s + "UpperLeg", {x * 0.1f, -0.05f, 0}, {0.15f, 0.42f, 0.15f}, "Trousers");
    SceneObject& lowerLeg =
        Limb(upperLeg, s + "LowerLeg", {0, -0.42f, 0}, {0.12f, 0.4f, 0.12f}, "Trousers");
    SceneObject& foot = AddPart(lowerLeg, s + "Foot", {0, -0.4f, 0});
    // Shifted forwards so that the toes point to +Z and show which way the person faces.
    AddBox(foot, "Mesh", {0, -0.04f, 0.06f}, {0.11f, 0.08f, 0.26f}, "Shoes");
  }
  AddContactShadow(root, {0.9f, 0.9f});
}

namespace {

void BuildPedestrian(SceneObject& root) {
  BuildPedestrianBody(root);
}

// The trailer's root is its tow eye, which snaps onto a car's hitch; the deck lies behind it.
// Positions below are measured from the ground under the deck's front (`At`).
Vector3 At(float x, float y, float z) {
  // The ground lies at -TOW_EYE_HEIGHT from the root, so a part given at height 0.75 ends up at
  // 0.3.
  return {x, y - TOW_EYE_HEIGHT, z - TRAILER_DRAWBAR};
}

void TrailerThumb(SceneObject& root) {
  // At hand height over the drawbar, where a walker sees it.
  SceneObject& spot = AddPart(root, "HitchThumb", At(0, 1.0f, 2.1f));
  spot.SetLayer(layers::INTERACTIVE);
  auto& sphere = spot.AddComponent<engine::SphereCollider>();
  // A trigger, so that it can be found without blocking walkers or cars.
  sphere.SetIsTrigger(true);
  sphere.SetRadius(TRAILER_THUMB_RADIUS);
  auto& thumb = spot.AddComponent<game::TrailerInteractiveThumb>();
  thumb.carLayer = engine::LayerMask::Of(layers::PLAYER_CAR);
  thumb.distance = 10;
  thumb.popupTitleTextId = std::string(TRAILER_POPUP_TITLE_TEXT);
  thumb.noCarsNearMessageTextId = std::string(TRAILER_NO_CAR_TEXT);
  thumb.useCustomColor = true;
  thumb.customColor = {0.3f, 0.7f, 1, 1};
}

void BuildTrailer(SceneObject& root) {
  root.SetLayer(layers::TRAILER);
  auto& body = root.AddComponent<engine::RigidBody>();
  body.SetMass(600);
  constexpr float WHEEL_RADIUS = 0.32f;
  SceneObject& deck = AddPart(root, "Body", {});
  auto& box = deck.AddComponent<engine::BoxCollider>();
  // In the coordinates of `At` the box runs from -1.8 to 1.4 along z and from 0.5 to 1.0 in
  // height. The drawbar takes over at 1.4, and the tailgate's outer face is flush with -1.8.
  box.SetCenter(At(0, 0.75f, -0.2f));
  box.SetSize({1.9f, 0.5f, 3.2f});
  AddBox(deck, "Deck", At(0, 0.6f, -0.2f), {1.9f, 0.12f, 3.2f}, "Trailer");
  for (int side : {-1, 1}) {
    AddBox(deck, side < 0 ? "SideL" : "SideR", At(static_cast<float>(side) * 0.92f, 0.85f, -0.2f),
           {0.06f, 0.4f, 3.2f}, "Trailer");
  }
  AddBox(deck, "Tailgate", At(0, 0.85f, -1.77f), {1.9f, 0.4f, 0.06f}, "Trailer");
  AddBox(deck, "Drawbar", At(0, 0.5f, 1.9f), {0.12f, 0.1f, 1.0f}, "Metal")
      .AddComponent<engine::BoxCollider>();
  // Wheel colliders at their mounts, one axle (left, then right); the models show them at rest.
  kits::WheelCollider probe;
  probe.radius = WHEEL_RADIUS;
  // The mount sits above the wheel's centre by the part of the suspension travel used at rest.
  // With a travel of 0.2 and a target of 0.5 it would be 0.32 + 0.1 = 0.42. The travel and target
  // are read from a default collider, so giving the real ones other values would part them from
  // the models, which stand at the plain radius.
  const float mount =
      WHEEL_RADIUS + probe.suspensionDistance * (1.0f - probe.suspensionSpring.targetPosition);
  for (int side : {-1, 1}) {
    const float x = static_cast<float>(side) * 0.95f;
    SceneObject& mountPoint = AddPart(root, side < 0 ? "WheelL" : "WheelR", At(x, mount, -0.4f));
    auto& collider = mountPoint.AddComponent<kits::WheelCollider>();
    collider.radius = WHEEL_RADIUS;
    collider.groundLayers = masks::WHEEL_GROUND;
    SceneObject& wheel =
        AddPart(root, side < 0 ? "WheelL Model" : "WheelR Model", At(x, WHEEL_RADIUS, -0.4f));
    // The quarter turn about Z lays the cylinder on its side, with its axis across the trailer.
    // The rim is 0.01 wider than the tyre, so its faces stay visible.
    AddCylinder(wheel, "Tyre", {}, 2 * WHEEL_RADIUS, 0.22f, "Tyre", {0, 0, 90});
    AddCylinder(wheel, "Rim", {}, 1.2f * WHEEL_RADIUS, 0.23f, "Rim", {0, 0, 90});
  }
  // A stand under the drawbar and blocks at the axle carry the unhitched trailer, whose wheels
  // are off then; both end a few centimetres above the ground, clear of it while towing.
  AddBox(deck, "Stand", At(0, 0.27f, 1.9f), {0.08f, 0.46f, 0.08f}, "Metal")
      .AddComponent<engine::BoxCollider>();
  auto& axle = AddPart(deck, "AxleSupport", {}).AddComponent<engine::BoxCollider>();
  axle.SetCenter(At(0, 0.33f, -0.4f));
  axle.SetSize({2.1f, 0.54f, 0.5f});
  AddPart(root, "Hitch", {});
  // On the deck's upper face: centre 0.6 plus half its thickness of 0.12.
  AddPart(root, "CargoPoint", At(0, 0.66f, -0.2f));
  AddPart(root, "COM", At(0, 0.45f, -0.2f));

  auto& joint = root.AddComponent<engine::ConfigurableJoint>();
  // The root's origin is the tow eye, so a zero anchor makes the trailer turn about the hitch.
  joint.SetAnchor({});
  joint.SetAngularXLimits(-25, 25);
  joint.SetAngularYLimit(80);
  auto& trailer = root.AddComponent<game::Trailer>();
  // The result of Find is used unchecked, so the "COM" part must have been added under this name
  // before.
  trailer.COM = &root.transform.Find("COM")->Owner();
  trailer.connectedAudio = engine::ClipSynth::DoorClose();
  trailer.disconnectedAudio = engine::ClipSynth::DoorOpen();
  TrailerThumb(root);
}

// A scripted mission person: the pedestrian with the stages of game::AnimationUtil (0 idle,
// 2 seated, 3 angry, 5 greeting, -1 down; walking by "speed"), an obstacle while standing and
// three cries.
std::shared_ptr<const engine::AnimatorController> MissionHumanController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    engine::StagedControllerOptions options;
    // Each row ties a stage number to a state name and its clip. The numbers come from
    // game::AnimationUtil, the same constants that name the stages, so a new pose needs a stage
    // there and a row here.
    options.poses = {
        {game::AnimationUtil::STAGE_SIT, "Seated", engine::HumanoidClips::Sit()},
        {game::AnimationUtil::STAGE_ENGRY, "Angry", engine::HumanoidClips::Angry()},
        {game::AnimationUtil::STAGE_HELLO, "Hello", engine::HumanoidClips::WaveHello()}};
    options.downStage = game::AnimationUtil::STAGE_DEAD;
    return engine::HumanoidControllers::Staged(options);
  }();
  return controller;
}

// Unlike the civilian, this person gets no navigation agent, clothes tint or ragdoll here; falling
// down is a stage of the animator.
void BuildMissionHuman(SceneObject& root) {
  BuildPedestrian(root);
  root.AddComponent<engine::Animator>().SetController(MissionHumanController());
  root.AddComponent<engine::NavMeshObstacle>();
  auto& human = root.AddComponent<game::MissionHuman>();
  for (float pitch : {420.0f, 520.0f, 610.0f}) {
    human.die.push_back(engine::ClipSynth::Tone("Cry", pitch, 0.45f, engine::Waveform::SAW, 0.4f));
  }
}

void BuildCashMachine(SceneObject& root) {
  root.SetLayer(layers::PROPS);
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.SetCenter({0, 0.9f, 0});
  box.SetSize({0.8f, 1.8f, 0.6f});
  AddBox(root, "Body", {0, 0.9f, 0}, {0.8f, 1.8f, 0.6f}, "AtmBody");
  // The front is +Z. The body ends at 0.3 and the screen, 0.02 thick, is centred at 0.31, so it
  // rests on the face without sharing its plane and flickering.
  AddBox(root, "Screen", {0, 1.35f, 0.31f}, {0.45f, 0.32f, 0.02f}, "Screen");
  AddBox(root, "Keypad", {0, 1.05f, 0.33f}, {0.3f, 0.2f, 0.06f}, "Metal");
  AddBox(root, "CashSlot", {0, 0.88f, 0.31f}, {0.3f, 0.04f, 0.02f}, "Interior");
  AddPart(root, "TowPoint", {0, 1.0f, -0.3f});
}

void BuildGasPump(SceneObject& root) {
  root.SetLayer(layers::PROPS);
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.SetCenter({0, 0.95f, 0});
  box.SetSize({0.8f, 1.9f, 0.5f});
  AddBox(root, "Body", {0, 0.95f, 0}, {0.8f, 1.9f, 0.5f}, "PumpBody");
  AddBox(root, "Display", {0, 1.5f, 0.26f}, {0.5f, 0.25f, 0.02f}, "Screen");
  AddPart(root, "HoseAnchor", {0.3f, 1.3f, 0.25f});
  SceneObject& holster = AddPart(root, "Holster", {0.3f, 1.05f, 0.3f});
  // The pistol's resting place is the holster's origin, so putting it back means parenting it
  // there with a zero offset.
  SceneObject& pistol = AddPart(holster, "Pistol", {});
  AddBox(pistol, "Grip", {0, -0.05f, 0}, {0.05f, 0.14f, 0.05f}, "PumpHose");
  AddBox(pistol, "Nozzle", {0, 0.03f, 0.1f}, {0.04f, 0.04f, 0.2f}, "Metal");
  // At the far end of the nozzle, which reaches from 0 to 0.2.
  AddPart(pistol, "Tip", {0, 0.03f, 0.2f});
  // At the bottom of the grip. The pump has a part of the same name, so a search by name must
  // start from the pistol to find this end of the hose.
  AddPart(pistol, "HoseAnchor", {0, -0.12f, 0});
}

}  // namespace

void RegisterPropTemplates() {
  engine::TemplateLibrary::Register(std::string(PEDESTRIAN_TEMPLATE), BuildPedestrian);
  engine::TemplateLibrary::Register(std::string(TRAILER_TEMPLATE), BuildTrailer);
  engine::TemplateLibrary::Register(std::string(CASH_MACHINE_TEMPLATE), BuildCashMachine);
  engine::TemplateLibrary::Register(std::string(MISSION_HUMAN_TEMPLATE), BuildMissionHuman);
  engine::TemplateLibrary::Register(std::string(GAS_PUMP_TEMPLATE), BuildGasPump);
}

}  // namespace content
