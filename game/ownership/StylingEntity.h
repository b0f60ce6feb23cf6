// Marks a styling part of a car model (spoiler, bumper, body kit). Nothing reads it yet.
#pragma once

#include "engine/core/Component.h"

namespace game {

class StylingEntity final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(StylingEntity)

  enum class Type { SPOILER = 0, FRONT_BAMPER = 1, REAR_BAMPER = 2, UBKA = 3, TUBE = 4 };

  Type type = Type::SPOILER;
};

}  // namespace game
