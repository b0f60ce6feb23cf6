/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into a
 * rectangle, with no scene or canvas involved. Layouts are resolved against a parent rect and
 * compared with a small tolerance. The later tests change a layout through its setters and resolve
 * it again, so a setter is judged by the rectangle it yields. Y grows upward, so a rect's x and y
 * name its bottom-left corner.
 */
#include "engine/ui/RectLayout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

::testing::AssertionResult SameRect(const Rect& a, const Rect& b) {
  // The tolerance is absolute, in layout units. Floats near 1920, the largest coordinate used
  // here, are about 0.0001 apart, so a few rounding steps still pass. A NaN fails, since every
  // comparison with it is false.
  const float eps = 1e-3f;
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
      std::fabs(a.width - b.width) <= eps && std::fabs(a.height - b.height) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs (" << b.x
         << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

struct LayoutCase {
  const char* name;
  RectLayout layout;
  Rect parent;
  Rect expectedInParent;
};

RectLayout Make(Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchored) {
  RectLayout l;
  l.anchorMin = aMin;
  l.anchorMax = aMax;
  l.pivot = pivot;
  l.sizeDelta = sizeDelta;
  l.anchoredPosition = anchored;
  return l;
}

TEST(RectLayoutTest, RectInParentFollowsAnchorsPivotAndOffsets) {
  // The parent rect has its pivot in the middle, as a canvas of 800x600 does.
  const Rect parent{-400, -300, 800, 600};
  // Size is the anchor span times the parent size, plus sizeDelta. The pivot sits at its fraction
  // of the anchor span, shifted by anchoredPosition. For "half width, pivot left" the x anchors
  // fall at -200 and 200, so the width is 400 + 10 = 410 and the left edge, where the pivot is,
  // lies at -200 + 5 = -195.
  const LayoutCase cases[] = {
      {"centred",
       Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}),
       parent,
       {-50, -25, 100, 50}},
      {"centred moved",
       Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, -20}),
       parent,
       {-40, -45, 100, 50}},
      {"bottom-left corner",
       Make({0, 0}, {0, 0}, {0, 0}, {64, 32}, {8, 4}),
       parent,
       {-392, -296, 64, 32}},
      {"top-right, pivot top-right",
       Make({1, 1}, {1, 1}, {1, 1}, {64, 32}, {-8, -4}),
       parent,
       {328, 264, 64, 32}},
      {"stretched full",
       Make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}),
       parent,
       {-400, -300, 800, 600}},
      {"stretched with margins",
       Make({0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}),
       parent,
       {-390, -280, 780, 560}},
      {"horizontal strip at top",
       Make({0, 1}, {1, 1}, {.5f, 1}, {0, 50}, {0, 0}),
       parent,
       {-400, 250, 800, 50}},
      {"half width, pivot left",
       Make({.25f, 0}, {.75f, 1}, {0, .5f}, {10, 0}, {5, 0}),
       parent,
       {-195, -300, 410, 600}},
      {"parent off origin",
       Make({0, 0}, {0, 0}, {.5f, .5f}, {10, 10}, {0, 0}),
       {100, 200, 50, 50},
       {95, 195, 10, 10}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_TRUE(SameRect(c.layout.RectInParent(c.parent), c.expectedInParent)) << c.name;
    // The own-space rect is the same rect moved so the pivot sits at the origin.
    Rect local = c.layout.LocalRect(c.parent.Size());
    // LocalRect gets only the parent's size, so the parent's position comes back in through the
    // pivot. In "parent off origin" the local rect is (-5, -5, 10, 10) and the pivot is at (100,
    // 200), which gives (95, 195).
    Vector2 pivotAt = c.layout.PivotInParent(c.parent);
    EXPECT_TRUE(SameRect({local.x + pivotAt.x, local.y + pivotAt.y, local.width, local.height},
                         c.expectedInParent))
        << c.name;
  }
}

