// The trigger box every mission, race and online start stands on: a box of `size` on `object`
// (placed by the caller, its origin at the box's centre), sensing `mask`, with a floor mark of
// `mark` unless none is given.
#pragma once

#include <optional>

#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/missions/MissionTrigger.h"
#include "game/missions/MissionTriggerType.h"

namespace content {

game::MissionTrigger& AddMissionVolume(engine::SceneObject& object, engine::Vector3 size,
                                       game::MissionTriggerType type, engine::LayerMask mask,
                                       std::optional<engine::Color> mark);

// A turn of `degrees` about the vertical.
engine::Quaternion Yaw(float degrees);

}  // namespace content
