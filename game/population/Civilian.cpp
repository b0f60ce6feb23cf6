/*
 * Takes a pedestrian through walking, lying knocked out and getting up. Reset starts Walk, which
 * keeps choosing destinations on the navigation mesh. A strong enough collision or a weapon hit
 * leads to Knockout, which stops the routines, turns the agent and the capsule off and starts
 * GetUp; GetUp ends in Reset again. knockedOut_ separates the two states: it ends Walk, stills
 * OnLateFrame and keeps further hits from counting. With a ragdoll the limbs move away from the
 * root meanwhile, so StandAtBody brings the root to them before Reset.
 */
#include "game/population/Civilian.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "game/population/CivilianRagdollPart.h"

namespace game {
namespace {

// A wait of zero (game time paused) still yields to the next frame.
engine::RoutineWait FrameTimes(int frames) {
  // Estimated from the current frame's length: 10 frames at 0.02 seconds wait 0.2 seconds, however
  // many frames really pass.
  float seconds = static_cast<float>(frames) * engine::Time::DeltaTime();
  if (seconds <= 0) {
    return engine::WaitFrame{};
  }
  return engine::WaitSeconds{seconds};
}

// Templates whose missing ragdoll root was already logged, so every pooled copy does not.
bool FirstWarning(const std::string& name) {
  static ProcessWide<std::set<std::string>> warned;
  // `second` is true only when the name was new, so the test and the record are one step.
  return warned->insert(name).second;
}

}  // namespace

void Civilian::OnCreated() {
  agent_ = Owner().GetComponent<engine::NavMeshAgent>();
  animator_ = Owner().GetComponentInChildren<engine::Animator>(true);
  collider_ = Owner().GetComponent<engine::Collider>();
  engine::SceneObject& sound = Owner().GetScene().CreateObject("DieSound", &OwnerTransform());
  sound.transform.SetLocalPosition({});
  sound.transform.SetLocalRotation(engine::Quaternion::Identity());
  auto& source = sound.AddComponent<engine::AudioSource>();
  source.volume = volume;
  source.minDistance = 0.5f;
  source.maxDistance = 5;
  source.spatialBlend = 1;
  source.loop = false;
  source.playOnAwake = false;
  dieAudio_ = &source;
  if (engine::NavMeshAgent* a = agent_.Get()) {
    agentDefaultSpeed_ = a->Speed();
    onLink_ = a->IsActiveAndEnabled() && a->IsOnOffMeshLink();
  }
  if (enableRagdoll) {
    FindRootBone();
    for (engine::RigidBody* body : Owner().GetComponentsInChildren<engine::RigidBody>(true)) {
      // The body on the pedestrian's own object belongs to the walking capsule, so it gets neither
      // the ragdoll drag nor a part.
      if (&body->Owner() == &Owner()) {
        continue;
      }
      body->SetDrag(ragdoll.rigidbodyDrag);
      if (body->Owner().GetComponent<CivilianRagdollPart>() == nullptr) {
        body->Owner().AddComponent<CivilianRagdollPart>();
      }
    }
  }
}

// Tries the assigned bone, then the parent of the humanoid spine, then the pedestrian's own
// object. In the last case RootBone is the root transform itself, and GetUpSpot and StandAtBody
// then leave the pedestrian where it is.
void Civilian::FindRootBone() {
  rootBone_ = ragdoll.rootBone;
  if (rootBone_.Get() != nullptr) {
    return;
  }
  const auto* rig = Owner().GetComponentInChildren<engine::HumanoidRig>(true);
  engine::Transform* spine = rig != nullptr ? rig->Bone(engine::HumanBone::SPINE) : nullptr;
  if (spine != nullptr && spine->Parent() != nullptr) {
    rootBone_ = &spine->Parent()->Owner();
    return;
  }
  rootBone_ = &Owner();
  if (FirstWarning(Owner().Name())) {
    engine::Log::Warning(engine::Format(
        "{0} : no ragdoll root bone and no humanoid spine; the root is used", Owner().Name()));
  }
}

engine::Transform* Civilian::RootBone() const {
  engine::SceneObject* root = rootBone_.Get();
  return root != nullptr ? &root->transform : nullptr;
}

std::vector<engine::RigidBody*> Civilian::RagdollBodies() const {
  engine::Transform* root = RootBone();
  if (root == nullptr) {
    return {};
  }
  std::vector<engine::RigidBody*> bodies =
      root->Owner().GetComponentsInChildren<engine::RigidBody>(true);
  // The pedestrian's own body is the walking capsule, never a limb.
  std::erase_if(bodies, [&](engine::RigidBody* b) { return &b->Owner() == &Owner(); });
  return bodies;
}

void Civilian::OnEnabled() {
  Reset();
}

void Civilian::OnDisabled() {
  StopAllRoutines();
}

void Civilian::SetAgentOn(bool on) {
  if (engine::NavMeshAgent* a = agent_.Get()) {
    a->SetEnabled(on);
  }
}

void Civilian::Reset() {
  // Must be cleared before Walk runs, since its loop goes on only while this is false.
  knockedOut_ = false;
  StartRoutine(Walk());
  if (enableRagdoll) {
    for (engine::RigidBody* body : RagdollBodies()) {
      // Speeds left from the last fall are cleared, so they do not carry over into the next one.
      body->SetVelocity(engine::Vector3::Zero());
      body->SetAngularVelocity(engine::Vector3::Zero());
    }
  }
  // The capsule stays on with a ragdoll too: a report-only hit weighs the body it meets, and
  // one limb alone is too light to read as a person being run over.
  if (engine::Collider* c = collider_.Get()) {
    c->SetEnabled(true);
  }
  if (engine::Animator* anim = animator_.Get()) {
    anim->SetEnabled(true);
    anim->SetInteger("stage", 0);
  }
  SetAgentOn(true);
}

float Civilian::Speed() const {
  const engine::NavMeshAgent* a = agent_.Get();
  if (a == nullptr || a->Speed() <= 0) {
    return 0;
  }
  // The share of the agent's set speed: moving at 1.5 with a speed of 3 gives 0.5. On a link
  // OnLateFrame has already multiplied the set speed, so the ratio is multiplied by the same
  // factor to stay relative to the normal speed.
  float speed = a->Velocity().Length() / a->Speed();
  return onLink_ ? speed * OFF_MESH_LINK_SPEED_MULTIPLIER : speed;
}

engine::Routine Civilian::Walk() {
  co_await engine::WaitFrame{};
  while (!knockedOut_) {
    // An agent off the mesh is switched off for the wait and on again after it; whether it is on
    // the mesh is then asked anew before any destination is chosen.
    if (engine::NavMeshAgent* a = agent_.Get(); a != nullptr && !a->IsOnNavMesh()) {
      a->SetEnabled(false);
    }
    co_await FrameTimes(CHECK_FRAMES);
    // Fetched again, because the agent may have been destroyed during the wait.
    engine::NavMeshAgent* a = agent_.Get();
    if (a == nullptr) {
      continue;
    }
    a->SetEnabled(true);
    if (a->IsOnNavMesh() && (a->RemainingDistance() <= updateDestinationDistance || !a->HasPath() ||
                             a->IsStopped() || a->IsPathStale())) {
      ChooseWalkingPoint();
    }
  }
}

void Civilian::ChooseWalkingPoint() {
  engine::NavMeshAgent* a = agent_.Get();
  if (a == nullptr || !a->IsActiveAndEnabled() || !a->IsOnNavMesh()) {
    engine::Log::Error(engine::Format("{0} : Civilian is not in Nav Mesh", Owner().Name()));
    return;
  }
  const engine::Transform& t = OwnerTransform();
  // The centre lies one radius ahead, so the sphere just touches the pedestrian: with
  // nextPointMaxDistance at 10 it reaches 20 forward, and points wholly behind are left out.
  std::vector<engine::Collider*> points = engine::PhysicsWorld::Current().OverlapSphere(
      t.Position() + t.Forward() * nextPointMaxDistance, nextPointMaxDistance, pointMask,
      engine::QueryTriggers::INCLUDE);
  // Without a point in reach the pedestrian is sent to its own place; the path is then at its end,
  // and a later check in Walk searches again.
  engine::Vector3 target = t.Position();
  if (!points.empty()) {
    target = points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))]
                 ->OwnerTransform()
                 .Position();
  }
  a->SetDestination(target);
}

