/*
 * Tests in every late frame whether the object's position is on the chosen mesh areas and switches
 * the obstacle beside it to match.
 */
#include "game/population/WalkerObstacle.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"

namespace game {

void WalkerObstacle::OnCreated() {
  obstacle_ = Owner().GetComponent<engine::NavMeshObstacle>();
}

void WalkerObstacle::OnLateFrame() {
  if (engine::NavMeshObstacle* o = obstacle_.Get()) {
    const bool on = OnArea();
    if (o->Enabled() != on) {
      o->SetEnabled(on);
    }
  }
}

void WalkerObstacle::OnDisabled() {
  if (engine::NavMeshObstacle* o = obstacle_.Get()) {
    // No late frame corrects the obstacle while this component is off, so it must not be left on.
    o->SetEnabled(false);
  }
}

bool WalkerObstacle::OnArea() const {
  const auto& mesh = engine::NavigationSystem::Current().SharedMesh();
  if (!mesh) {
    return false;
  }
  const engine::Vector3 feet = OwnerTransform().Position();
  auto hit = mesh->SamplePosition(feet, STAND_REACH, areaMask);
  if (!hit) {
    return false;
  }
  engine::Vector3 across = hit->position - feet;
  // Height is left to STAND_REACH: a hit 0.4 below and 0.03 aside counts, one 0.1 aside does not.
  across.y = 0;
  return across.Length() <= STAND_ACROSS;
}

}  // namespace game
