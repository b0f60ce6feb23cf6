// A picture for the UI and catalogues: a rectangle of a texture (in texture pixels, origin at
// the bottom left), a pivot as a fraction of that rectangle, and borders (left, bottom, right,
// top, in pixels) that stay unscaled when the sprite is stretched.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Trackable.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite final : public Trackable {
 public:
  // The whole of `texture` (white when null), pivot at the centre.
  explicit Sprite(std::shared_ptr<Texture> texture);
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
         Vector4 border = {});

  // An image file as a sprite; the white sprite and a log line when it cannot be read.
  static std::shared_ptr<Sprite> LoadFile(const std::string& path);

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const Rect& TextureRect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  Vector4 Border() const { return border_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The rectangle as 0..1 texture coordinates (min corner, max corner).
  Rect UvRect() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  Vector4 border_;
  std::string name_;
};

}  // namespace engine
