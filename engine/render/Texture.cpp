/*
 * Holds an image as one flat array, indexed y * width + x with row 0 at the bottom, and moves it
 * in and out of image files. Both loaders check the size given in the header, decode to four bytes
 * per pixel and flip the rows; SavePng flips them back into a copy. Edits that take effect raise
 * `version_`, while refused ones leave pixels and version alone.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Image files store the top row first; textures keep the bottom row first.
std::shared_ptr<Texture> FromTopDown(const unsigned char* rgba, int width, int height) {
  // The pixels are gathered in a separate vector and handed over whole, so the version rises once,
  // from 1 to 2.
  auto texture = std::make_shared<Texture>(width, height);
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // For a height of 3, texture row 0 comes from file row 2 and row 2 from file row 0. The cast
    // stands first so that the product is computed in size_t.
    const unsigned char* row = rgba + static_cast<size_t>(height - 1 - y) * width * 4;
    std::memcpy(&pixels[static_cast<size_t>(y) * width], row, static_cast<size_t>(width) * 4);
  }
  texture->SetPixels(std::move(pixels));
  return texture;
}

// A header may claim any size, and the decoder would try to hold it: past this the image is
// refused before decoding (a 4096 x 4096 image is 64 MB of pixels).
constexpr int64_t MAX_PIXELS = 4096 * 4096;

// The product is taken in 64 bits: 65536 x 65536 overflows an int, but here it is 4294967296 and
// refused. Exactly 4096 x 4096 passes, and so does 16384 x 1024.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && int64_t{width} * height <= MAX_PIXELS;
}

}  // namespace

// Sizes below 1 become 1, so there is at least one pixel: (0, -5) gives a 1 x 1 image. `pixels_`
// is sized from the clamped members, which works because they are declared before it.
Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

// Built on the first call and kept until the process ends. Callers get the same object, so a
// change made through one of them shows for all.
std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->SetName("white");
    return t;
  }();
  return white;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  // A header that cannot be read skips this branch; the load below then fails too and supplies the
  // reason for the log.
  if (stbi_info(path.c_str(), &width, &height, &channels) && !SizeAllowed(width, height)) {
    Log::Warning("Texture: image \"" + path + "\" claims " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels, over the cap of " + std::to_string(MAX_PIXELS) +
                 "; using white");
    return White();
  }
  // The final 4 asks for RGBA whatever the file holds, which the row copies rely on; `channels`
  // still reports the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) {
    Log::Warning("Texture: cannot read image \"" + path + "\" (" + stbi_failure_reason() +
                 "), using white");
    return White();
  }
  auto texture = FromTopDown(data, width, height);
  stbi_image_free(data);
  texture->SetName(path);
  return texture;
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes) {
  int width = 0, height = 0, channels = 0;
  // The decoder takes its length as an int, so a longer buffer has to be turned away before the
  // casts that follow.
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                             &channels) &&
       !SizeAllowed(width, height))) {
    return nullptr;
  }
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                              &height, &channels, 4);
  if (!data) {
    return nullptr;
  }
  auto texture = FromTopDown(data, width, height);
  stbi_image_free(data);
  return texture;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return {0, 0, 0, 0};
  }
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
  ++version_;
}

void Texture::SetPixels(std::vector<Color32> pixels) {
  // A vector of another size would break the index arithmetic of GetPixel and SavePng, so the old
  // image is kept.
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture: SetPixels got " + std::to_string(pixels.size()) + " pixels for a " +
               std::to_string(width_) + "x" + std::to_string(height_) + " image, ignored");
    return;
  }
  pixels_ = std::move(pixels);
  ++version_;
}

void Texture::Fill(Color32 color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  ++version_;
}

bool Texture::SavePng(const std::string& path) const {
  std::vector<Color32> topDown(pixels_.size());
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&topDown[static_cast<size_t>(height_ - 1 - y) * width_],
                &pixels_[static_cast<size_t>(y) * width_], static_cast<size_t>(width_) * 4);
  }
  if (!stbi_write_png(path.c_str(), width_, height_, 4, topDown.data(), width_ * 4)) {
    Log::Error("Texture: cannot write PNG \"" + path + "\"");
    return false;
  }
  return true;
}

}  // namespace engine
