#include "game/interaction/ScreenKeepOut.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/SceneObject.h"

namespace game {

namespace {

// Each area can push once; a push can only land on another area a few times over.
constexpr int PASSES = 4;

engine::Rect Bounds(engine::RectTransform& area) {
  std::array<engine::Vector3, 4> c = area.WorldCorners();
  float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
  for (const engine::Vector3& p : c) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

bool OnScreen(engine::Vector2 p, engine::Vector2 half, engine::Vector2 screen) {
  return p.x >= half.x && p.y >= half.y && p.x <= screen.x - half.x && p.y <= screen.y - half.y;
}

}  // namespace

engine::Vector2 KeepClear(engine::Vector2 centre, engine::Vector2 halfSize,
                          const KeepOutAreas& areas, engine::Vector2 screen) {
  for (int pass = 0; pass < PASSES; ++pass) {
    bool moved = false;
    for (const engine::Ref<engine::RectTransform>& ref : areas) {
      engine::RectTransform* area = ref.Get();
      if (!area || !area->Owner().ActiveInHierarchy()) {
        continue;
      }
      const engine::Rect r = Bounds(*area);
      const float x0 = r.x - halfSize.x - KEEP_OUT_MARGIN;
      const float x1 = r.XMax() + halfSize.x + KEEP_OUT_MARGIN;
      const float y0 = r.y - halfSize.y - KEEP_OUT_MARGIN;
      const float y1 = r.YMax() + halfSize.y + KEEP_OUT_MARGIN;
      if (centre.x <= x0 || centre.x >= x1 || centre.y <= y0 || centre.y >= y1) {
        continue;
      }
      const std::array<engine::Vector2, 4> ways = {
          engine::Vector2{x0, centre.y}, engine::Vector2{x1, centre.y},
          engine::Vector2{centre.x, y0}, engine::Vector2{centre.x, y1}};
      engine::Vector2 best = ways[0];
      float bestCost = std::numeric_limits<float>::max();
      for (const engine::Vector2& way : ways) {
        // A place off the screen counts only when no way stays on it.
        const float cost = (way - centre).Length() + (OnScreen(way, halfSize, screen) ? 0 : 1e6f);
        if (cost < bestCost) {
          bestCost = cost;
          best = way;
        }
      }
      centre = best;
      moved = true;
    }
    if (!moved) {
      break;
    }
  }
  return centre;
}

}  // namespace game
