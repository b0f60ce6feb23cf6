/*
 * Listens to the start and finish events of the missions found when it is enabled and hides or
 * shows the others in response. Both handlers apply the same PushesAside rule, so a finish
 * addresses the missions its start addressed. Main missions also switch the shared objects through
 * SetObjectsEnabled. The lists are built only in OnEnabled, so a mission that appears later is not
 * tracked until the next enable.
 */
#include "game/missions/MissionManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/missions/MissionObject.h"

namespace game {

namespace {
engine::Ref<MissionManager>& TheInstance() {
  static engine::Ref<MissionManager> instance;
  return instance;
}
}  // namespace

MissionManager* MissionManager::Instance() {
  return TheInstance().Get();
}

// The rule is one-sided: a main mission pushes an instant one aside, but an instant one pushes
// nothing.
bool MissionManager::PushesAside(const Mission& m, const Mission& o) {
  if (&m == &o) {
    return false;
  }
  switch (m.type) {
    case Mission::Type::INSTANT:
      return false;
    case Mission::Type::SIDE:
      return o.type == Mission::Type::MAIN || o.type == Mission::Type::SIDE;
    case Mission::Type::MAIN:
      return true;
  }
  return false;
}

void MissionManager::OnEnabled() {
  TheInstance() = this;
  missions.clear();
  for (Mission* m : engine::FindComponents<Mission>()) {
    missions.emplace_back(m);
    m->onFinished.Add(this, &MissionManager::OnMissionFinished);
    m->onStarted.Add(this, &MissionManager::OnMissionStarted);
  }
  objects.clear();
  for (MissionObject* mo : engine::FindComponents<MissionObject>()) {
    if (mo->any) {
      objects.emplace_back(mo);
    }
  }
}

void MissionManager::OnDisabled() {
  for (const engine::Ref<Mission>& m : missions) {
    if (m) {
      m->onFinished.Remove(this, &MissionManager::OnMissionFinished);
      m->onStarted.Remove(this, &MissionManager::OnMissionStarted);
    }
  }
  // If another manager was enabled after this one, the instance is already that one and must
  // survive this shutdown.
  if (TheInstance().Get() == this) {
    TheInstance() = nullptr;
  }
}

void MissionManager::OnMissionStarted(Mission& m) {
  // An instant mission ends in the same call; it must not unset the mission that runs.
  if (m.type != Mission::Type::INSTANT) {
    activeMission = &m;
  }
  for (const engine::Ref<Mission>& o : missions) {
    if (o && PushesAside(m, *o) && !o->Running()) {
      o->HideMission();
    }
  }
  if (m.type == Mission::Type::MAIN) {
    SetObjectsEnabled(false, m.isOnlineMission);
  }
}

void MissionManager::OnMissionFinished(Mission& m) {
  // Finishing a mission other than the active one, such as an instant one, leaves the active one
  // in place.
  if (activeMission.Get() == &m) {
    activeMission = nullptr;
  }
  for (const engine::Ref<Mission>& o : missions) {
    if (o && PushesAside(m, *o) && !o->Running()) {
      o->ShowMission();
    }
  }
  if (m.type == Mission::Type::MAIN) {
    SetObjectsEnabled(true, m.isOnlineMission);
  }
}

void MissionManager::SetObjectsEnabled(bool enabled, bool isOnline) {
  for (const engine::Ref<MissionObject>& mo : objects) {
    // The online exception applies only to switching off. Switching on covers every live shared
    // object, including those that stayed on.
    if (!mo || (isOnline && !enabled && mo->supportOnline)) {
      continue;
    }
    mo->Owner().SetActive(enabled);
  }
}

}  // namespace game
