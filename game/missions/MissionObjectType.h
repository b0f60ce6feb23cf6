// When a mission switches one of its objects on.
#pragma once

namespace game {

enum class MissionObjectType {
  ENABLE_OWNED = 0,   // active only while the owner runs
  DISABLE_OWNED = 1,  // active only while the owner waits to be started
};

}  // namespace game
