// Which pairs of the 32 layers collide (and overlap as triggers). Symmetric: a pair is on or off
// for both orders. Every pair starts on. Layers outside 0-31 are refused with a log line.
// A colliding pair can be set to report only: its contacts are reported, with an impulse worked
// out from the bodies' closing speed and masses, but neither body is pushed back (a car drives
// through a person it knocks down).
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
  // True for a colliding pair set to report only.
  bool ReportsOnly(int layerA, int layerB) const;
  // False when a layer is out of range (and nothing changes).
  bool SetReportsOnly(int layerA, int layerB, bool reportOnly);
  // The layers any of `layers` collides with and is pushed back by (not report only).
  LayerMask ResponseMask(LayerMask layers) const;

  bool operator==(const LayerCollisionMatrix&) const = default;

 private:
  std::array<uint32_t, LayerMask::LAYER_COUNT> rows_;
  std::array<uint32_t, LayerMask::LAYER_COUNT> reportOnly_{};
};

}  // namespace engine
