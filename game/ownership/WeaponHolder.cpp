/*
 * Keeps at most one weapon in hand and swaps it with its pickup in the world. ShowGun activates
 * the model and hides the pickup, PutBack reverses both, and SwitchGun and HideWeapon are built on
 * these two.
 */
#include "game/ownership/WeaponHolder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/Weapon.h"
#include "game/ownership/WeaponUI.h"
#include "game/ui/GUIGroup.h"

namespace game {

WeaponHolder* WeaponHolder::Find() {
  return engine::FindComponent<WeaponHolder>(true);
}

void WeaponHolder::OnCreated() {
  // Models start hidden; ShowGun activates the one that is taken.
  for (Weapon* model : Owner().GetComponentsInChildren<Weapon>(false)) {
    model->Owner().SetActive(false);
  }
  ui = engine::FindComponent<WeaponUI>(true);
}

void WeaponHolder::OnEnabled() {
  if (IsWeaponShown()) {
    ShowButton(true);
  }
}

void WeaponHolder::OnDisabled() {
  if (IsWeaponShown()) {
    ShowButton(false);
  }
}

void WeaponHolder::ShowButton(bool shown) {
  WeaponUI* panel = ui.Get();
  if (GUIGroup* group = panel ? panel->ui.Get() : nullptr) {
    group->SetVisible(shown);
  }
}

Weapon* WeaponHolder::ModelFor(const PickupWeapon* pickup) const {
  if (pickup && pickup->weapon) {
    return pickup->weapon.Get();
  }
  // Without a pickup, or with one that names no model, a weapon found under the holder serves.
  return Owner().GetComponentInChildren<Weapon>(true);
}

void WeaponHolder::ShowGun(PickupWeapon* pickup) {
  if (IsWeaponShown()) {
    return;
  }
  Weapon* model = ModelFor(pickup);
  if (!model) {
    engine::Log::Warning("WeaponHolder: no weapon model for the pickup '" +
                         (pickup ? pickup->id : std::string()) + "'; nothing is taken");
    return;
  }
  pickedUpWeapon = pickup;
  weapon = model;
  model->Owner().SetActive(true);
  if (pickup) {
    pickup->Owner().SetActive(false);
  }
  onWeaponChanged(model);
}

void WeaponHolder::PutBack() {
  if (Weapon* model = weapon.Get()) {
    model->Owner().SetActive(false);
  }
  if (PickupWeapon* pickup = pickedUpWeapon.Get()) {
    pickup->Owner().SetActive(true);
  }
  weapon = nullptr;
  pickedUpWeapon = nullptr;
}

void WeaponHolder::SwitchGun(PickupWeapon* newPickup) {
  // Checked before PutBack, so a failed switch does not leave the player empty-handed.
  if (IsWeaponShown() && !ModelFor(newPickup)) {
    engine::Log::Warning("WeaponHolder: no weapon model for the pickup '" +
                         (newPickup ? newPickup->id : std::string()) +
                         "'; the weapon in hand stays");
    return;
  }
  // Must come first, because ShowGun does nothing while a weapon is shown.
  PutBack();
  ShowGun(newPickup);
}

void WeaponHolder::HideWeapon() {
  if (!IsWeaponShown()) {
    return;
  }
  PutBack();
  // Reported here and not in PutBack, so a switch sends one change, with the new model, and no
  // null in between.
  onWeaponChanged(nullptr);
}

void WeaponHolder::Fire() {
  if (Weapon* model = weapon.Get()) {
    model->Fire();
  }
}

}  // namespace game
