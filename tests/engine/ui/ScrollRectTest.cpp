/*
 * Scrolls a list five times as tall as its view by setters, touch drags, the mouse wheel and
 * inertia, and checks where the content ends up. The content is pinned by its top-left, so its
 * anchored y is 0 at the top and 800 at the bottom, and the normalised position is 1 - y / 800.
 * The fixture starts with inertia off, so positions are exact once the finger lifts.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

class ScrollRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 200x200 view over a 200x1000 list pinned at its top.
    view = &ui.Panel("view", {100, 100, 200, 200});
    view->AddComponent<Mask>();
    content = &ui.Element("content", {0, 0, 200, 1000}, &view->transform);
    RectTransform& c = *content->GetComponent<RectTransform>();
    c.SetAnchors({0, 1}, {0, 1});
    c.SetPivot({0, 1});
    // Set last, so the content starts at the view's top-left whatever the anchor and pivot changes
    // did to its position.
    c.SetAnchoredPosition({0, 0});
    scroll = &view->AddComponent<ScrollRect>();
    scroll->content = &c;
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->onValueChanged.AddListener([this](Vector2 v) { heard.push_back(v); });
  }
  RectTransform& Content() { return *content->GetComponent<RectTransform>(); }

  UiWorld ui;
  SceneObject* view = nullptr;
  SceneObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> heard;
};

TEST_F(ScrollRectTest, NormalisedPositionGetAndSet) {
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f) << "at the top";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Content().AnchoredPosition().y, 800, 1e-3f) << "moved up by content - view";
  // A quarter up from the bottom: (1 - 0.25) * 800 = 600.
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(Content().AnchoredPosition().y, 600, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
  EXPECT_FALSE(heard.empty());
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-4f) << "content no wider than view";
}

TEST_F(ScrollRectTest, DragMovesTheContentAndStopsAtTheEnds) {
  ui.Drag({200, 150}, {200, 250});
  EXPECT_NEAR(Content().AnchoredPosition().y, 100, 1e-3f) << "the whole movement, threshold too";
  EXPECT_NEAR(Content().AnchoredPosition().x, 0, 1e-3f) << "horizontal scrolling is off";
  // The finger moves 1850 pixels, more than the 800 of travel, and ends outside both view and
  // screen; the content still follows and stops at its end.
  ui.Drag({200, 150}, {200, 2000}, 2);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
  ui.Drag({200, 250}, {200, -2000}, 2);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollRectTest, WheelScrollsTheViewUnderTheMouse) {
  // Starting halfway, at y 400, leaves room on both sides, so the limit at an end cannot hide the
  // step. Wheel up lowers y, towards the top of the list.
  scroll->SetVerticalNormalizedPosition(0.5f);
  float y = Content().AnchoredPosition().y;
  ui.input.InjectMouseMove({200, 200});
  ui.input.InjectMouseWheel({0, 1});
  ui.Step();
  EXPECT_NEAR(Content().AnchoredPosition().y, y - scroll->scrollSensitivity, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaGlidesAndSlowsDown) {
  scroll->inertia = true;
  ui.Down(1, {200, 120});
  for (int i = 1; i <= 5; ++i) {
    // Each Move runs a frame, so the finger travels 20 pixels per frame and a speed can build up.
    // About 700 units of travel remain for the glide.
    ui.Move(1, {200, 120 + 20.0f * static_cast<float>(i)});
  }
  ui.Up(1, {200, 220});
  float released = Content().AnchoredPosition().y;
  float speed = scroll->Velocity().y;
  EXPECT_GT(speed, 0);
  ui.Step(10);
  EXPECT_GT(Content().AnchoredPosition().y, released);
  EXPECT_LT(scroll->Velocity().y, speed);
}

TEST_F(ScrollRectTest, RowsClickWhenTappedAndScrollWhenDragged) {
  // The content's top is at screen y 300, so this row covers 250 to 300 and the first tap at 275
  // lands in its middle.
  SceneObject& row = ui.Panel("row", {0, 950, 200, 50}, &content->transform);
  int clicks = 0;
  row.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  ui.Tap({200, 275});
  EXPECT_EQ(clicks, 1);
  ui.Drag({200, 275}, {200, 285}, 1);  // 10 px: the default threshold
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(Content().AnchoredPosition().y, 10, 1e-3f);
  // Rows scrolled out of the view are clipped by its mask and take no taps.
  scroll->SetVerticalNormalizedPosition(0);
  ui.Tap({200, 275});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
