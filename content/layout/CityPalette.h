// The colours of the city, shared by its materials in the game and its picture from above, so
// the map looks like the streets. Eight-bit sRGB with alpha.
#pragma once

#include <array>
#include <cstdint>

namespace content {

struct Rgba8 {
  std::uint8_t r, g, b, a = 255;
};

namespace palette {
inline constexpr Rgba8 GRASS{86, 128, 62};
inline constexpr Rgba8 PARK{98, 150, 70};
inline constexpr Rgba8 ROAD{58, 58, 62};
inline constexpr Rgba8 PAVEMENT{165, 160, 152};
inline constexpr Rgba8 LOT{128, 128, 124};
inline constexpr Rgba8 LAKEBED{92, 80, 58};
inline constexpr Rgba8 MARKING{235, 235, 225};
inline constexpr Rgba8 WATER{50, 100, 160, 170};
inline constexpr Rgba8 DEEP_WATER{30, 70, 135, 200};
inline constexpr Rgba8 WALL{120, 114, 108};
inline constexpr Rgba8 TREE_CROWN{52, 100, 44};
// Building colours by LayoutSolid::palette.
inline constexpr std::array<Rgba8, 9> BUILDINGS = {{{150, 120, 110},
                                                    {140, 135, 125},
                                                    {120, 125, 140},
                                                    {155, 140, 115},
                                                    {130, 120, 130},
                                                    {125, 135, 125},
                                                    {170, 150, 120},
                                                    {120, 150, 170},
                                                    {190, 80, 70}}};
}  // namespace palette

}  // namespace content
