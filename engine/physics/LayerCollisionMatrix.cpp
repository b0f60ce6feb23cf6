/*
 * Stores two bit tables, one row per layer, where bit b of row a describes the pair a/b. One table
 * says which pairs collide, the other which only report. Both setters write through SetPair, which
 * keeps the tables symmetric, so a query may read either layer's row; the mask queries combine
 * rows with bit operations.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool Valid(int layer) {
  return layer >= 0 && layer < LayerMask::LAYER_COUNT;
}

bool SetPair(std::array<uint32_t, LayerMask::LAYER_COUNT>& rows, int layerA, int layerB, bool on) {
  // Checked before any shift or index: a shift by 32 or more is undefined. For layers 2 and 5, row
  // 2 gets 0x20 and row 5 gets 0x4.
  if (!Valid(layerA) || !Valid(layerB)) {
    Log::Error("Layer collision " + std::to_string(layerA) + "/" + std::to_string(layerB) +
               " not changed: layers are 0-31");
    return false;
  }
  if (on) {
    rows[layerA] |= 1u << layerB;
    rows[layerB] |= 1u << layerA;
  } else {
    rows[layerA] &= ~(1u << layerB);
    rows[layerB] &= ~(1u << layerA);
  }
  return true;
}

}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
  rows_.fill(0xFFFFFFFFu);
}

bool LayerCollisionMatrix::Collides(int layerA, int layerB) const {
  return Valid(layerA) && Valid(layerB) && (rows_[layerA] & (1u << layerB)) != 0;
}

bool LayerCollisionMatrix::SetCollides(int layerA, int layerB, bool collides) {
  return SetPair(rows_, layerA, layerB, collides);
}

bool LayerCollisionMatrix::ReportsOnly(int layerA, int layerB) const {
  // The report-only bit survives while the pair is off and counts again once it collides.
  return Collides(layerA, layerB) && (reportOnly_[layerA] & (1u << layerB)) != 0;
}

bool LayerCollisionMatrix::SetReportsOnly(int layerA, int layerB, bool reportOnly) {
  return SetPair(reportOnly_, layerA, layerB, reportOnly);
}

LayerMask LayerCollisionMatrix::ResponseMask(LayerMask layers) const {
  uint32_t out = 0;
  for (int layer = 0; layer < LayerMask::LAYER_COUNT; ++layer) {
    if (layers.Contains(layer)) {
      // A layer that is report only for one member stays in the result if another member is pushed
      // back by it.
      out |= rows_[layer] & ~reportOnly_[layer];
    }
  }
  return {out};
}

LayerMask LayerCollisionMatrix::CollisionMask(int layer) const {
  return Valid(layer) ? LayerMask{rows_[layer]} : LayerMask::Nothing();
}

LayerMask LayerCollisionMatrix::CollisionMask(LayerMask layers) const {
  uint32_t out = 0;
  for (int layer = 0; layer < LayerMask::LAYER_COUNT; ++layer) {
    if (layers.Contains(layer)) {
      out |= rows_[layer];
    }
  }
  return {out};
}

}  // namespace engine
