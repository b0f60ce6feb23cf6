#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
  if (!sprite.IsSet()) {
    return;
  }
  RectTransform& rect = Rect();
  rect.SetSizeWithCurrentAnchors(RectAxis::HORIZONTAL, sprite.size.x);
  rect.SetSizeWithCurrentAnchors(RectAxis::VERTICAL, sprite.size.y);
}

engine::Rect Image::DrawRect(const engine::Rect& rect) const {
  if (!preserveAspect || !sprite.IsSet() || sprite.size.x <= 0 || sprite.size.y <= 0 ||
      rect.width <= 0 || rect.height <= 0) {
    return rect;
  }
  float spriteAspect = sprite.size.x / sprite.size.y;
  float rectAspect = rect.width / rect.height;
  engine::Rect r = rect;
  if (spriteAspect > rectAspect) {
    r.height = rect.width / spriteAspect;
    r.y += (rect.height - r.height) * 0.5f;
  } else {
    r.width = rect.height * spriteAspect;
    r.x += (rect.width - r.width) * 0.5f;
  }
  return r;
}

namespace {

// Maps a point of the drawn rect to the sprite's UV rect.
Vector2 UvAt(const engine::Rect& r, const engine::Rect& uv, Vector2 p) {
  float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
  float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
  return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

// Where the ray from `centre` at `degrees` (0 = +x, counter-clockwise) leaves the rect.
Vector2 EdgePoint(const engine::Rect& r, Vector2 centre, float degrees) {
  float rad = degrees * Mathf::DEG2RAD;
  Vector2 dir{std::cos(rad), std::sin(rad)};
  float best = 1e30f;
  if (dir.x > 1e-6f) {
    best = std::min(best, (r.XMax() - centre.x) / dir.x);
  } else if (dir.x < -1e-6f) {
    best = std::min(best, (r.XMin() - centre.x) / dir.x);
  }
  if (dir.y > 1e-6f) {
    best = std::min(best, (r.YMax() - centre.y) / dir.y);
  } else if (dir.y < -1e-6f) {
    best = std::min(best, (r.YMin() - centre.y) / dir.y);
  }
  if (best > 1e29f) {
    best = 0;
  }
  Vector2 p = centre + dir * std::max(best, 0.0f);
  return {Mathf::Clamp(p.x, r.XMin(), r.XMax()), Mathf::Clamp(p.y, r.YMin(), r.YMax())};
}

struct RadialSetup {
  Vector2 centre;
  float startDegrees;  // the direction the sweep starts from
  float sweepDegrees;  // the whole sweep at fill amount 1
};

RadialSetup Radial(FillMethod method, int origin, const engine::Rect& r) {
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::RADIAL_90) {
    // Corners bottom-left, top-left, top-right, bottom-right; the sweep spans the corner's
    // inside quarter, starting from the edge a clockwise sweep starts from.
    const Vector2 corners[4] = {
        {r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
    const float starts[4] = {90, 0, 270, 180};
    return {corners[origin], starts[origin], 90};
  }
  const Vector2 mids[4] = {{r.Center().x, r.YMin()},
                           {r.XMin(), r.Center().y},
                           {r.Center().x, r.YMax()},
                           {r.XMax(), r.Center().y}};
  if (method == FillMethod::RADIAL_180) {
    const float starts[4] = {180, 90, 0, 270};
    return {mids[origin], starts[origin], 180};
  }
  // From the centre toward the origin edge.
  const float starts[4] = {270, 180, 90, 0};
  return {r.Center(), starts[origin], 360};
}

}  // namespace

void Image::OnPopulateMesh(UiMesh& mesh, const engine::Rect& rect, Color c) {
  engine::Rect r = DrawRect(rect);
  engine::Rect uv = sprite.IsSet() ? sprite.uv : engine::Rect{0, 0, 1, 1};
  if (type == ImageType::SIMPLE || fillAmount_ >= 1) {
    mesh.AddQuad(r, uv, c);
    return;
  }
  if (fillAmount_ <= 0) {
    return;
  }
  if (fillMethod == FillMethod::HORIZONTAL || fillMethod == FillMethod::VERTICAL) {
    engine::Rect part = r;
    bool fromMax = fillOrigin == 1;
    if (fillMethod == FillMethod::HORIZONTAL) {
      part.width = r.width * fillAmount_;
      part.x = fromMax ? r.XMax() - part.width : r.x;
    } else {
      part.height = r.height * fillAmount_;
      part.y = fromMax ? r.YMax() - part.height : r.y;
    }
    Vector2 uvMin = UvAt(r, uv, part.Position());
    Vector2 uvMax = UvAt(r, uv, part.Position() + part.Size());
    mesh.AddQuad(part, engine::Rect::MinMaxRect(uvMin.x, uvMin.y, uvMax.x, uvMax.y), c);
    return;
  }
  // The sweep runs in the picture's unit square, so a fill amount is a share of the area
  // whatever the rect's aspect; the outline is then stretched over the rect.
  const engine::Rect unit{0, 0, 1, 1};
  RadialSetup setup = Radial(fillMethod, fillOrigin, unit);
  // Clockwise sweeps turn toward smaller angles.
  float sign = fillClockwise ? -1.0f : 1.0f;
  if ((fillMethod == FillMethod::RADIAL_90 || fillMethod == FillMethod::RADIAL_180) &&
      !fillClockwise) {
    // The start angles are those of clockwise sweeps; a counter-clockwise one starts at the
    // other end of the same span.
    setup.startDegrees -= setup.sweepDegrees;
  }
  float sweep = setup.sweepDegrees * fillAmount_;
  float end = setup.startDegrees + sign * sweep;
  // The outline runs along the square's edge from start to end, through every corner between.
  std::vector<float> angles{setup.startDegrees};
  const Vector2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  for (Vector2 corner : corners) {
    Vector2 d = corner - setup.centre;
    if (d.SqrLength() < 1e-8f) {
      continue;
    }
    float a = std::atan2(d.y, d.x) * Mathf::RAD2DEG;
    for (int k = -2; k <= 2; ++k) {
      float candidate = a + 360.0f * static_cast<float>(k);
      float along = (candidate - setup.startDegrees) * sign;
      if (along > 1e-3f && along < sweep - 1e-3f) {
        angles.push_back(candidate);
      }
    }
  }
  std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) {
    return (a - setup.startDegrees) * sign < (b - setup.startDegrees) * sign;
  });
  angles.push_back(end);
  auto place = [&](Vector2 u) { return Vector2{r.x + u.x * r.width, r.y + u.y * r.height}; };
  Vector2 centre = place(setup.centre);
  uint32_t centreIndex = mesh.AddVertex(centre, UvAt(r, uv, centre), c);
  uint32_t previous = 0;
  for (size_t i = 0; i < angles.size(); ++i) {
    Vector2 p = place(EdgePoint(unit, setup.centre, angles[i]));
    uint32_t index = mesh.AddVertex(p, UvAt(r, uv, p), c);
    if (i > 0) {
      mesh.AddTriangle(centreIndex, previous, index);
    }
    previous = index;
  }
}

}  // namespace engine
