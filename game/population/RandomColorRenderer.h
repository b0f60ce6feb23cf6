// Tints one material of its renderer with a random colour of `randomGradient` when enabled. The
// renderer's own copy of the material is painted, so pooled people never share a tint; an empty
// gradient leaves the material as it is. The `sameColor` renderers (the rest of one garment)
// take the same colour.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/render/Renderer.h"

namespace game {

class RandomColorRenderer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(RandomColorRenderer)

  RandomColorRenderer() = default;
  template <class V>
  static void Fields(V&& v) {
    v("randomGradient", &RandomColorRenderer::randomGradient);
    v("material", &RandomColorRenderer::material);
    v("sameColor", &RandomColorRenderer::sameColor);
  }
  CITYDRIVE_COPY_BY_FIELDS(RandomColorRenderer, engine::Component)

  engine::Gradient randomGradient;
  int material = 0;
  std::vector<engine::Ref<engine::Renderer>> sameColor;

 protected:
  void OnEnabled() override;

 private:
  void Paint(engine::Renderer& renderer, engine::Color color) const;
};

}  // namespace game
