// An RGBA8 image in memory: the texture of a material or a sprite, a font atlas page, a
// screenshot. Rows run from the bottom (row 0) up, matching screen space and GL. A failed load
// logs one line naming the file and gives the shared white texture, so drawing goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Trackable.h"
#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { POINT, BILINEAR };
enum class WrapMode { REPEAT, CLAMP };

class Texture final : public Trackable {
 public:
  Texture(int width, int height, Color32 fill = {255, 255, 255, 255});

  // A 1x1 opaque white texture shared by everyone (the "no texture" of a material).
  static std::shared_ptr<Texture> White();
  // PNG, JPEG, BMP or TGA by file path; White() and a log line when it cannot be read.
  static std::shared_ptr<Texture> LoadFile(const std::string& path);
  // Decodes an image file held in memory; null when it is not one.
  static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels row by row from the bottom row up.
  const std::vector<Color32>& Pixels() const { return pixels_; }
  // Coordinates outside the image are ignored on set and read as clear.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 color);
  void SetPixels(std::vector<Color32> pixels);  // must hold Width() * Height() values
  void Fill(Color32 color);

  FilterMode filterMode = FilterMode::BILINEAR;
  WrapMode wrapMode = WrapMode::REPEAT;
  // Filtered through a mip chain (made by the backend): surfaces seen from afar and aslant.
  bool mipmaps = false;

  // Bumped on every pixel change, so a backend knows when to upload again.
  std::uint64_t Version() const { return version_; }

  // Writes the image as PNG (top row first, as image files are); false and a log line on failure.
  bool SavePng(const std::string& path) const;

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<Color32> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
