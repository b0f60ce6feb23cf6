/*
 * Builds sprites over a texture and converts their pixel rectangle to texture coordinates. Both
 * constructors swap a null texture for the shared white one, so the other methods use texture_
 * without a check.
 */
#include "engine/render/Sprite.h"

namespace engine {

namespace {

std::shared_ptr<Texture> OrWhite(std::shared_ptr<Texture> texture) {
  return texture ? std::move(texture) : Texture::White();
}

Rect WholeOf(const Texture& texture) {
  return {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
}

}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture) : texture_(OrWhite(std::move(texture))) {
  // Reads the member, since the parameter has already been moved from.
  rect_ = WholeOf(*texture_);
  pivot_ = {0.5f, 0.5f};
  name_ = texture_->Name();
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, Vector4 border)
    : texture_(OrWhite(std::move(texture))), rect_(rect), pivot_(pivot), border_(border) {
  name_ = texture_->Name();
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path) {
  auto sprite = std::make_shared<Sprite>(Texture::LoadFile(path));
  sprite->SetName(path);
  return sprite;
}

Rect Sprite::UvRect() const {
  float w = static_cast<float>(texture_->Width());
  float h = static_cast<float>(texture_->Height());
  // The last two values are a size, not a corner: on a 256x128 texture, the rectangle x 128, y 0,
  // 64 by 32 gives 0.5, 0, 0.25, 0.25.
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
