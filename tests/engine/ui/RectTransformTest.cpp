/*
 * Drives RectTransform inside a live world with an overlay canvas, where world units are screen
 * pixels. Elements are placed through layouts or world positions, and the results are read back as
 * world corners, anchored positions and hit tests. Changes of screen size and canvas scale are
 * read after a frame has run, while a change to a parent's own size must reach its children
 * without one.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/scene/Instantiate.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

bool Near(Vector3 a, Vector3 b) {
  return Vector3::ApproxEqual(a, b, 1e-3f);
}
bool Near(Vector2 a, Vector2 b) {
  return Vector2::ApproxEqual(a, b, 1e-3f);
}

TEST(RectTransformTest, OverlayCanvasMakesWorldPositionsScreenPixels) {
  UiWorld ui;
  SceneObject& e = ui.Element("e", {100, 50, 40, 20});
  // Bottom-left pivot at (100, 50) on the screen.
  EXPECT_TRUE(Near(e.transform.Position(), {100, 50, 0}));
  // Corners run clockwise from the bottom-left: 0 is bottom-left, 1 top-left, 2 top-right. Two
  // opposite ones are enough to fix an unrotated rect.
  auto corners = e.GetComponent<RectTransform>()->WorldCorners();
  EXPECT_TRUE(Near(corners[0], {100, 50, 0}));
  EXPECT_TRUE(Near(corners[2], {140, 70, 0}));

  // Code places an element by its world position, as a marker over a world point does.
  e.transform.SetPosition({300, 200, 5});
  RectTransform& r = *e.GetComponent<RectTransform>();
  // Anchors and pivot are at the bottom-left, so the anchored position worked back from the world
  // position equals its x and y. The rect now starts at x 300, which puts 299 just outside.
  EXPECT_TRUE(Near(r.AnchoredPosition(), {300, 200}));
  EXPECT_TRUE(r.ContainsScreenPoint({310, 210}));
  EXPECT_FALSE(r.ContainsScreenPoint({299, 210}));
  EXPECT_FLOAT_EQ(e.transform.LocalPosition().z, 5) << "depth is left alone";
}

TEST(RectTransformTest, AnchoredElementsFollowAChangedScreenSize) {
  UiWorld ui;
  struct Placed {
    const char* name;
    RectLayout layout;
    // Expected screen rect as a function of the screen size.
    Rect (*expected)(float w, float h);
  };
  RectLayout corner;
  corner.anchorMin = corner.anchorMax = {1, 1};
  corner.pivot = {1, 1};
  corner.sizeDelta = {80, 40};
  corner.anchoredPosition = {-10, -10};
  RectLayout bar = RectLayout::Stretch();
  bar.anchorMin = {0, 0};
  bar.anchorMax = {1, 0};
  bar.pivot = {0.5f, 0};
  bar.sizeDelta = {-20, 60};
  bar.anchoredPosition = {0, 5};
  // Only the size is set: the expected rect relies on a default layout having its anchors and
  // pivot in the middle.
  RectLayout centred;
  centred.sizeDelta = {100, 100};
  const Placed placed[] = {
      {"corner", corner,
       [](float w, float h) {
         return Rect{w - 90, h - 50, 80, 40};
       }},
      {"bar", bar,
       [](float w, float) {
         return Rect{10, 5, w - 20, 60};
       }},
      {"centred", centred,
       [](float w, float h) {
         return Rect{w / 2 - 50, h / 2 - 50, 100, 100};
       }},
  };
  std::vector<RectTransform*> rects;
  for (const Placed& p : placed) {
    SceneObject& o = ui.world.Create(p.name, &ui.canvasObject.transform);
    rects.push_back(&o.AddComponent<RectTransform>());
    rects.back()->SetLayout(p.layout);
  }
  for (auto [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{480, 800}}) {
    ui.input.SetScreenSize(w, h);
    ui.Step();
    for (size_t i = 0; i < rects.size(); ++i) {
      Rect want = placed[i].expected(static_cast<float>(w), static_cast<float>(h));
      auto c = rects[i]->WorldCorners();
      EXPECT_TRUE(Near(c[0], {want.XMin(), want.YMin(), 0})) << placed[i].name << " at " << w;
      EXPECT_TRUE(Near(c[2], {want.XMax(), want.YMax(), 0})) << placed[i].name << " at " << w;
    }
  }
}

TEST(RectTransformTest, ScaleWithScreenSizeMatchesWidthOrHeight) {
  UiWorld ui;
  ui.canvas->scaleMode = CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
  ui.canvas->referenceResolution = {800, 600};
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  // The scale blends the width ratio and the height ratio by match, 0 taking the width and 1 the
  // height. The blend is geometric: 1600x300 at 0.5 has ratios 2 and 0.5, and sqrt(2 * 0.5) is 1,
  // where a plain average would give 1.25.
  const Case cases[] = {
      {800, 600, 0, 1},  {1600, 1200, 0, 2},   {1600, 600, 0, 2},
      {1600, 600, 1, 1}, {1600, 300, 0.5f, 1}, {400, 300, 1, 0.5f},
  };
  for (const Case& c : cases) {
    ui.input.SetScreenSize(c.w, c.h);
    ui.canvas->matchWidthOrHeight = c.match;
    ui.Step();
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " " << c.match;
    // The canvas rect always covers the screen.
    EXPECT_NEAR(ui.canvas->Rect().Width() * c.scale, static_cast<float>(c.w), 1e-2f);
    auto corners = ui.canvas->Rect().WorldCorners();
    EXPECT_TRUE(Near(corners[2], {static_cast<float>(c.w), static_cast<float>(c.h), 0}));
  }
}

TEST(RectTransformTest, ScreenPointToLocalThroughScaleAndRotation) {
  UiWorld ui;
  SceneObject& e = ui.Element("e", {400, 300, 100, 50});
  RectTransform& r = *e.GetComponent<RectTransform>();
  r.SetPivot({0.5f, 0.5f});
  // The pivot is the centre now, so this puts the centre, and with it the origin of the turn and
  // the scale, at (400, 300).
  r.SetAnchoredPosition({400, 300});
  e.transform.SetLocalScale({2, 2, 1});
  e.transform.SetLocalEulerAngles({0, 0, 90});
  // Turned a quarter counter-clockwise and doubled: its local +x points up the screen.
  std::optional<Vector2> local = r.ScreenPointToLocalPoint({400, 340});
  // Stops the test before an empty result is dereferenced. The point is 40 pixels above the
  // centre; undoing the quarter turn gives (40, 0), and undoing the doubling gives (20, 0).
  ASSERT_TRUE(local);
  EXPECT_TRUE(Near(*local, {20, 0}));
  EXPECT_TRUE(r.ContainsScreenPoint({400, 390}));   // 45 local units up: inside the 50 half
  EXPECT_FALSE(r.ContainsScreenPoint({460, 300}));  // 30 local units along -y: outside 25
  EXPECT_TRUE(r.ContainsScreenPoint({440, 300}));
}

TEST(RectTransformTest, AFlatScaleWithZeroDepthStillTakesHits) {
  UiWorld ui;
  SceneObject& control = ui.Panel("thumb control", {100, 100, 50, 50});
  // A zero z scale makes the matrix singular, so a hit test cannot depend on a full 3D inverse.
  // The control covers 100 to 200 on both axes; its child inherits the doubling and covers 100 to
  // 120.
  control.transform.SetLocalScale({2, 2, 0});
  SceneObject& child = ui.Panel("icon", {0, 0, 10, 10}, &control.transform);
  EXPECT_TRUE(control.GetComponent<RectTransform>()->ContainsScreenPoint({190, 190}));
  EXPECT_TRUE(child.GetComponent<RectTransform>()->ContainsScreenPoint({115, 115}));
  EXPECT_EQ(ui.ui.RaycastTop({115, 115}), &child);
  EXPECT_EQ(ui.ui.RaycastTop({180, 180}), &control);
}

TEST(RectTransformTest, ChildrenKeepAnchoredPositionsWhenTheParentResizes) {
  UiWorld ui;
  SceneObject& parent = ui.Element("parent", {0, 0, 200, 100});
  // Not built with Element, which anchors to the bottom-left: a child anchored there would stay
  // put when the parent grows.
  SceneObject& child = ui.world.Create("child", &parent.transform);
  RectTransform& c = child.AddComponent<RectTransform>();
  RectLayout l;
  l.anchorMin = l.anchorMax = {1, 1};
  l.pivot = {1, 1};
  l.sizeDelta = {20, 10};
  c.SetLayout(l);
  EXPECT_TRUE(Near(child.transform.Position(), {200, 100, 0}));
  parent.GetComponent<RectTransform>()->SetSizeDelta({300, 150});
  // At once, not only after the next layout pass.
  EXPECT_TRUE(Near(child.transform.Position(), {300, 150, 0}));
  EXPECT_TRUE(Near(c.AnchoredPosition(), {0, 0}));
}

TEST(RectTransformTest, AClonePlacedUnderAnotherParentKeepsItsAnchoredPosition) {
  UiWorld ui;
  SceneObject& listA = ui.Element("a", {0, 0, 100, 100});
  SceneObject& listB = ui.Element("b", {300, 300, 200, 200});
  SceneObject& row = ui.world.Create("row", &listA.transform);
  RectTransform& r = row.AddComponent<RectTransform>();
  RectLayout l;
  l.anchorMin = {0, 1};
  l.anchorMax = {1, 1};
  l.pivot = {0.5f, 1};
  l.sizeDelta = {0, 20};
  l.anchoredPosition = {0, -5};
  r.SetLayout(l);
  // The layout is carried over, not the world position. The row's width is the anchor span plus 0,
  // so it grows from 100 to 200, and its top edge lies 5 below the new parent's top at 500.
  SceneObject& copy = Instantiate(row, &listB.transform);
  RectTransform& cr = *copy.GetComponent<RectTransform>();
  EXPECT_TRUE(Near(cr.AnchoredPosition(), {0, -5}));
  EXPECT_NEAR(cr.Width(), 200, 1e-3f) << "stretched over the new parent";
  auto corners = cr.WorldCorners();
  EXPECT_TRUE(Near(corners[1], {300, 495, 0}));
}

}  // namespace
}  // namespace engine
