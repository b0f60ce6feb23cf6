// Textures by name, as UI sprites and materials refer to them: names registered by code (a
// generated picture, a font atlas) come first; any other name is an image file under the
// content folder ("Icons/Coin" or "Icons/Coin.png"), read once and kept. A name that leaves the
// folder or finds no file gives the white texture and one log line per name. Process-wide.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class TextureLibrary {
 public:
  // Replaces any texture of that name.
  static void Register(std::string name, std::shared_ptr<Texture> texture);
  static void Unregister(std::string_view name);
  // Never null.
  static std::shared_ptr<Texture> Get(std::string_view name);
  // True when the name is registered or already loaded.
  static bool IsLoaded(std::string_view name);
};

}  // namespace engine
