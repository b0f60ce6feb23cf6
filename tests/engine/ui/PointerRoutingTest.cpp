/*
 * Checks which element receives a pointer event and in what order the events arrive. Small scenes
 * are built from panels, with recording components that append to one shared log; touches or mouse
 * input are then injected and the log is compared with an exact sequence. The table covers hit
 * testing for single taps: stacking, groups, masks and disabled parts. The later tests follow a
 * pointer over several steps, through clicks, drags, hover, destruction and canvas order. Since
 * the log is shared, it has to be emptied before each scene.
 */
#include "engine/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

// One log for all recorders, so the order of events between different objects can be checked too.
// It lives as long as the process and keeps its entries until someone clears it.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// Takes every pointer event and writes "<object>:<event>" to Heard().
class Recorder final : public Component,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler,
                       public DropHandler {
 public:
  CITYDRIVE_COMPONENT(Recorder)
  bool logHover = false;
  // Kept apart from the text log, which holds only names, so a test can also check how far and
  // where each drag event went.
  std::vector<Vector2> dragDeltas;
  std::vector<Vector2> dragPositions;

  void OnPointerEnter(PointerEventData&) override { Hover("enter"); }
  void OnPointerExit(PointerEventData&) override { Hover("exit"); }
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData&) override { Log("click"); }
  void OnBeginDrag(PointerEventData&) override { Log("begin"); }
  void OnDrag(PointerEventData& d) override {
    dragDeltas.push_back(d.delta);
    dragPositions.push_back(d.position);
    Log("drag");
  }
  void OnEndDrag(PointerEventData&) override { Log("end"); }
  void OnDrop(PointerEventData&) override { Log("drop"); }

 private:
  void Log(const char* what) { Heard().push_back(Owner().Name() + ":" + what); }
  // Hover is recorded only on request. Otherwise enter and exit entries would mix into the press
  // and drag sequences that the other tests compare exactly.
  void Hover(const char* what) {
    if (logHover) {
      Log(what);
    }
  }
};

// Presses and clicks only: no drag handler, so moving never starts a drag.
class PressRecorder final : public Component,
                            public PointerDownHandler,
                            public PointerUpHandler,
                            public PointerClickHandler {
 public:
  CITYDRIVE_COMPONENT(PressRecorder)
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData&) override { Log("click"); }

 private:
  void Log(const char* what) { Heard().push_back(Owner().Name() + ":" + what); }
};

class PointerRoutingTest : public ::testing::Test {
 protected:
  // Entries left by an earlier test would otherwise still be in the static log.
  void SetUp() override { Heard().clear(); }

  UiWorld ui;
};

