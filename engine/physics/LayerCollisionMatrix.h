// Which pairs of the 32 layers collide (and overlap as triggers). Symmetric: a pair is on or off
// for both orders. Every pair starts on. Layers outside 0-31 are refused with a log line.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/LayerMask.h"

namespace engine {

class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix();

  bool Collides(int layerA, int layerB) const;
  // False when a layer is out of range (and nothing changes).
  bool SetCollides(int layerA, int layerB, bool collides);
  // The layers that `layer` collides with; empty for an invalid layer.
  LayerMask CollisionMask(int layer) const;
  // The layers that any of `layers` collides with.
  LayerMask CollisionMask(LayerMask layers) const;

  bool operator==(const LayerCollisionMatrix&) const = default;

 private:
  std::array<uint32_t, LayerMask::LAYER_COUNT> rows_;
};

}  // namespace engine
