// Clips the element's children to its rect (RECT) or to the ellipse inscribed in it (ELLIPSE):
// they draw only inside it and take pointer hits only inside it. The element's own graphic is
// drawn unless showMaskGraphic is off.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Mask final : public Component {
 public:
  CITYDRIVE_COMPONENT(Mask)

  UiClipShape shape = UiClipShape::RECT;
  bool showMaskGraphic = true;

 protected:
  void OnCreated() override;
};

}  // namespace engine