TEST_F(PointerRoutingTest, RoutingTable) {
  // Each case builds a small scene, taps at a point, and lists what was heard.
  struct Case {
    const char* name;
    // A plain function pointer is enough because the builders capture nothing. They work on the
    // world passed in, which hides the fixture's own member of the same name.
    void (*build)(UiWorld& ui);
    Vector2 tap;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a tap on a plain handler",
       [](UiWorld& ui) {
         ui.Panel("a", {0, 0, 100, 100}).AddComponent<Recorder>();
       },
       {50, 50},
       {"a:down", "a:up", "a:click"}},
      {"a miss",
       [](UiWorld& ui) {
         ui.Panel("a", {0, 0, 100, 100}).AddComponent<Recorder>();
       },
       {150, 50},
       {}},
      {"an image child without handlers passes the events to its parent",
       [](UiWorld& ui) {
         SceneObject& p = ui.Panel("parent", {0, 0, 100, 100});
         p.AddComponent<Recorder>();
         // The icon covers 10 to 30 on both axes, so the tap at 15, 15 hits it first. It has no
         // handler, and the search moves up to the parent.
         ui.Panel("icon", {10, 10, 20, 20}, &p.transform);
       },
       {15, 15},
       {"parent:down", "parent:up", "parent:click"}},
      {"the later sibling is on top",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 100, 100}).AddComponent<Recorder>();
         // The two overlap from x 50 to 100, and the tap at 75 falls in that strip.
         ui.Panel("above", {50, 0, 100, 100}).AddComponent<Recorder>();
       },
       {75, 50},
       {"above:down", "above:up", "above:click"}},
      {"a top image without handlers blocks what is below",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 100, 100}).AddComponent<Recorder>();
         // The cover's image takes the hit and neither it nor its ancestors handle the event. The
         // search goes up the hierarchy, not down to a sibling underneath, so nothing is heard.
         ui.Panel("cover", {0, 0, 100, 100});
       },
       {50, 50},
       {}},
      {"an image that is not a raycast target lets the tap through",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 100, 100}).AddComponent<Recorder>();
         ui.Panel("cover", {0, 0, 100, 100}).GetComponent<Image>()->raycastTarget = false;
       },
       {50, 50},
       {"below:down", "below:up", "below:click"}},
      {"an opacity group that does not block lets the tap through its subtree",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 100, 100}).AddComponent<Recorder>();
         SceneObject& group = ui.Element("group", {0, 0, 100, 100});
         // The setting reaches the whole subtree: the panel inside has an image and a recorder of
         // its own, yet is passed over.
         group.AddComponent<CanvasGroup>().blocksRaycasts = false;
         ui.Panel("inside", {0, 0, 100, 100}, &group.transform).AddComponent<Recorder>();
       },
       {50, 50},
       {"below:down", "below:up", "below:click"}},
      {"a group that ignores its parents blocks again",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 100, 100}).AddComponent<Recorder>();
         SceneObject& group = ui.Element("group", {0, 0, 100, 100});
         group.AddComponent<CanvasGroup>().blocksRaycasts = false;
         SceneObject& inner = ui.Panel("inner", {0, 0, 100, 100}, &group.transform);
         // This group no longer inherits the outer group's setting, and its own blocking flag is
         // left at the default, so the panel can be hit again.
         inner.AddComponent<CanvasGroup>().ignoreParentGroups = true;
         inner.AddComponent<Recorder>();
       },
       {50, 50},
       {"inner:down", "inner:up", "inner:click"}},
      {"a mask clips hits on its children",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 200, 100}).AddComponent<Recorder>();
         SceneObject& mask = ui.Element("mask", {0, 0, 100, 100});
         mask.AddComponent<Mask>();
         // The child is 200 wide but the mask only 100. At x 150 the tap is inside the child's
         // rectangle and outside the mask, so it falls through to the panel below.
         ui.Panel("wide", {0, 0, 200, 100}, &mask.transform).AddComponent<Recorder>();
       },
       {150, 50},
       {"below:down", "below:up", "below:click"}},
      {"inside the mask the child takes the tap",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 200, 100}).AddComponent<Recorder>();
         SceneObject& mask = ui.Element("mask", {0, 0, 100, 100});
         mask.AddComponent<Mask>();
         ui.Panel("wide", {0, 0, 200, 100}, &mask.transform).AddComponent<Recorder>();
       },
       {50, 50},
       {"wide:down", "wide:up", "wide:click"}},
      {"a circular mask clips its corners",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 100, 100}).AddComponent<Recorder>();
         SceneObject& mask = ui.Element("round", {0, 0, 100, 100});
         // The circle has its centre at 50, 50 and a radius of 50. The tap at 8, 8 is about 59
         // away from the centre: inside the square, outside the circle.
         mask.AddComponent<Mask>().shape = UiClipShape::ELLIPSE;
         ui.Panel("map", {0, 0, 100, 100}, &mask.transform).AddComponent<Recorder>();
       },
       {8, 8},
       {"below:down", "below:up", "below:click"}},
      {"an inactive element takes nothing",
       [](UiWorld& ui) {
         ui.Panel("below", {0, 0, 100, 100}).AddComponent<Recorder>();
         SceneObject& off = ui.Panel("off", {0, 0, 100, 100});
         off.AddComponent<Recorder>();
         off.SetActive(false);
       },
       {50, 50},
       {"below:down", "below:up", "below:click"}},
      {"a disabled recorder is skipped for its parent",
       [](UiWorld& ui) {
         SceneObject& p = ui.Panel("parent", {0, 0, 100, 100});
         p.AddComponent<Recorder>();
         // Only the recorder is disabled. The child's image still takes the hit, and the search
         // for a handler then goes past the disabled component to the parent.
         ui.Panel("child", {0, 0, 100, 100}, &p.transform)
             .AddComponent<Recorder>()
             .SetEnabled(false);
       },
       {50, 50},
       {"parent:down", "parent:up", "parent:click"}},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps panels from earlier cases from covering the tap point.
    UiWorld world;
    Heard().clear();
    c.build(world);
    world.Tap(c.tap);
    EXPECT_EQ(Heard(), c.expected) << c.name;
  }
}

