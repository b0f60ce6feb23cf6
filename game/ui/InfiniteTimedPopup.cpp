/*
 * Restarts the timed run from its own end hook, raising the event first so listeners act before
 * the next run.
 */
#include "game/ui/InfiniteTimedPopup.h"

namespace game {

void InfiniteTimedPopup::OnPopupHide() {
  onPopupRestart.Invoke();
  StartRun();
}

}  // namespace game
