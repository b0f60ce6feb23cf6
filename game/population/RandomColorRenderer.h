// Tints one material of its renderer with a random colour of `randomGradient` when enabled. The
// renderer's own copy of the material is painted, so pooled people never share a tint; an empty
// gradient leaves the material as it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Gradient.h"

namespace game {

class RandomColorRenderer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(RandomColorRenderer)

  RandomColorRenderer() = default;
  template <class V>
  static void Fields(V&& v) {
    v("randomGradient", &RandomColorRenderer::randomGradient);
    v("material", &RandomColorRenderer::material);
  }
  CITYDRIVE_COPY_BY_FIELDS(RandomColorRenderer, engine::Component)

  engine::Gradient randomGradient;
  int material = 0;

 protected:
  void OnEnabled() override;
};

}  // namespace game
