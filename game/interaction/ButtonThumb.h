// A button thumb whose visibility may depend on another object (a car part), with a scale for
// its control.
#pragma once

#include "game/interaction/ButtonThumbBehaviour.h"
#include "game/interaction/DependedInteractiveThumb.h"

namespace game {

class ButtonThumb : public ButtonThumbBehaviour<DependedInteractiveThumb> {
 public:
  CITYDRIVE_COMPONENT(ButtonThumb)

  float scale = 1;

  void OnThumbCreated(engine::SceneObject& control) override;
};

}  // namespace game
