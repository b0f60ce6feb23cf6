/*
 * Plays a scripted person whose state shows through two animator values, the integer "stage" and
 * the float "speed". MoveTo starts a routine that polls the navigation agent and ends by
 * announcing the arrival, while Hit and Reset cut that routine short. The handle `walk_` ties them
 * together: it is set while a walk runs and emptied on every way out, so IsWalking follows it.
 */
#include "game/missions/MissionHuman.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace game {

void MissionHuman::OnCreated() {
  isDead_ = false;
}

void MissionHuman::OnStart() {
  Initialize();
}

void MissionHuman::OnDisabled() {
  walk_ = {};
}

// Runs once, from OnStart or from an earlier SetStage, Hit or MoveTo, so the stored origin is the
// pose at first use, before any walk has moved the person.
void MissionHuman::Initialize() {
  if (initialized_) {
    return;
  }
  initialized_ = true;
  animator = Owner().GetComponent<engine::Animator>();
  originRot = OwnerTransform().Rotation();
  originPos = OwnerTransform().Position();
  if (!audio) {
    engine::SceneObject& child = Owner().GetScene().CreateObject("Audio", &OwnerTransform());
    child.transform.SetLocalPosition({});
    child.transform.SetLocalRotation(engine::Quaternion::Identity());
    auto& source = child.AddComponent<engine::AudioSource>();
    source.volume = 1;
    source.minDistance = 0.5f;
    source.maxDistance = 10;
    source.spatialBlend = 1;
    source.loop = false;
    source.playOnAwake = false;
    audio = &source;
  }
}

void MissionHuman::SetStage(int stage) {
  Initialize();
  if (animator) {
    animator->SetInteger("stage", stage);
  }
  isDead_ = stage == DEAD_STAGE;
}

void MissionHuman::Reset() {
  StopWalk();
  // SetStage also runs Initialize, so it has to come before the origin is read; otherwise a person
  // not yet started would be sent to the default pose.
  SetStage(defaultStage);
  OwnerTransform().SetRotation(originRot);
  OwnerTransform().SetPosition(originPos);
}

void MissionHuman::Hit(Weapon*, engine::SceneObject*) {
  Initialize();
  if (!hittable || isDead_) {
    return;
  }
  StopWalk();
  if (animator) {
    animator->SetInteger("stage", DEAD_STAGE);
  }
  // Set before the listeners run, so a second hit raised from inside onDead returns early.
  isDead_ = true;
  onDead.Invoke(*this);
  if (!die.empty() && audio) {
    audio->PlayOneShot(
        die[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(die.size())))]);
  }
}

void MissionHuman::SetAgentOn(bool on) {
  if (agent) {
    agent->SetEnabled(on);
  }
  if (auto* obstacle = Owner().GetComponent<engine::NavMeshObstacle>()) {
    obstacle->SetEnabled(!on);
  }
}

void MissionHuman::StopWalk() {
  if (walk_) {
    StopRoutine(walk_);
    walk_ = {};
    SetAgentOn(false);
    if (animator) {
      animator->SetFloat("speed", 0);
    }
  }
}

void MissionHuman::MoveTo(engine::Vector3 position) {
  if (!walkable) {
    return;
  }
  // The speed is a divisor in UpdateDestination, so zero must not get through. Both refusals come
  // before StopWalk and leave a walk in progress alone.
  if (walkSpeed <= 0) {
    engine::Log::Warning("MissionHuman " + Owner().Name() + ": walk speed " +
                         std::to_string(walkSpeed) + ", not walkable");
    return;
  }
  Initialize();
  StopWalk();
  // Only an agent created here takes its speed from `walkSpeed`; an assigned one keeps its own
  // settings.
  if (!agent) {
    auto& added = Owner().AddComponent<engine::NavMeshAgent>();
    added.SetSpeed(walkSpeed);
    added.SetAcceleration(10);
    added.SetAngularSpeed(100);
    added.SetStoppingDistance(0.1f);
    agent = &added;
  }
  SetAgentOn(true);
  agent->SetDestination(position);
  walk_ = StartRoutine(UpdateDestination());
}

engine::Routine MissionHuman::UpdateDestination() {
  co_await engine::WaitFrame{};
  // A person off the mesh arrives at once, so a passenger never hangs.
  while (agent && agent->IsOnNavMesh() && agent->RemainingDistance() > agent->StoppingDistance()) {
    if (animator) {
      // With `walkSpeed` 3 and a desired velocity of 1.5, "speed" is 0.5, or 0.25 on an off-mesh
      // link.
      float link = agent->IsOnOffMeshLink() ? 0.5f : 1.0f;
      animator->SetFloat("speed", agent->DesiredVelocity().Length() * link / walkSpeed);
    }
    co_await engine::WaitSeconds{0.1f};
  }
  if (animator) {
    animator->SetFloat("speed", 0);
  }
  // Cleared before the event, so a listener may call MoveTo at once: StopWalk then finds nothing
  // to stop, and the new handle is not overwritten.
  walk_ = {};
  SetAgentOn(false);
  onReachDestination.Invoke(*this);
}

}  // namespace game
