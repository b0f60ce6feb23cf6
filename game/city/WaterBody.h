// A body of water: its trigger volume (on the Water layer) runs from `bottom` up to the surface
// at `level` (world heights, metres). Deep water is where a player can go under.
#pragma once

#include "engine/core/Component.h"

namespace game {

class WaterBody final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(WaterBody)

  float level = 0;
  float bottom = -1;
  bool deep = false;
};

}  // namespace game
