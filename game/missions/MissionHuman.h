// A scripted person of a mission: animation stages (-1 is dead), a hit that kills when
// `hittable`, and a walk over the navigation mesh that reports its arrival. A reset or a fatal
// hit ends a walk without an arrival; a second walk replaces the first.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ownership/Hittable.h"

namespace game {

class MissionHuman : public engine::Component, public Hittable {
 public:
  CITYDRIVE_COMPONENT(MissionHuman)
  using HumanDelegate = engine::Delegate<MissionHuman&>;
  static constexpr int DEAD_STAGE = -1;

  int defaultStage = 0;
  bool hittable = false;
  bool walkable = false;
  float walkSpeed = 3;
  std::vector<std::shared_ptr<engine::AudioClip>> die;
  engine::Quaternion originRot = engine::Quaternion::Identity();
  engine::Vector3 originPos;
  HumanDelegate onDead;
  HumanDelegate onReachDestination;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::AudioSource> audio;

  MissionHuman() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("defaultStage", &MissionHuman::defaultStage);
    v("hittable", &MissionHuman::hittable);
    v("walkable", &MissionHuman::walkable);
    v("walkSpeed", &MissionHuman::walkSpeed);
    v("die", &MissionHuman::die);
    v("audio", &MissionHuman::audio);
  }
  CITYDRIVE_COPY_BY_FIELDS(MissionHuman, engine::Component)

  bool IsDead() const { return isDead_; }
  bool IsWalking() const { return static_cast<bool>(walk_); }
  void SetStage(int stage);
  virtual void Reset();
  void MoveTo(engine::Vector3 position);
  void Hit(Weapon* weapon, engine::SceneObject* hitter) override;

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  void Initialize();
  // Stops a walk in progress: agent off, obstacle on, "speed" 0, no arrival.
  void StopWalk();
  void SetAgentOn(bool on);
  engine::Routine UpdateDestination();

  bool initialized_ = false;
  bool isDead_ = false;
  engine::RoutineHandle walk_;
};

}  // namespace game
