// The city's generated textures by name, made on first use and shared: asphalt, pavement
// slabs, kerb stone, grass, concrete, roof gravel, worn paint, facades in three styles (flats,
// offices, old blocks) with the emission map of their lit windows, shop fronts, the gas
// station's canopy and pump faces, car number plates and wheel rims. Each comes with the
// metres one repeat covers, so surfaces tile at their real size.
#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace content {

class CityTextures {
 public:
  static constexpr int FACADE_STYLES = 3;

  // Null for an unknown name.
  static std::shared_ptr<engine::Texture> Get(std::string_view name);
  // Metres covered by one repeat of the texture (1 x 1 for unknown names).
  static engine::Vector2 TileMetres(std::string_view name);
};

}  // namespace content
