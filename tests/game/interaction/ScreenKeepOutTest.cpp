/*
 * Checks that a rect is pushed out of a set of screen areas by a short move that clears them all
 * and stays on the screen. Each case lays out its areas on a canvas, asks KeepClear for a place,
 * then compares it with a worked position and tests it for overlap independently.
 */
#include "game/interaction/ScreenKeepOut.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::Vector2;

constexpr Vector2 SCREEN{1280, 720};
constexpr Vector2 HALF{40, 20};  // the rect kept clear

class ScreenKeepOutTest : public ::testing::Test {
 protected:
  ScreenKeepOutTest() {
    auto& canvas = world->Create("UI");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    ui = &canvas.transform;
  }
  // An area with its centre at `centre`, `size` wide and high, in screen pixels.
  void Area(Vector2 centre, Vector2 size) {
    auto& o = world->Create("Area", ui);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    o.transform.SetPosition({centre.x, centre.y, 0});
    areas.emplace_back(&rect);
  }
  // Corner 0 is the bottom left and corner 2 the top right. The comparisons are strict, so rects
  // that merely touch do not count as overlapping.
  bool Overlaps(Vector2 p) {
    for (const engine::Ref<engine::RectTransform>& area : areas) {
      const auto c = area->WorldCorners();
      if (p.x + HALF.x > c[0].x && p.x - HALF.x < c[2].x && p.y + HALF.y > c[0].y &&
          p.y - HALF.y < c[2].y) {
        return true;
      }
    }
    return false;
  }

  // Declared first, so it exists before the constructor body uses it and outlives the references
  // in `areas`.
  std::unique_ptr<engine::testing::HeadlessWorld> world =
      std::make_unique<engine::testing::HeadlessWorld>();
  engine::Transform* ui = nullptr;
  KeepOutAreas areas;
};

TEST_F(ScreenKeepOutTest, ARectLeavesEveryAreaByTheLeastWayThatClearsThemAll) {
  struct Case {
    const char* what;
    std::vector<std::pair<Vector2, Vector2>> areas;  // centre, size
    Vector2 from;
    Vector2 expected;
  };
  // Expected places keep 4 px of air. In the second case the area's top is 410, so y = 410 + 20 +
  // 4 = 434. In the third, the 30 px gaps between areas are too low for a 40 px rect, and x = 270
  // + 40 + 4 = 314. In the last, going left leaves the screen and going straight up keeps the left
  // edge at -10, so x = 110 + 40 + 4 = 154.
  for (const Case& c : std::vector<Case>{
           {"clear already: stays", {{{640, 360}, {100, 100}}}, {100, 100}, {100, 100}},
           {"one area: the nearest side", {{{640, 360}, {100, 100}}}, {650, 400}, {650, 434}},
           {"labels stacked above, a control below: beside the control, not back and forth",
            {{{200, 300}, {80, 40}}, {{200, 370}, {80, 40}}, {{170, 150}, {200, 200}}},
            {200, 250},
            {314, 250}},
           {"the near side off the screen: the far side",
            {{{60, 360}, {100, 100}}},
            {30, 360},
            {154, 360}},
       }) {
    // Removes the previous case's areas, so that each case is solved against its own alone.
    for (const engine::Ref<engine::RectTransform>& area : areas) {
      engine::Destroy(area->Owner());
    }
    world->Step();
    areas.clear();
    for (const auto& [centre, size] : c.areas) {
      Area(centre, size);
    }
    const Vector2 at = KeepClear(c.from, HALF, areas, SCREEN);
    EXPECT_NEAR(at.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(at.y, c.expected.y, 0.01f) << c.what;
    EXPECT_FALSE(Overlaps(at)) << c.what;
  }
}

}  // namespace
}  // namespace game
