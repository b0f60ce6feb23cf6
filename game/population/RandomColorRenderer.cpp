#include "game/population/RandomColorRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {

void RandomColorRenderer::OnEnabled() {
  if (randomGradient.ColorKeys().empty()) {
    return;
  }
  auto* renderer = Owner().GetComponent<engine::Renderer>();
  if (renderer == nullptr || material < 0 ||
      material >= static_cast<int>(renderer->SharedMaterials().size())) {
    engine::Log::Warning("RandomColorRenderer on " + Owner().Name() + ": no material " +
                         std::to_string(material));
    return;
  }
  if (auto m = renderer->GetMaterial(material)) {
    m->SetMainColor(randomGradient.Evaluate(engine::Random::Range(0.0f, 1.0f)));
  }
}

}  // namespace game
