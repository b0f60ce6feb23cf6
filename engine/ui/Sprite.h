// A picture for UI images: a texture by resource path, the part of it to show (as UV fractions)
// and that part's size in pixels (for preserving aspect and native size). A sprite with no
// texture is "none": an image then draws its plain colour.
#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Sprite {
  std::string texture;
  Rect uv{0, 0, 1, 1};
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};

  bool IsSet() const { return !texture.empty(); }
  // The whole texture of `width` x `height` pixels, pivot in the middle.
  static Sprite Whole(std::string texture, float width, float height);
  // The pixel rect `pixels` of a texture of `textureSize` pixels.
  static Sprite Create(std::string texture, const Rect& pixels, Vector2 textureSize,
                       Vector2 pivot = {0.5f, 0.5f});

  bool operator==(const Sprite&) const = default;
};

}  // namespace engine
