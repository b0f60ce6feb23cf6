/*
 * Starts one routine per enabling, which places a wait between two events.
 */
#include "game/core/TimedEvents.h"

namespace game {

void TimedEvents::OnEnabled() {
  StartRoutine(Run());
}

engine::Routine TimedEvents::Run() {
  onStart();
  // `duration` is read after onStart has run, so a start listener can still change it.
  co_await engine::WaitSeconds{duration};
  onFinish();
}

}  // namespace game