TEST_F(PointerRoutingTest, DisabledButtonBlocksButDoesNotClick) {
  SceneObject& below = ui.Panel("below", {0, 0, 100, 100});
  below.AddComponent<Recorder>();
  SceneObject& b = ui.Panel("button", {0, 0, 100, 100});
  Button& button = b.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  ui.Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  button.interactable = false;
  ui.Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Heard().empty()) << "the button still covers what is below";
  button.interactable = true;
  // The button's own flag is switched back on first, so the group is the only thing left that can
  // stop the click.
  b.AddComponent<CanvasGroup>().interactable = false;
  ui.Tap({50, 50});
  EXPECT_EQ(clicks, 1) << "a non-interactable group disables the controls in it";
  EXPECT_FALSE(button.Click()) << "clicking from code obeys the same rule";
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedElement) {
  ui.Panel("a", {0, 0, 100, 100}).AddComponent<PressRecorder>();
  ui.Panel("b", {200, 0, 100, 100}).AddComponent<PressRecorder>();
  ui.Down(1, {50, 50});
  // The release goes to the element that was pressed, not to the one under the finger: b hears
  // nothing at all, and a gets its up without a click.
  ui.Up(1, {250, 50});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a:down", "a:up"}));
  Heard().clear();
  // Sliding off and back on still clicks: the press is not a drag.
  ui.Down(1, {50, 50});
  // At x 150 the finger is in the gap between the two panels, and the release at 60 is over a
  // again. Only the place of the release decides about the click.
  ui.Move(1, {150, 50});
  ui.Up(1, {60, 50});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST_F(PointerRoutingTest, DragStartsPastTheThresholdWithDeltasAndPositions) {
  SceneObject& surface = ui.Panel("surface", {0, 0, 400, 400});
  Recorder& r = surface.AddComponent<Recorder>();
  ui.ui.dragThresholdPixels = 10;
  ui.Down(1, {100, 100});
  ui.Move(1, {105, 100});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"surface:down"})) << "5 px is below the threshold";
  // Now 12 px from the press, past the threshold of 10, so begin and the first drag come from this
  // one move. Its delta is 112 - 105 = 7, because the earlier 5 px move was already an event,
  // although it was not sent as a drag.
  ui.Move(1, {112, 100});
  ui.Move(1, {112, 130});
  ui.Up(1, {112, 130});
  // The click still comes after a drag here because the pressed element is also the dragged one
  // and the release is over it. The end of the drag is reported last, after the drop.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"surface:down", "surface:begin", "surface:drag",
                                               "surface:drag", "surface:up", "surface:click",
                                               "surface:drop", "surface:end"}));
  ASSERT_EQ(r.dragDeltas.size(), 2u);
  EXPECT_EQ(r.dragDeltas[0], (Vector2{7, 0})) << "movement since the previous event";
  EXPECT_EQ(r.dragDeltas[1], (Vector2{0, 30}));
  EXPECT_EQ(r.dragPositions[1], (Vector2{112, 130}));
}

// A drag surface behind a button, like a scroll view around its rows.
class DragOnly final : public Component, public BeginDragHandler, public DragHandler {
 public:
  CITYDRIVE_COMPONENT(DragOnly)
  Vector2 moved;
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& d) override { moved += d.delta; }
};

TEST_F(PointerRoutingTest, DraggingAwayFromAButtonCancelsItsClick) {
  SceneObject& list = ui.Panel("list", {0, 0, 300, 300});
  DragOnly& drag = list.AddComponent<DragOnly>();
  // A child of the list, so a press lands on the button while a drag finds its handler one level
  // up.
  SceneObject& row = ui.Panel("row", {0, 100, 300, 50}, &list.transform);
  Button& button = row.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  ui.Drag({50, 120}, {56, 125});  // under the threshold: a tap
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(drag.moved, Vector2{});

  // The press starts on the row, at y 100 to 150, and moves 80 px up. The list receives the full
  // 80, including the part covered before the threshold was passed.
  ui.Drag({50, 120}, {50, 200});
  EXPECT_EQ(clicks, 1) << "the drag took the pointer";
  EXPECT_EQ(drag.moved, (Vector2{0, 80}));
  EXPECT_FALSE(button.IsPressed()) << "the button was released when the drag began";
}

TEST_F(PointerRoutingTest, TwoTouchesAreRoutedApart) {
  ui.Panel("left", {0, 0, 100, 100}).AddComponent<Recorder>();
  ui.Panel("right", {300, 0, 100, 100}).AddComponent<Recorder>();
  // Both touches go down within one step, and are heard in the order they were injected. The
  // second is released first, to show that each touch remembers its own pressed element.
  ui.input.InjectTouchDown(1, {50, 50});
  ui.input.InjectTouchDown(2, {350, 50});
  ui.Step();
  ui.input.InjectTouchUp(2, {350, 50});
  ui.Step();
  ui.input.InjectTouchUp(1, {50, 50});
  ui.Step();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"left:down", "right:down", "right:up", "right:click",
                                               "left:up", "left:click"}));
}

