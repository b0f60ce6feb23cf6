/*
 * Picks a new texture at each enabling, so an object that is switched off and on again can change
 * its look; without a renderer nothing happens.
 */
#include "game/population/RandomTextureRenderer.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {

void RandomTextureRenderer::OnEnabled() {
  auto* renderer = Owner().GetComponent<engine::Renderer>();
  if (textures.empty() || renderer == nullptr) {
    return;
  }
  if (auto m = renderer->GetMaterial()) {
    m->SetTexture(
        texture,
        textures[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(textures.size())))]);
  }
}

}  // namespace game
