// The button control a button thumb makes on the interaction canvas: its image and the UI
// button on the same object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class InteractiveThumbButton final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InteractiveThumbButton)

  engine::Ref<engine::Image> image;

  // The button on this object, or null.
  engine::Button* Button() const { return Owner().GetComponent<engine::Button>(); }
};

}  // namespace game
