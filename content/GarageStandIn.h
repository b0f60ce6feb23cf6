// Until the game's car manager and city controller take over the city, this wiring puts every
// free catalogue car at its garage place and hands the first one to the player: engine on,
// keyboard and pad in control, the car camera behind it. A game step that spawns the player's
// cars itself replaces it (CityScene::AddWiring with the same NAME).
#pragma once

#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/core/Scene.h"

namespace content {

class GarageStandIn {
 public:
  static constexpr std::string_view NAME = "GarageStandIn";

  static void Wire(engine::Scene& scene, const CityLayout& layout);
};

}  // namespace content
