/*
 * Builds sprites from a texture path, turning pixel rects into UV fractions.
 */
#include "engine/ui/Sprite.h"

namespace engine {

Sprite Sprite::Whole(std::string texture, float width, float height) {
  return {std::move(texture), {0, 0, 1, 1}, {width, height}, {0.5f, 0.5f}};
}

Sprite Sprite::Create(std::string texture, const Rect& pixels, Vector2 textureSize, Vector2 pivot) {
  Rect uv{0, 0, 1, 1};
  // A zero side would divide by zero, so the whole texture stays; pixels (32, 0, 32, 64) of 128 x
  // 64 give UV (0.25, 0, 0.25, 1).
  if (textureSize.x > 0 && textureSize.y > 0) {
    uv = {pixels.x / textureSize.x, pixels.y / textureSize.y, pixels.width / textureSize.x,
          pixels.height / textureSize.y};
  }
  return {std::move(texture), uv, pixels.Size(), pivot};
}

}  // namespace engine
