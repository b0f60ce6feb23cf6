/*
 * Draws one colour at each enabling and paints it on the owner's renderer, then on the linked
 * ones, so that all parts of a garment match.
 */
#include "game/population/RandomColorRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {

void RandomColorRenderer::OnEnabled() {
  if (randomGradient.ColorKeys().empty()) {
    return;
  }
  auto* renderer = Owner().GetComponent<engine::Renderer>();
  if (renderer == nullptr) {
    engine::Log::Warning("RandomColorRenderer on " + Owner().Name() + ": no renderer");
    return;
  }
  const engine::Color color = randomGradient.Evaluate(engine::Random::Range(0.0f, 1.0f));
  Paint(*renderer, color);
  for (const auto& other : sameColor) {
    if (engine::Renderer* r = other.Get()) {
      Paint(*r, color);
    }
  }
}

void RandomColorRenderer::Paint(engine::Renderer& renderer, engine::Color color) const {
  // Checked for each renderer, since linked ones may hold fewer materials: with 2 materials,
  // indices 0 and 1 pass, while 2 is logged and skipped without keeping the other renderers from
  // being painted.
  if (material < 0 || material >= static_cast<int>(renderer.SharedMaterials().size())) {
    engine::Log::Warning("RandomColorRenderer on " + Owner().Name() + ": no material " +
                         std::to_string(material) + " on " + renderer.Owner().Name());
    return;
  }
  if (auto m = renderer.GetMaterial(material)) {
    m->SetMainColor(color);
  }
}

}  // namespace game
