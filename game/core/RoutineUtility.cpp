/*
 * Starts a waiting coroutine on the host and hands back its handle.
 */
#include "game/core/RoutineUtility.h"

namespace game {

engine::RoutineHandle RoutineUtility::Do(engine::Component& host, std::function<void()> action,
                                         float delay) {
  return host.StartRoutine(DelayedAction(delay, std::move(action)));
}

// The action is taken by value so that it lives in the coroutine across the wait, after Do has
// returned.
engine::Routine RoutineUtility::DelayedAction(float delay, std::function<void()> action) {
  co_await engine::WaitSeconds{delay};
  if (action) {
    action();
  }
}

}  // namespace game