TEST_F(PointerRoutingTest, MouseHoverEntersAndExitsUpTheHierarchy) {
  SceneObject& panel = ui.Panel("panel", {0, 0, 200, 200});
  panel.AddComponent<Recorder>().logHover = true;
  SceneObject& item = ui.Panel("item", {0, 0, 50, 50}, &panel.transform);
  item.AddComponent<Recorder>().logHover = true;
  ui.input.InjectMouseMove({100, 100});
  ui.Step();
  ui.input.InjectMouseMove({10, 10});
  ui.Step();
  // Back from the item to the bare panel. Only the item's exit is logged: the pointer counted as
  // inside the panel while it was over its child, so the panel is neither left nor entered again.
  ui.input.InjectMouseMove({100, 100});
  ui.Step();
  ui.input.InjectMouseMove({500, 500});
  ui.Step();
  EXPECT_EQ(Heard(),
            (std::vector<std::string>{"panel:enter", "item:enter", "item:exit", "panel:exit"}));
  EXPECT_FALSE(ui.ui.IsPointerOverUi(InputSystem::MOUSE_TOUCH_ID));
}

TEST_F(PointerRoutingTest, DestroyingThePressedElementMidPressIsHarmless) {
  SceneObject& a = ui.Panel("a", {0, 0, 100, 100});
  a.AddComponent<Recorder>();
  ui.Down(1, {50, 50});
  Destroy(a);
  ui.Step();
  // The touch is still down although its element is gone. The move and the release fall where the
  // panel used to be, yet must produce no further entries. The reference a must not be used after
  // the step above.
  ui.Move(1, {80, 80});
  ui.Up(1, {80, 80});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a:down"}));
}

TEST_F(PointerRoutingTest, TheMouseClicksAndDragsLikeAFinger) {
  SceneObject& surface = ui.Panel("surface", {0, 0, 400, 400});
  Recorder& r = surface.AddComponent<Recorder>();
  ui.input.InjectMouseMove({100, 100});
  ui.input.InjectMouseButton(MouseButton::LEFT, true);
  // Press and release are injected before a single step, and both must still be heard, along with
  // the click. The second press is spread over several steps so that the move between them can
  // become a drag.
  ui.input.InjectMouseButton(MouseButton::LEFT, false);
  ui.Step();
  ui.input.InjectMouseButton(MouseButton::LEFT, true);
  ui.Step();
  ui.input.InjectMouseMove({100, 150});
  ui.Step();
  ui.input.InjectMouseButton(MouseButton::LEFT, false);
  ui.Step();
  EXPECT_EQ(Heard(),
            (std::vector<std::string>{"surface:down", "surface:up", "surface:click", "surface:down",
                                      "surface:begin", "surface:drag", "surface:up",
                                      "surface:click", "surface:drop", "surface:end"}));
  // The inner parentheses keep the preprocessor from splitting the macro argument at the comma
  // inside the braces.
  EXPECT_EQ(r.dragDeltas, std::vector<Vector2>{(Vector2{0, 50})});
  EXPECT_TRUE(ui.ui.IsPointerOverUi(InputSystem::MOUSE_TOUCH_ID)) << "the mouse still hovers";
}

TEST_F(PointerRoutingTest, HigherSortingOrderCanvasIsOnTop) {
  SceneObject& popupObject = ui.world.Create("Popup");
  Canvas& popup = popupObject.AddComponent<Canvas>();
  popup.sortingOrder = 5;
  ui.Step();
  // Created directly under the popup's object so that it belongs to that canvas. It stretches over
  // its parent and needs an image to be hit. Between canvases the sorting order decides, ahead of
  // the rule that later siblings are on top.
  SceneObject& front = ui.world.Create("front", &popupObject.transform);
  front.AddComponent<RectTransform>().SetLayout(RectLayout::Stretch());
  front.AddComponent<Image>();
  front.AddComponent<Recorder>();
  // Created later on the lower canvas, still under the popup.
  ui.Panel("back", {0, 0, 800, 600}).AddComponent<Recorder>();
  ui.Tap({400, 300});
  EXPECT_EQ(Heard(), (std::vector<std::string>{"front:down", "front:up", "front:click"}));
}

}  // namespace
}  // namespace engine
