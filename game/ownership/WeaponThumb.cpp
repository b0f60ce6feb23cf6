/*
 * Chooses what a tap does from two facts read afresh each time: whether the pickup still lies at
 * its spot and whether the holder shows a weapon.
 */
#include "game/ownership/WeaponThumb.h"

#include "engine/core/Log.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/WeaponHolder.h"

namespace game {

void WeaponThumb::OnCreated() {
  ButtonThumb::OnCreated();
  weaponHolder = WeaponHolder::Find();
}

bool WeaponThumb::IsWeaponPickedUp() const {
  const PickupWeapon* pickup = weapon.Get();
  // An unset pickup also counts as picked up, so with a weapon in hand the tap puts it away
  // instead of swapping to null.
  return !(pickup && pickup->IsActiveAndEnabled());
}

void WeaponThumb::OnInteract() {
  ButtonThumb::OnInteract();
  if (!weaponHolder) {
    weaponHolder = WeaponHolder::Find();
  }
  WeaponHolder* holder = weaponHolder.Get();
  if (!holder) {
    engine::Log::Warning("WeaponThumb: the scene has no weapon holder; the tap does nothing");
    return;
  }
  if (!IsWeaponPickedUp() && holder->IsWeaponShown()) {
    holder->SwitchGun(weapon.Get());
  } else if (holder->IsWeaponShown()) {
    holder->HideWeapon();
  } else {
    holder->ShowGun(weapon.Get());
  }
}

}  // namespace game
