// The game's own objects in the city, wired while the city is built, with the content's UI
// parts: the city controller with the walker, cameras, HUDs and pause at the player's start
// (game::CitySetup), then the wallet, the car manager (the player's delivered cars at the garage
// places, the others offered at the dealer places), the interaction, the markers and the gas
// station at the city's pumps and counter (game::CityCarsSetup).
#pragma once

#include <string_view>

#include "content/layout/CityLayout.h"
#include "content/wiring/CitySetup.h"
#include "engine/core/Scene.h"

namespace content {

class CityGameWiring {
 public:
  static constexpr std::string_view NAME = "CityGame";

  static void Wire(engine::Scene& scene, const CityLayout& layout);
  // The content's UI parts, for the game's panels.
  static game::CityUiKit UiKit();
};

}  // namespace content
