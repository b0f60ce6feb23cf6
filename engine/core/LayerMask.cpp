/*
 * Keeps one process-wide table of layer names and builds masks from it, so a name must be in the
 * table before FromNames can turn it into a bit.
 */
#include "engine/core/LayerMask.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
  static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
    std::array<std::string, LayerMask::LAYER_COUNT> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

}  // namespace

const std::string& LayerMask::LayerName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < LAYER_COUNT ? Names()[static_cast<size_t>(layer)] : none;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= LAYER_COUNT) {
    Log::Error("Layer " + std::to_string(layer) + " cannot be named: layers are 0-31");
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
  for (int i = 0; i < LAYER_COUNT; ++i) {
    // Unnamed layers hold empty strings, so without the empty check an empty name would match the
    // first unnamed layer.
    if (!name.empty() && Names()[static_cast<size_t>(i)] == name) {
      return i;
    }
  }
  return -1;
}

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    // An unknown name gives -1, which Of turns into no bits, so it adds nothing to the mask.
    mask = mask | Of(NameToLayer(name));
  }
  return mask;
}

}  // namespace engine