void Civilian::OnLateFrame() {
  if (knockedOut_) {
    return;
  }
  engine::NavMeshAgent* a = agent_.Get();
  if (a != nullptr && a->IsActiveAndEnabled()) {
    if (a->IsOnOffMeshLink()) {
      // Worked out from the stored normal speed, not the current one, so repeating it each frame
      // on the link does not multiply it again and again.
      a->SetSpeed(agentDefaultSpeed_ * OFF_MESH_LINK_SPEED_MULTIPLIER);
      onLink_ = true;
    } else if (onLink_) {
      a->SetSpeed(agentDefaultSpeed_);
      onLink_ = false;
    } else {
      // Away from links the present speed counts as the normal one, so a speed set from outside
      // survives the next link.
      agentDefaultSpeed_ = a->Speed();
    }
  }
  if (engine::Animator* anim = animator_.Get()) {
    anim->SetFloat("speed", Speed());
  }
}

void Civilian::OnCollisionEnter(const engine::Collision& collision) {
  engine::SceneObject* other =
      collision.collider != nullptr ? &collision.collider->Owner() : nullptr;
  OnHit(other, collision.impulse);
}

void Civilian::OnHit(engine::SceneObject* other, engine::Vector3 impulse) {
  // Its own limbs settling against each other are no hit.
  if (other != nullptr && other->transform.IsChildOf(OwnerTransform())) {
    return;
  }
  const float size = impulse.Length();
  if (logCollisions) {
    engine::Log::Info(engine::Format("{0} : Collision with {1} [impulse {2}]", Owner().Name(),
                                     other != nullptr ? other->Name() : std::string(), size));
  }
  if (size <= IMPULSE_TO_KNOCK_OUT || knockedOut_) {
    return;
  }
  // Raised before Knockout, so listeners still find the pedestrian with its agent and capsule as
  // they were.
  GlobalEvents::OnCivilianDead(&Owner(), other);
  // Time down grows with the impulse: half of IMPULSE_TO_DIE gives half of MAX_KNOCK_OUT_TIME, and
  // anything from IMPULSE_TO_DIE up gives all of it.
  Knockout(MAX_KNOCK_OUT_TIME * std::min(1.0f, size / IMPULSE_TO_DIE));
  if (enableRagdoll) {
    // The limbs fly off with the speed the hit gave the whole body.
    if (const engine::RigidBody* own = Owner().GetComponent<engine::RigidBody>()) {
      // Impulse over mass is a change of speed: 350 on a mass of 70 gives 5. It has to start after
      // Knockout, which stops all routines.
      StartRoutine(Fling(impulse / own->Mass()));
    }
  }
}

