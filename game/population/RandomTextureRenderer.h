// Sets the texture property `texture` of its renderer's material to one of `textures` at random
// when enabled (nothing for an empty list), on the renderer's own copy of the material.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

namespace game {

class RandomTextureRenderer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(RandomTextureRenderer)

  RandomTextureRenderer() = default;
  template <class V>
  static void Fields(V&& v) {
    v("texture", &RandomTextureRenderer::texture);
    v("textures", &RandomTextureRenderer::textures);
  }
  CITYDRIVE_COPY_BY_FIELDS(RandomTextureRenderer, engine::Component)

  std::string texture = "_MainTex";
  std::vector<std::shared_ptr<engine::Texture>> textures;

 protected:
  void OnEnabled() override;
};

}  // namespace game
