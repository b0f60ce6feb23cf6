// The city seen from above: surfaces, water, buildings shaded by height, trees and the named
// places with their labels, north up. The README shows it; the in-game map uses it as its
// background, so one pixel is always a fixed share of the layout's bounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/layout/CityLayout.h"

namespace citygen {

struct CityPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top (north), three bytes per pixel

  std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBB
};

CityPicture DrawCity(const content::CityLayout& layout, int pixels = 1024, bool labels = true);
// False, with one log line, when the file cannot be written.
bool WritePng(const CityPicture& picture, const std::filesystem::path& file);
// Rows from the top, `channels` bytes per pixel (3: RGB, 4: RGBA). False, with one log line, when
// the file cannot be written.
bool WritePngFile(const std::filesystem::path& file, int width, int height, int channels,
                  const std::uint8_t* pixels);

}  // namespace citygen
