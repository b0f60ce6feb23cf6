// The hand weapons in the city: on the walker, a holder under its view with every weapon's
// model (swung by its animator's "fire" trigger); in the walking HUD, the fire button (key E,
// pad X), shown while a weapon is in hand; and each weapon lying at its spot, on the ground or
// on a bench, with a marker over it and its touch control beside it (not under it: the pickup
// hides while the weapon is carried).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"

namespace game {

class CityWeaponsSetup {
 public:
  static constexpr std::string_view HOLDER = "Weapons";
  static constexpr std::string_view BAT_TEXT = "weapon_bat";
  static constexpr std::string_view CROWBAR_TEXT = "weapon_crowbar";

  // Where a weapon lies: `id` names the weapon (content::WeaponModels).
  struct Spot {
    std::string_view id;
    engine::Vector3 position;
    float yaw = 0;
    bool onBench = false;
  };
  struct Options {
    std::vector<Spot> spots;
    int thumbLayer = 0;
    int benchLayer = 0;
    // What a strike can reach.
    engine::LayerMask hits;
  };

  // The pickup of weapon `id` ("BatPickup"): --start-at finds it by this name.
  static std::string PickupName(std::string_view id);
  static void Wire(engine::Scene& scene, const Options& options);
};

}  // namespace game
