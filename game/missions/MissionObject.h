// A scene object a mission switches: owned by one mission (active while it runs, or while it
// waits), or shared (`any`) and switched by the mission manager around main missions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionObjectType.h"

namespace game {

class MissionObject final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(MissionObject)

  bool any = false;
  engine::Ref<Mission> owner;
  MissionObjectType type = MissionObjectType::ENABLE_OWNED;
  // A shared object that stays while an online main mission runs.
  bool supportOnline = false;
};

}  // namespace game
