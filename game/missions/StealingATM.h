// The ATM theft: hitch the parked trailer, load the street cash machine into it with its touch
// control (which starts the clock), and tow it to the drop-off before the time runs out. Camera
// targets point at the trailer, the machine or the drop-off as the hitch changes; every end puts
// trailer and machine back where they stood.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/interaction/InteractiveObject.h"
#include "game/interaction/InteractiveThumb.h"
#include "game/missions/TimedMission.h"
#include "game/ownership/Trailer.h"

namespace game {

class StealingATM final : public TimedMission {
 public:
  CITYDRIVE_COMPONENT(StealingATM)

  int32_t reward = 4000;
  engine::Ref<Trailer> trailer;
  engine::Ref<InteractiveObject> atm;
  engine::Ref<engine::SceneObject> stealedAtmContainer;
  engine::Ref<engine::SceneObject> endTrigger;
  std::string atmTargetTextId;
  std::string trailerTargetTextId;
  std::string destinationTargetTextId;
  engine::Ref<InteractiveThumb> trailerThumb;
  engine::Ref<InteractiveThumb> atmThumb;
  engine::Vector3 trailerPos;
  engine::Quaternion trailerRot = engine::Quaternion::Identity();
  engine::Vector3 atmPos;
  engine::Quaternion atmRot = engine::Quaternion::Identity();

  StealingATM() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    TimedMission::Fields(v);
    v("reward", &StealingATM::reward);
    v("trailer", &StealingATM::trailer);
    v("atm", &StealingATM::atm);
    v("stealedAtmContainer", &StealingATM::stealedAtmContainer);
    v("endTrigger", &StealingATM::endTrigger);
    v("atmTargetTextId", &StealingATM::atmTargetTextId);
    v("trailerTargetTextId", &StealingATM::trailerTargetTextId);
    v("destinationTargetTextId", &StealingATM::destinationTargetTextId);
  }
  CITYDRIVE_COPY_BY_FIELDS(StealingATM, TimedMission)

  bool IsAtmInTrailer() const { return isAtmInTrailer_; }
  void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;

 protected:
  void OnCreated() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  void OnReward() override;
  void OnMissionReset() override;
  void OnMissionDisable() override;

 private:
  void UpdateObjects();
  bool TrailerConnected() const;
  void OnConnectionStateChanged(Trailer& changed, bool connected);
  void OnAtmInteract();
  void SubscribeTrailer(bool subscribe);

  bool isAtmInTrailer_ = false;
  bool subscribed_ = false;
};

}  // namespace game
