/*
 * Projects a navigation mesh straight down onto a pixel grid, ignoring height. DrawNavMesh fits a
 * canvas to the given bounds, fills the triangles in mesh order and then draws the links, so that
 * no triangle hides them. Where triangles overlap in plan, the later one in the list shows, even
 * if it lies lower. Ground without a triangle keeps the dark grey the canvas starts with.
 */
#include "tools/navmap/NavMeshPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/navmap/CityNavInput.h"

namespace tools {

namespace {

using engine::Vector3;

std::array<std::uint8_t, 3> AreaColour(int area) {
  switch (area) {
    case AREA_ROAD:
      return {70, 72, 82};
    case AREA_PAVEMENT:
      return {200, 196, 178};
    case AREA_CROSSING:
      return {245, 215, 60};
    case engine::NavArea::WALKABLE:
      return {96, 168, 96};
    // The remainder is at most 189, so a channel ends at 249 or less and fits a byte. Area 6 gives
    // 188, 72, 246.
    default:
      // Any other area: a colour of its own.
      return {static_cast<std::uint8_t>(60 + area * 53 % 190),
              static_cast<std::uint8_t>(60 + area * 97 % 190),
              static_cast<std::uint8_t>(60 + area * 31 % 190)};
  }
}

class Canvas {
 public:
  Canvas(const engine::Bounds& area, int pixels) : min_(area.Min()) {
    Vector3 size = area.Size();
    // One scale serves both axes, so shapes keep their proportions: bounds of 200 by 100 at 1024
    // pixels give 5.12 and a height of 512. The minimum of 1 avoids dividing by zero.
    scale_ = static_cast<float>(pixels) / std::max(size.x, 1.0f);
    picture_.width = pixels;
    picture_.height = std::max(1, static_cast<int>(std::ceil(size.z * scale_)));
    picture_.rgb.assign(static_cast<size_t>(picture_.width * picture_.height) * 3, 24);
    maxZ_ = area.Max().z;
  }
  float X(float x) const { return (x - min_.x) * scale_; }
  // Flipped because rows count from the top: the largest z lands on row 0.
  float Y(float z) const { return (maxZ_ - z) * scale_; }

  void Put(int x, int y, std::array<std::uint8_t, 3> c) {
    if (x >= 0 && y >= 0 && x < picture_.width && y < picture_.height) {
      std::copy(c.begin(), c.end(),
                picture_.rgb.begin() + (static_cast<ptrdiff_t>(y) * picture_.width + x) * 3);
    }
  }
  // Fills the pixels whose centres lie inside the triangle (either winding).
  void Triangle(Vector3 a, Vector3 b, Vector3 c, std::array<std::uint8_t, 3> colour) {
    float ax = X(a.x), ay = Y(a.z), bx = X(b.x), by = Y(b.z), cx = X(c.x), cy = Y(c.z);
    // Twice the signed area. Dividing by it below cancels the winding, and a triangle seen edge-on
    // is skipped before it could divide by zero.
    float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (std::fabs(area) < 1e-6f) {
      return;
    }
    int x0 = static_cast<int>(std::floor(std::min({ax, bx, cx})));
    int x1 = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    int y0 = static_cast<int>(std::floor(std::min({ay, by, cy})));
    int y1 = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    for (int y = std::max(y0, 0); y <= std::min(y1, picture_.height - 1); ++y) {
      for (int x = std::max(x0, 0); x <= std::min(x1, picture_.width - 1); ++x) {
        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // The weights of corners a and b; the third is what remains to 1, hence the test on their
        // sum. Borders count as inside, so triangles sharing an edge leave no gap.
        float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
        float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
        if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) {
          Put(x, y, colour);
        }
      }
    }
  }
  void Line(Vector3 a, Vector3 b, std::array<std::uint8_t, 3> colour) {
    float ax = X(a.x), ay = Y(a.z), bx = X(b.x), by = Y(b.z);
    // At least one step per pixel along the longer axis, so the line has no holes. The extra one
    // keeps the divisor above zero when both ends coincide.
    int steps = static_cast<int>(std::max(std::fabs(bx - ax), std::fabs(by - ay))) + 1;
    for (int i = 0; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      int x = static_cast<int>(ax + (bx - ax) * t), y = static_cast<int>(ay + (by - ay) * t);
      // Stamps a small cross at each step, making the line about three pixels thick; Put drops
      // whatever falls outside.
      for (int d = -1; d <= 1; ++d) {
        Put(x + d, y, colour);
        Put(x, y + d, colour);
      }
    }
  }
  citygen::CityPicture Take() { return std::move(picture_); }

 private:
  Vector3 min_;
  float maxZ_ = 0;
  float scale_ = 1;
  citygen::CityPicture picture_;
};

}  // namespace

citygen::CityPicture DrawNavMesh(const engine::NavMesh& mesh, const engine::Bounds& area,
                                 int pixels) {
  Canvas canvas(area, pixels);
  for (const engine::NavMesh::Triangle& t : mesh.Triangles()) {
    canvas.Triangle(t.a, t.b, t.c, AreaColour(t.area));
  }
  for (const engine::NavMesh::Link& link : mesh.Links()) {
    canvas.Line(link.start, link.end, {230, 40, 40});
  }
  return canvas.Take();
}

}  // namespace tools
