/*
 * Starts a routine on each enabling that waits, then switches off the whole owning object.
 */
#include "game/core/TimedObjectDisabler.h"

#include "engine/core/SceneObject.h"

namespace game {

void TimedObjectDisabler::OnEnabled() {
  StartRoutine(Run());
}

engine::Routine TimedObjectDisabler::Run() {
  co_await engine::WaitSeconds{time};
  Owner().SetActive(false);
}

}  // namespace game
