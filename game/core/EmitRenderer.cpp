/*
 * Looks the renderer and its material up afresh on each call, keeping no copy.
 */
#include "game/core/EmitRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

std::shared_ptr<engine::Material> EmitRenderer::Material() const {
  auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
  // With two materials, indices 0 and 1 pass; -1 and 2 give null.
  if (!renderer || materialIndex < 0 || materialIndex >= renderer->MaterialCount()) {
    return nullptr;
  }
  return useSharedMaterial ? renderer->SharedMaterial(materialIndex)
                           : renderer->GetMaterial(materialIndex);
}

}  // namespace game
