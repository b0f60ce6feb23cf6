// 32 layers and masks over them: bit n set means layer n is included.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  static constexpr int LAYER_COUNT = 32;
  uint32_t bits = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0}; }
  static constexpr LayerMask Of(int layer) {
    return {layer >= 0 && layer < LAYER_COUNT ? 1u << layer : 0u};
  }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < LAYER_COUNT && (bits & (1u << layer)) != 0;
  }
  constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  constexpr bool operator==(const LayerMask&) const = default;

  // Layer names: 0 "Default" and the ones the content registers; empty when unnamed.
  static const std::string& LayerName(int layer);
  static void SetLayerName(int layer, std::string name);
  // -1 when no layer has this name.
  static int NameToLayer(std::string_view name);
  static LayerMask FromNames(std::initializer_list<std::string_view> names);
};

}  // namespace engine
