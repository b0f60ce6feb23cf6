/*
 * Puts a trigger collider, its mission settings and an optional floor mark on one object, and
 * separately makes rotations about the vertical.
 */
#include "content/wiring/MissionVolume.h"

#include "content/parts/PartBuilder.h"
#include "engine/physics/BoxCollider.h"

namespace content {

game::MissionTrigger& AddMissionVolume(engine::SceneObject& object, engine::Vector3 size,
                                       game::MissionTriggerType type, engine::LayerMask mask,
                                       std::optional<engine::Color> mark) {
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(size);
  auto& trigger = object.AddComponent<game::MissionTrigger>();
  trigger.type = type;
  trigger.mask = mask;
  if (mark) {
    // The object's origin is the box's centre, so the box's bottom lies half its height below: 2
    // for a height of 4.
    AddFloorMark(object, {size.x, size.z}, *mark, size.y / 2);
  }
  return trigger;
}

engine::Quaternion Yaw(float degrees) {
  return engine::Quaternion::Euler(0, degrees, 0);
}

}  // namespace content
