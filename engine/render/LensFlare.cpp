/*
 * Tells the current RenderSystem to track the flare while it is enabled.
 */
#include "engine/render/LensFlare.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void LensFlare::OnEnabled() {
  RenderSystem::Current().Track(*this, true);
}
void LensFlare::OnDisabled() {
  RenderSystem::Current().Track(*this, false);
}

}  // namespace engine
