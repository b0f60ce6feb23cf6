// A weapon lying in the world: hidden while the player carries it, back where it lay when the
// weapon is put away. `weapon` is its model under the player's holder.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Weapon;

class PickupWeapon final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(PickupWeapon)

  std::string id;
  engine::Ref<Weapon> weapon;
};

}  // namespace game
