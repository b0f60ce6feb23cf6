// A delayed action run as a routine of its host: it waits `delay` seconds of game time, then runs
// the action once. Being a routine, it stops with the host's routines (disabling the host).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class RoutineUtility {
 public:
  // A null action is skipped. Needs an active, enabled host, as every routine does.
  static engine::RoutineHandle Do(engine::Component& host, std::function<void()> action,
                                  float delay);
  static engine::Routine DelayedAction(float delay, std::function<void()> action);
};

}  // namespace game
