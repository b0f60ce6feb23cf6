// The content's small pictures, drawn from data: a side view of each car model (nose to the
// right, every model at the same scale, so sizes compare) for the dealer and garage lists, and a
// flag for each offered language. RGBA with a clear background, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "content/templates/CarModels.h"
#include "engine/input/Language.h"

namespace icons {

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA
};

Icon DrawCarIcon(const content::CarModel& model, int width = 128);
// English, German and Spanish have their flags; any other language a plain grey card.
Icon DrawLanguageIcon(engine::Language language, int width = 64);

}  // namespace icons
