// A walking point of the pedestrians. It gives its object a small trigger sphere, by which a
// pedestrian's search for its next point finds it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CivilianPoint final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CivilianPoint)

  static constexpr float SENSE_RADIUS = 0.3f;

 protected:
  void OnCreated() override;
};

}  // namespace game
