#include "game/interaction/ScreenKeepOut.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <vector>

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

// Every shown area, grown by the rect's half size and the margin: the centres it must not take.
std::vector<engine::Rect> Blocked(const KeepOutAreas& areas, engine::Vector2 halfSize) {
  std::vector<engine::Rect> blocked;
  for (const engine::Ref<engine::RectTransform>& ref : areas) {
    engine::RectTransform* area = ref.Get();
    if (area && area->Owner().ActiveInHierarchy()) {
      const engine::Rect r = Bounds(*area);
      blocked.push_back(engine::Rect::MinMaxRect(
          r.x - halfSize.x - KEEP_OUT_MARGIN, r.y - halfSize.y - KEEP_OUT_MARGIN,
          r.XMax() + halfSize.x + KEEP_OUT_MARGIN, r.YMax() + halfSize.y + KEEP_OUT_MARGIN));
    }
  }
  return blocked;
}

bool Clear(engine::Vector2 p, const std::vector<engine::Rect>& blocked) {
  return std::none_of(blocked.begin(), blocked.end(), [p](const engine::Rect& r) {
    return p.x > r.x && p.x < r.XMax() && p.y > r.y && p.y < r.YMax();
  });
}

// The nearest of the straight ways off each area that is clear of all of them and on the screen:
// pushing off one area at a time can land on the next and back again, where areas crowd.
std::optional<engine::Vector2> NearestClearWay(engine::Vector2 centre, engine::Vector2 halfSize,
                                               const std::vector<engine::Rect>& blocked,
                                               engine::Vector2 screen) {
  std::optional<engine::Vector2> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::Rect& r : blocked) {
    for (const engine::Vector2& way :
         {engine::Vector2{r.x, centre.y}, engine::Vector2{r.XMax(), centre.y},
          engine::Vector2{centre.x, r.y}, engine::Vector2{centre.x, r.YMax()}}) {
      const float distance = (way - centre).Length();
      if (distance < bestDistance && OnScreen(way, halfSize, screen) && Clear(way, blocked)) {
        bestDistance = distance;
        best = way;
      }
    }
  }
  return best;
}

}  // namespace

engine::Vector2 KeepClear(engine::Vector2 centre, engine::Vector2 halfSize,
                          const KeepOutAreas& areas, engine::Vector2 screen) {
  const std::vector<engine::Rect> blocked = Blocked(areas, halfSize);
  if (Clear(centre, blocked)) {
    return centre;
  }
  if (std::optional<engine::Vector2> way = NearestClearWay(centre, halfSize, blocked, screen)) {
    return *way;
  }
  // Nowhere clear of all: the least pushes, one area at a time.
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
