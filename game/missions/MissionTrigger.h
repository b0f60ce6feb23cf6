// A mission's trigger volume (its collider authored as a trigger). START: the player entering
// or leaving on the masked layers attaches the mission panel; "inside" is the set of masked
// colliders in the volume, pruned of destroyed and inactive ones, so a second collider or a
// seat change never drops the prompt while the player is still there. FINISH: the player's
// current car at rest inside ends the running mission with `missionSuccess`.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/core/ColliderTrigger.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionTriggerType.h"

namespace engine {
class Collider;
}

namespace game {

class EnterExitCar;

class MissionTrigger final : public ColliderTrigger {
 public:
  CITYDRIVE_COMPONENT(MissionTrigger)
  using Type = MissionTriggerType;

  Type type = Type::START;
  engine::LayerMask mask = engine::LayerMask::Nothing();
  bool missionSuccess = true;
  // km/h
  float speedTreshold = 0.1f;
  engine::Ref<Mission> mission;

  MissionTrigger() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("type", &MissionTrigger::type);
    v("mask", &MissionTrigger::mask);
    v("missionSuccess", &MissionTrigger::missionSuccess);
    v("speedTreshold", &MissionTrigger::speedTreshold);
    v("mission", &MissionTrigger::mission);
  }
  CITYDRIVE_COPY_BY_FIELDS(MissionTrigger, ColliderTrigger)

  // Whether a masked collider is inside now.
  bool PlayerInside() const { return inside_; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Counts(const engine::Collider& other) const;
  void Evaluate();
  void OnSeatChanged(bool playerInCar, EnterExitCar* car);

  std::vector<engine::Ref<engine::Collider>> colliders_;
  bool inside_ = false;
};

}  // namespace game
