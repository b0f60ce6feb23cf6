/*
 * Passes the player's entering and leaving on to the CarManagerUI, and does nothing while the car
 * or that UI is missing.
 */
#include "game/ownership/DealerSpawnPlace.h"

#include "engine/core/Engine.h"
#include "game/ownership/CarManagerUI.h"

namespace game {

void DealerSpawnPlace::OnCreated() {
  ui = engine::FindComponent<CarManagerUI>();
}

void DealerSpawnPlace::OnEnter() {
  if (state && ui) {
    ui->ShowDealerDialog(*state);
  }
}

void DealerSpawnPlace::OnExit() {
  if (state && ui) {
    ui->HideDealerDialogOf(*state);
  }
}

}  // namespace game