TEST(RectLayoutTest, AnchoredRectsFollowAChangedParentSize) {
  // The corner rect ends 10 in from the right edge, so its x is width - 10 - 120. The bar's top is
  // 5 below the parent's top, so its bottom is height - 5 - 60.
  RectLayout corner = Make({1, 0}, {1, 0}, {1, 0}, {120, 40}, {-10, 10});
  RectLayout bar = Make({0, 1}, {1, 1}, {.5f, 1}, {-20, 60}, {0, -5});
  for (Vector2 screen : {Vector2{800, 600}, Vector2{1920, 1080}, Vector2{360, 640}}) {
    Rect parent{0, 0, screen.x, screen.y};
    EXPECT_TRUE(SameRect(corner.RectInParent(parent), {screen.x - 130, 10, 120, 40}));
    EXPECT_TRUE(SameRect(bar.RectInParent(parent), {10, screen.y - 65, screen.x - 20, 60}));
  }
}

TEST(RectLayoutTest, OffsetsMoveOneCornerOnly) {
  RectLayout l = Make({0, 0}, {1, 1}, {.25f, .75f}, {-20, -20}, {3, 4});
  const Rect parent{0, 0, 200, 100};
  Rect before = l.RectInParent(parent);
  // With the pivot off-centre, moving one corner has to change both sizeDelta and
  // anchoredPosition. The rect goes from (8, 19)-(188, 99) to (13, 26)-(188, 99).
  l.SetOffsetMin(l.OffsetMin() + Vector2{5, 7});
  Rect afterMin = l.RectInParent(parent);
  EXPECT_TRUE(SameRect(afterMin, Rect::MinMaxRect(before.XMin() + 5, before.YMin() + 7,
                                                  before.XMax(), before.YMax())));
  l.SetOffsetMax(l.OffsetMax() - Vector2{2, 3});
  EXPECT_TRUE(
      SameRect(l.RectInParent(parent), Rect::MinMaxRect(afterMin.XMin(), afterMin.YMin(),
                                                        afterMin.XMax() - 2, afterMin.YMax() - 3)));
  // Offsets of a stretched rect are its margins from the parent's edges.
  EXPECT_FLOAT_EQ(l.OffsetMin().x, l.RectInParent(parent).XMin() - 0);
  EXPECT_FLOAT_EQ(l.OffsetMax().y, l.RectInParent(parent).YMax() - 100);
}

TEST(RectLayoutTest, SizeWithCurrentAnchorsKeepsThePivotPlace) {
  RectLayout l = Make({.2f, .5f}, {.6f, .5f}, {0, .5f}, {0, 30}, {0, 0});
  const Rect parent{0, 0, 500, 100};
  Vector2 pivotBefore = l.PivotInParent(parent);
  // The anchors span 200 units horizontally, so a width of 50 needs a sizeDelta.x of 50 - 200 =
  // -150. Vertically the anchors coincide and sizeDelta.y is the height itself: 70 around the
  // pivot at y 50 puts the bottom at 15.
  l.SetSizeWithCurrentAnchors(RectAxis::HORIZONTAL, 50, parent.Size());
  l.SetSizeWithCurrentAnchors(RectAxis::VERTICAL, 70, parent.Size());
  EXPECT_TRUE(SameRect(l.RectInParent(parent), {100, 15, 50, 70}));
  EXPECT_EQ(l.PivotInParent(parent), pivotBefore);
}

TEST(RectLayoutTest, InsetFromEachParentEdge) {
  const Rect parent{0, 0, 400, 300};
  struct EdgeCase {
    RectEdge edge;
    Rect expected;  // only the axis of the edge is checked
  };
  const EdgeCase cases[] = {
      {RectEdge::LEFT, {10, 0, 50, 0}},
      {RectEdge::RIGHT, {340, 0, 50, 0}},
      {RectEdge::BOTTOM, {0, 10, 0, 50}},
      {RectEdge::TOP, {0, 240, 0, 50}},
  };
  for (const EdgeCase& c : cases) {
    // The inset is measured to the rect's edge, so the pivot must not shift the result: RIGHT
    // gives 400 - 10 - 50 = 340 for all three pivots.
    for (float pivot : {0.0f, 0.3f, 1.0f}) {
      RectLayout l;
      l.pivot = {pivot, pivot};
      l.SetInsetAndSizeFromParentEdge(c.edge, 10, 50);
      Rect r = l.RectInParent(parent);
      bool horizontal = c.edge == RectEdge::LEFT || c.edge == RectEdge::RIGHT;
      if (horizontal) {
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << static_cast<int>(c.edge) << " " << pivot;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
      } else {
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << static_cast<int>(c.edge) << " " << pivot;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
      }
    }
  }
}

}  // namespace
}  // namespace engine
