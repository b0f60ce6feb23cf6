// The weapons the walking player carries: one model per weapon among its children (under the
// look camera, so they follow the view), at most one shown. Taking a weapon hides its pickup;
// putting it away shows the pickup again where it lay. onWeaponChanged tells the weapon now
// shown, or null when it was put away; a swap tells only the new weapon.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ProcessState.h"

namespace game {

class PickupWeapon;
class Weapon;
class WeaponUI;

class WeaponHolder final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(WeaponHolder)

  static inline ProcessWideDelegate<Weapon*> onWeaponChanged;

  engine::Ref<PickupWeapon> pickedUpWeapon;
  engine::Ref<Weapon> weapon;
  // The scene's fire button, found when created.
  engine::Ref<WeaponUI> ui;

  bool IsWeaponShown() const { return static_cast<bool>(weapon); }
  // Ignored while a weapon is shown. Shows the pickup's model (the first model among the
  // children when it names none) and hides the pickup; a null pickup shows that first model
  // alone. Without any model it logs and changes nothing.
  void ShowGun(PickupWeapon* pickup);
  // Puts the shown weapon back (without an event), then shows the new one.
  void SwitchGun(PickupWeapon* newPickup);
  // Ignored while nothing is shown.
  void HideWeapon();
  void Fire();

  // The scene's holder, inactive ones included (the walker is inactive while the player drives).
  static WeaponHolder* Find();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Weapon* ModelFor(const PickupWeapon* pickup) const;
  void PutBack();
  void ShowButton(bool shown);
};

}  // namespace game
