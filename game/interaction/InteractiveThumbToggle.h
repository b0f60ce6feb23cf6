// The toggle control a toggle thumb makes on the interaction canvas: its image and the UI
// toggle on the same object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace game {

class InteractiveThumbToggle final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InteractiveThumbToggle)

  engine::Ref<engine::Image> image;

  // The toggle on this object, or null.
  engine::Toggle* Toggle() const { return Owner().GetComponent<engine::Toggle>(); }
};

}  // namespace game
