// Marks where a garage car stands: its position and rotation. The i-th active place among the
// car manager's children belongs to catalogue entry i.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GarageSpawnPlace final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GarageSpawnPlace)
};

}  // namespace game
