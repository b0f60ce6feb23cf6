/*
 * Keeps the fire button in step with the holder through its change event, subscribed only between
 * enabling and disabling, and passes presses on to the holder.
 */
#include "game/ownership/WeaponUI.h"

#include "game/ownership/Weapon.h"
#include "game/ownership/WeaponHolder.h"
#include "game/ui/GUIGroup.h"

namespace game {

void WeaponUI::OnCreated() {
  if (!weapon) {
    weapon = WeaponHolder::Find();
  }
}

void WeaponUI::OnEnabled() {
  WeaponHolder* holder = weapon.Get();
  // Changes made while this was disabled were not heard, so the button is first set from the
  // holder's present state; with no holder it is hidden.
  OnWeaponChanged(holder ? holder->weapon.Get() : nullptr);
  WeaponHolder::onWeaponChanged.Add(this, &WeaponUI::OnWeaponChanged);
}

void WeaponUI::OnDisabled() {
  WeaponHolder::onWeaponChanged.Remove(this, &WeaponUI::OnWeaponChanged);
}

void WeaponUI::OnWeaponChanged(Weapon* shown) {
  GUIGroup* group = ui.Get();
  if (!shown) {
    if (group) {
      group->SetVisible(false);
    }
    return;
  }
  if (group) {
    group->SetVisible(true);
  }
  if (engine::Image* image = fireImage.Get()) {
    image->sprite = shown->fireIcon;
  }
}

void WeaponUI::OnFirePressed() {
  if (!weapon) {
    weapon = WeaponHolder::Find();
  }
  if (WeaponHolder* holder = weapon.Get()) {
    holder->Fire();
  }
}

}  // namespace game