void Civilian::Hit(Weapon*, engine::SceneObject*) {
  if (!knockedOut_) {
    // There is no impulse to weigh here, so the full time applies.
    Knockout(MAX_KNOCK_OUT_TIME);
  }
}

void Civilian::Knockout() {
  knockedOut_ = true;
  // Ends Walk and also a GetUp or Fling left from an earlier knock-out, which would otherwise
  // stand the pedestrian up too soon.
  StopAllRoutines();
  engine::Animator* anim = animator_.Get();
  if (enableRagdoll && anim != nullptr) {
    // Turning the animator off lets the ragdoll take over the limbs. Without a ragdoll it stays on
    // and shows the stage set below.
    anim->SetEnabled(false);
  }
  if (engine::Collider* c = collider_.Get()) {
    c->SetEnabled(false);
  }
  if (anim != nullptr) {
    anim->SetInteger("stage", -1);
  }
  SetAgentOn(false);
  if (engine::AudioSource* s = dieAudio_.Get(); s != nullptr && !dieSounds.empty()) {
    s->PlayOneShot(dieSounds[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(dieSounds.size())))]);
  }
}

void Civilian::Knockout(float resetTime) {
  Knockout();
  // Started after Knockout(), which would stop it along with the other routines.
  StartRoutine(GetUp(resetTime));
}

