// Whether a point lies in a convex polygon given by its corners in order (either way round).
#pragma once

#include <array>
#include <vector>

namespace icons {

using Corners = std::vector<std::array<float, 2>>;

inline bool InsideConvex(const Corners& corners, float px, float py) {
  bool positive = false, negative = false;
  for (size_t i = 0; i < corners.size(); ++i) {
    auto [ax, ay] = corners[i];
    auto [bx, by] = corners[(i + 1) % corners.size()];
    float cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    positive |= cross > 0;
    negative |= cross < 0;
  }
  return !(positive && negative);
}

}  // namespace icons
