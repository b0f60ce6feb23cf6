/*
 * Adds a scale to the control set-up of the base class.
 */
#include "game/interaction/ButtonThumb.h"

namespace game {

void ButtonThumb::OnThumbCreated(engine::SceneObject& control) {
  // Must come first: it finds the button that the test below relies on.
  ButtonThumbBehaviour::OnThumbCreated(control);
  if (button && button->image) {
    control.transform.SetLocalScale({scale, scale, 0});
  }
}

}  // namespace game
