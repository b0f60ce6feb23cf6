// The touch control of a weapon lying in the world, at the pickup's spot (not under the pickup,
// which hides while the weapon is carried). A tap swaps the weapon in hand for this one, puts
// the weapon in hand away, or takes this one.
#pragma once

#include "engine/core/Ref.h"
#include "game/interaction/ButtonThumb.h"

namespace game {

class PickupWeapon;
class WeaponHolder;

class WeaponThumb final : public ButtonThumb {
 public:
  CITYDRIVE_COMPONENT(WeaponThumb)

  engine::Ref<PickupWeapon> weapon;
  // The scene's holder: found when created, or at the first tap when the walker was inactive.
  engine::Ref<WeaponHolder> weaponHolder;

  WeaponThumb() = default;
  // A copy takes the pickup, never the holder it found.
  WeaponThumb(const WeaponThumb& other) : ButtonThumb(other), weapon(other.weapon) {}

  // Whether the pickup is away from its spot (not active and enabled).
  bool IsWeaponPickedUp() const;
  void OnInteract() override;

 protected:
  void OnCreated() override;
};

}  // namespace game
