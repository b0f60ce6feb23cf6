// A pedestrian: its navigation agent walks it from walking point to walking point chosen at
// random ahead of it, slower on off-mesh links, with the animator's "speed" following the walk.
// A collision above IMPULSE_TO_KNOCK_OUT, or a weapon hit, knocks it down (the death clip, or
// the ragdoll falling limp): it lies for a time that grows with the impulse and then gets up
// where the body lies, once no car stands over it. A collision knock-down is reported on the
// bus as onCivilianDead.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/ownership/Hittable.h"

namespace game {

class Civilian final : public engine::Component, public Hittable {
 public:
  CITYDRIVE_COMPONENT(Civilian)

  static constexpr float OFF_MESH_LINK_SPEED_MULTIPLIER = 0.5f;
  static constexpr float IMPULSE_TO_DIE = 2000;
  static constexpr float IMPULSE_TO_KNOCK_OUT = 100;
  static constexpr float MAX_KNOCK_OUT_TIME = 30;
  // Destinations are looked at again after this many frame times.
  static constexpr int CHECK_FRAMES = 30;
  // While a car stands over the body it tries to get up again after this long.
  static constexpr float GET_UP_RETRY_SECONDS = 1;
  // How far from the lying body it looks for walkable ground to stand up on.
  static constexpr float GET_UP_SEARCH = 10;

  struct RagdollConfig {
    float rigidbodyDrag = 0.05f;
    // The ragdoll's root; unset: the parent of the humanoid spine, else the pedestrian's root.
    engine::Ref<engine::SceneObject> rootBone;
  };

  Civilian() = default;
  template <class V>
  static void Fields(V&& v) {
    v("updateDestinationDistance", &Civilian::updateDestinationDistance);
    v("nextPointMaxDistance", &Civilian::nextPointMaxDistance);
    v("pointMask", &Civilian::pointMask);
    v("logCollisions", &Civilian::logCollisions);
    v("volume", &Civilian::volume);
    v("dieSounds", &Civilian::dieSounds);
    v("enableRagdoll", &Civilian::enableRagdoll);
    v("ragdoll", &Civilian::ragdoll);
    v("getUpClearanceMask", &Civilian::getUpClearanceMask);
  }
  CITYDRIVE_COPY_BY_FIELDS(Civilian, engine::Component)

  float updateDestinationDistance = 1;
  float nextPointMaxDistance = 50;
  engine::LayerMask pointMask;
  bool logCollisions = false;
  float volume = 0.5f;
  std::vector<std::shared_ptr<engine::AudioClip>> dieSounds;
  bool enableRagdoll = false;
  RagdollConfig ragdoll;
  // What must not stand where the pedestrian gets up (car bodies): getting up inside a car
  // would be pushed out hard and knocked down again by the push.
  engine::LayerMask getUpClearanceMask;

  // The agent's velocity over its speed (halved on an off-mesh link); 0 for a speed at or
  // below zero.
  float Speed() const;
  bool IsKnockedOut() const { return knockedOut_; }
  float AgentDefaultSpeed() const { return agentDefaultSpeed_; }
  // The ragdoll's root as found when created (the pedestrian's root when it has none).
  engine::Transform* RootBone() const;

  // Down now, up again after `resetTime` seconds.
  void Knockout(float resetTime);
  // Down now, with no getting up.
  void Knockout();
  void Hit(Weapon* weapon, engine::SceneObject* hitter) override;
  // A collision of the pedestrian or one of its ragdoll bodies.
  void OnHit(engine::SceneObject* other, engine::Vector3 impulse);
  void ChooseWalkingPoint();
  // Stood up and walking.
  void Reset();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine Walk();
  engine::Routine GetUp(float resetTime);
  engine::Routine Fling(engine::Vector3 velocity);
  void FindRootBone();
  // Where it stands up: the walkable mesh point nearest the lying hips.
  engine::Vector3 GetUpSpot() const;
  bool CarOverBody() const;
  // Moves the root under the lying hips, facing along the body, leaving the bones where they lie.
  void StandAtBody();
  void SetAgentOn(bool on);
  std::vector<engine::RigidBody*> RagdollBodies() const;

  engine::Ref<engine::NavMeshAgent> agent_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Collider> collider_;
  engine::Ref<engine::AudioSource> dieAudio_;
  engine::Ref<engine::SceneObject> rootBone_;
  float agentDefaultSpeed_ = 0;
  bool onLink_ = false;
  bool knockedOut_ = false;
};

}  // namespace game
