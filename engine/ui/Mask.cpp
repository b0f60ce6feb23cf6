/*
 * Makes sure a mask's object has a RectTransform from its creation.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Mask::OnCreated() {
  Owner().GetOrAddComponent<RectTransform>();
}

}  // namespace engine
