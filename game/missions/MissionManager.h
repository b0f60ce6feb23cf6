// Keeps at most one mission running: a starting mission hides those it pushes aside (a main
// mission all others and the shared objects, a side mission main and side ones, an instant one
// none), and its finish shows them again. A mission that runs is never hidden or re-shown.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionObject.h"

namespace game {

class MissionManager final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(MissionManager)

  // The mission that runs (instant ones never count).
  engine::Ref<Mission> activeMission;
  std::vector<engine::Ref<Mission>> missions;
  std::vector<engine::Ref<MissionObject>> objects;

  MissionManager() = default;
  MissionManager(const MissionManager& other) : engine::Component(other) {}

  static MissionManager* Instance();
  // Whether `m` starting pushes `o` aside.
  static bool PushesAside(const Mission& m, const Mission& o);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnMissionStarted(Mission& m);
  void OnMissionFinished(Mission& m);
  void SetObjectsEnabled(bool enabled, bool isOnline);
};

}  // namespace game
