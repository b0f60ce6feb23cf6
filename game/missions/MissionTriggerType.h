// What a mission's trigger volume does.
#pragma once

namespace game {

enum class MissionTriggerType { START = 0, FINISH = 1 };

}  // namespace game