engine::Routine Civilian::GetUp(float resetTime) {
  co_await engine::WaitSeconds{resetTime};
  // There is no limit to the retries: the pedestrian stays down as long as something on
  // getUpClearanceMask covers the place.
  while (CarOverBody()) {
    co_await engine::WaitSeconds{GET_UP_RETRY_SECONDS};
  }
  // Comes before Reset, so the agent and the animator are switched on with the root already at the
  // new place.
  StandAtBody();
  Reset();
}

engine::Routine Civilian::Fling(engine::Vector3 velocity) {
  // The ragdoll turns dynamic in the physics step after the animator went off.
  co_await engine::WaitPhysicsStep{};
  for (engine::RigidBody* body : RagdollBodies()) {
    body->AddForce(velocity, engine::ForceMode::VELOCITY_CHANGE);
  }
}

engine::Vector3 Civilian::GetUpSpot() const {
  const engine::Transform& root = OwnerTransform();
  const engine::Transform* hips = RootBone();
  if (!enableRagdoll || hips == nullptr || hips == &root) {
    return root.Position();
  }
  // The place across the ground comes from the hips, the height from the root: hips at (4, 0.9, 7)
  // over a root at height 0.1 give (4, 0.1, 7).
  engine::Vector3 under{hips->Position().x, root.Position().y, hips->Position().z};
  const engine::NavMeshAgent* a = agent_.Get();
  const auto& mesh = engine::NavigationSystem::Current().SharedMesh();
  if (a == nullptr || mesh == nullptr) {
    return under;
  }
  // A body thrown onto the road stands up on the nearest pavement it may walk.
  auto hit = mesh->SamplePosition(under, GET_UP_SEARCH, a->AreaMask());
  // With no walkable point within GET_UP_SEARCH the place under the hips is used as it is.
  return hit ? hit->position : under;
}

bool Civilian::CarOverBody() const {
  // An empty mask turns the check off, so GetUp never waits for clearance.
  if (getUpClearanceMask.bits == 0) {
    return false;
  }
  // Sizes for a collider that is missing or no capsule. The lift of half the height, 0.9 here,
  // stands the shape on the spot; a real capsule brings its own centre offset.
  float radius = 0.3f;
  float height = 1.8f;
  engine::Vector3 lift{0, height / 2, 0};
  if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider_.Get())) {
    radius = capsule->Radius();
    height = capsule->Height();
    lift = capsule->Center();
  }
  return !engine::PhysicsWorld::Current()
              .OverlapCapsule(GetUpSpot() + lift, radius, height, engine::Quaternion::Identity(),
                              getUpClearanceMask, engine::QueryTriggers::IGNORE)
              .empty();
}

void Civilian::StandAtBody() {
  engine::Transform* hips = RootBone();
  engine::Transform& root = OwnerTransform();
  if (!enableRagdoll || hips == nullptr || hips == &root) {
    return;
  }
  struct Pose {
    engine::Transform* bone;
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  // The limbs hang below the root and would be carried along when it moves. Their world poses are
  // noted first and put back afterwards, so the body stays where it lies while the root comes to
  // it.
  std::vector<Pose> lying;
  for (engine::RigidBody* body : RagdollBodies()) {
    engine::Transform& t = body->OwnerTransform();
    lying.push_back({&t, t.Position(), t.Rotation()});
  }
  // Facing along the body: from the hips toward the head, flattened.
  engine::Vector3 along = hips->Rotation() * engine::Vector3::Up();
  along.y = 0;
  // Hips pointing almost straight up or down leave next to nothing once flattened; at a length of
  // 0.1 or less (0.01 squared) the root keeps its rotation.
  engine::Quaternion facing = along.SqrLength() > 0.01f
                                  ? engine::Quaternion::LookRotation(along.Normalized())
                                  : root.Rotation();
  root.SetPositionAndRotation(GetUpSpot(), facing);
  // Parents before children, as the bodies were listed.
  for (const Pose& p : lying) {
    // Placing a bone moves the bones below it, so a child written before its parent would be
    // pushed off its pose again.
    p.bone->SetPositionAndRotation(p.position, p.rotation);
  }
}

}  // namespace game
