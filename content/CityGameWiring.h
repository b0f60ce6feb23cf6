// The game's own objects in the city, wired while the city is built: the city controller with
// the walker, cameras, HUDs and pause (game::CitySetup, at the player's start, with the content's
// UI parts), the wallet, and the car manager over the places, which spawns the player's delivered
// cars at their garage places and offers the others at the dealer places when the city goes live.
#pragma once

#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/core/Scene.h"
#include "game/core/CitySetup.h"

namespace content {

class CityGameWiring {
 public:
  static constexpr std::string_view NAME = "CityGame";

  static void Wire(engine::Scene& scene, const CityLayout& layout);
  // The content's UI parts, for the game's panels.
  static game::CityUiKit UiKit();
};

}  // namespace content
