// Marks a mesh whose material glows with the sun's cycle (lit windows, signs, lamp bulbs): the
// sun collects the materials of the active ones when it starts. With `useSharedMaterial` the
// shared material is taken, so every renderer that uses it glows together.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class EmitRenderer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(EmitRenderer)

  int materialIndex = 0;
  bool useSharedMaterial = false;

  // The renderer's material at `materialIndex`; null without a renderer or for a bad index.
  std::shared_ptr<engine::Material> Material() const;
};

}  // namespace game
