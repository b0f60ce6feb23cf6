/*
 * Checks the on-screen labels that point to places in the world: text, position, arrow and
 * lifetime. Enabling a CameraTarget makes the scene's CameraTargetManager create a label from its
 * template, and disabling the target removes it. On a step the controller of the label writes the
 * title and distance and places the label over its target, or holds it at a screen edge when the
 * target is out of view. The tests therefore build the UI first, then a marker, then step the
 * world before they read a position. The camera stands at the origin and looks along positive z.
 */
#include "game/interaction/CameraTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ProcessState.h"
#include "game/interaction/CameraTargetController.h"
#include "game/interaction/CameraTargetManager.h"
#include "tests/game/ui/LocalizationFixture.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// The label takes its screen offset from the size of this title, so these two numbers are also the
// margins expected at the screen edges: a label centre stays 80 from the sides and 20 from the top
// and bottom.
constexpr float TITLE_WIDTH = 80;
constexpr float TITLE_HEIGHT = 20;

class CameraTargetTest : public testing::LocalizationFixture {
 protected:
  // The world is built after the localization fixture is ready and destroyed before that fixture
  // is torn down. Holding it by pointer makes this order possible, since a plain member would be
  // built before SetUp.
  void SetUp() override {
    LocalizationFixture::SetUp();
    world = std::make_unique<engine::testing::HeadlessWorld>();
    auto& cameraObject = world->Create("Camera");
    camera = &cameraObject.AddComponent<engine::Camera>();
  }
  void TearDown() override {
    // The process state is reset while the engine still exists, and the base fixture is taken down
    // last.
    ProcessState::Reset();
    world.reset();
    LocalizationFixture::TearDown();
  }

  // The UI: a screen canvas holding the manager and its (inactive) label template.
  CameraTargetManager& Manager() {
    auto& canvasObject = world->Create("UI");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    auto& managerObject = world->Create("Targets", &canvasObject.transform);
    managerObject.AddComponent<engine::RectTransform>();
    auto& label = world->Create("Label", &canvasObject.transform);
    label.AddComponent<engine::RectTransform>();
    auto& controller = label.AddComponent<CameraTargetController>();
    auto& title = world->Create("Title", &label.transform);
    title.AddComponent<engine::RectTransform>().SetSizeDelta({TITLE_WIDTH, TITLE_HEIGHT});
    controller.titleText = &title.AddComponent<engine::Text>();
    auto& distance = world->Create("Distance", &label.transform);
    distance.AddComponent<engine::RectTransform>();
    controller.distanceText = &distance.AddComponent<engine::Text>();
    auto& arrow = world->Create("Arrow", &label.transform);
    controller.arrow = &arrow.AddComponent<engine::RectTransform>();
    // The arrow starts hidden and is shown when a label is held at an edge. The template is
    // switched off as well, so it never appears as a label of its own.
    arrow.SetActive(false);
    label.SetActive(false);
    auto& manager = managerObject.AddComponent<CameraTargetManager>();
    manager.targetTemplate = &label;
    return manager;
  }
  engine::SceneObject& Place(engine::Vector3 position, std::string name = "Place") {
    auto& place = world->Create(std::move(name));
    place.transform.SetPosition(position);
    return place;
  }
  // The place is switched off while the marker gets its title and flag, because enabling is the
  // moment the label is created from them. If a manager exists, marker.controller is set by the
  // time this returns.
  CameraTarget& Marker(engine::SceneObject& place, std::string title, bool localized = false) {
    place.SetActive(false);
    auto& marker = place.AddComponent<CameraTarget>();
    marker.title = std::move(title);
    marker.localized = localized;
    place.SetActive(true);
    return marker;
  }
  // Reads the label's world position as screen pixels, which works because it lies on a screen
  // canvas. The y axis points up, so a small y is near the bottom edge.
  engine::Vector2 LabelAt(const CameraTarget& marker) {
    engine::Vector3 p = marker.controller->Owner().transform.Position();
    return {p.x, p.y};
  }

  std::unique_ptr<engine::testing::HeadlessWorld> world;
  engine::Camera* camera = nullptr;
};

TEST(CameraTargetDistanceTest, MetresBelowTwoHundredThenKilometresWithOneDecimal) {
  struct Case {
    float metres;
    const char* text;
  };
  // Metres are cut to whole numbers, so 199.9 gives 199m and not 200m. The change of unit comes at
  // exactly 200, which reads 0.2km, and 12345 becomes 12.3km.
  for (const Case& c : {Case{150.7f, "150m"}, Case{900, "0.9km"}, Case{200, "0.2km"}, Case{0, "0m"},
                        Case{199.9f, "199m"}, Case{12345, "12.3km"}}) {
    EXPECT_EQ(CameraTargetController::DistanceText(c.metres), c.text) << c.metres;
  }
}

TEST_F(CameraTargetTest, ALabelFollowsItsTargetWithTitleAndDistance) {
  Manager();
  CameraTarget& marker = Marker(Place({0, 0, 150.7f}), "Gas station");
  ASSERT_TRUE(marker.controller);
  world->Step(2);
  CameraTargetController& label = *marker.controller;
  EXPECT_EQ(label.Title(), "Gas station");
  EXPECT_EQ(label.distanceText->text, "150m");
  // The offset equals the size of the title. The edge tests rely on this when they expect a label
  // at TITLE_WIDTH or at the screen width less TITLE_WIDTH.
  EXPECT_EQ(label.screenOffset, (engine::Vector2{TITLE_WIDTH, TITLE_HEIGHT}));
  // Straight ahead: the middle of the screen.
  EXPECT_NEAR(LabelAt(marker).x, engine::Screen::Width() / 2.0f, 0.5f);
  EXPECT_NEAR(LabelAt(marker).y, engine::Screen::Height() / 2.0f, 0.5f);

  // Turning the distance off stops the updates but does not clear the text. At 900 metres it would
  // read 0.9km, yet the old 150m remains.
  marker.displayDistance = false;
  marker.SetTitle("Car service");
  marker.Owner().transform.SetPosition({0, 0, 900});
  world->Step();
  EXPECT_EQ(label.Title(), "Car service");
  EXPECT_EQ(label.distanceText->text, "150m");  // no longer written
}

TEST_F(CameraTargetTest, TargetsOffScreenOrBehindStayInsideTheEdgesOnTheirOwnSide) {
  Manager();
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  struct Case {
    engine::Vector3 position;
    float x;  // expected, or -1 to check only the side
    float y;
    const char* what;
  };
  for (const Case& c : {
           // Targets behind the camera are the hard cases, because a plain projection mirrors them
           // to the wrong side. One at (40, 0, -10) lies more to the right than behind and goes to
           // the right edge, while one straight behind goes to the middle of the bottom edge.
           Case{{500, 0, 10}, w - TITLE_WIDTH, h / 2, "far right, ahead"},
           Case{{0, 0, -50}, w / 2, TITLE_HEIGHT, "straight behind: bottom edge"},
           Case{{40, 0, -10}, w - TITLE_WIDTH, -1, "behind and to the right: right edge"},
           Case{{-40, 0, -10}, TITLE_WIDTH, -1, "behind and to the left: left edge"},
           Case{{-1, -1, -50}, -1, TITLE_HEIGHT, "just behind, low-left: bottom, not a corner"},
       }) {
    CameraTarget& marker = Marker(Place(c.position), "t");
    world->Step();
    const engine::Vector2 at = LabelAt(marker);
    // Expected edge positions are positive, so -1 can mean that this axis has no exact value. The
    // bounds below still apply to it.
    if (c.x >= 0) {
      EXPECT_NEAR(at.x, c.x, 0.5f) << c.what;
    }
    if (c.y >= 0) {
      EXPECT_NEAR(at.y, c.y, 0.5f) << c.what;
    }
    EXPECT_GE(at.x, TITLE_WIDTH - 0.5f) << c.what;
    EXPECT_LE(at.x, w - TITLE_WIDTH + 0.5f) << c.what;
    EXPECT_GE(at.y, TITLE_HEIGHT - 0.5f) << c.what;
    EXPECT_LE(at.y, h - TITLE_HEIGHT + 0.5f) << c.what;
    // Never the bottom-left corner the mirrored projection would give.
    EXPECT_FALSE(std::abs(at.x - TITLE_WIDTH) < 1 && std::abs(at.y - TITLE_HEIGHT) < 1) << c.what;
    // Removes this label before the next case, so the labels do not share the screen.
    marker.Owner().SetActive(false);
  }
}

// A label held at the edge is not where its place is: its arrow shows the way. A label never
// covers a shown HUD control it keeps off.
TEST_F(CameraTargetTest, AHeldLabelPointsItsArrowAtThePlaceAndKeepsOffHudControls) {
  CameraTargetManager& manager = Manager();
  // The control hangs under the canvas next to the manager, so both are laid out in the same
  // screen space.
  auto& control = world->Create("Button", &manager.Owner().transform.Parent()->Owner().transform);
  auto& controlRect = control.AddComponent<engine::RectTransform>();
  controlRect.SetSizeDelta({200, 100});  // in the middle of the screen
  manager.keepOut.emplace_back(&controlRect);
  // Hidden during the first half, the control cannot push labels aside, so what the loop sees
  // comes from the screen edges alone.
  control.SetActive(false);
  struct Case {
    engine::Vector3 position;
    bool held;
    float degrees;  // the arrow's turn when held
    const char* what;
  };
  // Angles run counterclockwise from pointing right: 0 is right, 180 left and 270 down. For the
  // label that is not held the angle is unused.
  for (const Case& c : {Case{{0, 0, 50}, false, 0, "straight ahead"},
                        Case{{500, 0, 10}, true, 0, "far right: points right"},
                        Case{{-500, 0, 10}, true, 180, "far left: points left"},
                        Case{{0, 0, -50}, true, 270, "straight behind: points down"}}) {
    CameraTarget& marker = Marker(Place(c.position), "t");
    world->Step();
    engine::RectTransform& arrow = *marker.controller->arrow;
    EXPECT_EQ(arrow.Owner().ActiveSelf(), c.held) << c.what;
    if (c.held) {
      EXPECT_NEAR(arrow.OwnerTransform().LocalEulerAngles().z, c.degrees, 0.5f) << c.what;
      const engine::Vector2 offset = arrow.AnchoredPosition();
      // This is the dot product of the arrow's offset and the direction it points in, with
      // 0.0174533 turning degrees into radians. A positive result means the arrow sits on the side
      // it points to. At 270 degrees it comes down to -offset.y > 0, an arrow below the label's
      // centre.
      EXPECT_GT(
          offset.x * std::cos(c.degrees * 0.0174533f) + offset.y * std::sin(c.degrees * 0.0174533f),
          0)
          << c.what << ": the arrow sits on the place's side";
    }
    marker.Owner().SetActive(false);
  }

  control.SetActive(true);
  CameraTarget& ahead = Marker(Place({0, 0, 50}), "t");
  world->Step();
  const engine::Vector2 at = LabelAt(ahead);
  const engine::Vector2 centre{engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f};
  // The control is 200 by 100 around the middle, so its half sizes are 100 and 50. The label's
  // centre is clear of it once it is that far away on either axis.
  const bool clear = std::abs(at.x - centre.x) >= 100 || std::abs(at.y - centre.y) >= 50;
  EXPECT_TRUE(clear) << "the label covers the control at " << at.x << "," << at.y;
  EXPECT_FALSE(ahead.controller->arrow->Owner().ActiveSelf()) << "moved aside, not held";
  control.SetActive(false);
  // The label returns to the middle after a single step, so the shift is worked out afresh and not
  // kept from the frame before.
  world->Step();
  EXPECT_NEAR(LabelAt(ahead).x, centre.x, 0.5f) << "a hidden control keeps nothing off";
  EXPECT_NEAR(LabelAt(ahead).y, centre.y, 0.5f);
}

TEST_F(CameraTargetTest, DisablingTheObjectRemovesItsLabelAndEnablingMakesANewOne) {
  CameraTargetManager& manager = Manager();
  engine::SceneObject& place = Place({0, 0, 20});
  CameraTarget& marker = Marker(place, "Garage");
  // This reference does not keep the label alive. It turns false once the label is destroyed,
  // which is how the removal is seen after the step.
  engine::Ref<engine::SceneObject> first = &marker.controller->Owner();
  EXPECT_EQ(manager.activeTargets.size(), 1u);
  place.SetActive(false);
  world->Step();
  EXPECT_FALSE(first);
  EXPECT_TRUE(manager.activeTargets.empty());
  place.SetActive(true);
  ASSERT_TRUE(marker.controller);
  EXPECT_NE(&marker.controller->Owner(), first.Get());
  EXPECT_EQ(marker.controller->Title(), "Garage");
  // Stopping a null target is harmless and returns false, as there is no label to remove.
  EXPECT_FALSE(manager.StopProjection(nullptr));
}

TEST_F(CameraTargetTest, WithoutAManagerMarkersDoNothingAndKeepTheirValuesForLater) {
  engine::SceneObject& place = Place({0, 0, 20});
  CameraTarget& added = CameraTarget::AddTarget(place, "Put the pistol", false, false);
  EXPECT_FALSE(added.controller);
  // A marker without a label must also get through a normal frame.
  world->Step();
  // A marker added on an inactive object, the manager arriving later.
  engine::SceneObject& hidden = Place({0, 0, 30}, "Hidden");
  hidden.SetActive(false);
  CameraTarget& waiting = CameraTarget::AddTarget(hidden, "Pay here", true, false);
  // The manager arrives after both markers. The hidden one gets its label on its first activation,
  // while the one already active is switched off and on below, because enabling is what asks for a
  // label.
  Manager();
  hidden.SetActive(true);
  ASSERT_TRUE(waiting.controller);
  EXPECT_EQ(waiting.controller->Title(), "Pay here");
  place.SetActive(false);
  place.SetActive(true);
  ASSERT_TRUE(added.controller);
  EXPECT_EQ(added.controller->Title(), "Put the pistol");
  // The display flag given to AddTarget before there was a manager still reaches the label made
  // later.
  EXPECT_FALSE(added.controller->DisplayDistance);
}

TEST_F(CameraTargetTest, LocalizedTitlesAreTranslatedByTheScenesTextManager) {
  // The text manager has to be in the scene before the marker is enabled, since the title is
  // already translated when it is read without a step in between.
  world->Create("Texts").AddComponent<TextLocalizationManager>();
  Manager();
  CameraTarget& marker = Marker(Place({0, 0, 20}), "hello", /*localized=*/true);
  EXPECT_EQ(marker.controller->Title(), "Hello");
  // An unknown key gives an empty title, not the key itself. Without the localized flag the text
  // is shown as given, so the same hello stays in lower case below.
  marker.SetTitle("no such text");
  EXPECT_EQ(marker.controller->Title(), "");
  CameraTarget& plain = Marker(Place({0, 0, 25}), "hello", /*localized=*/false);
  EXPECT_EQ(plain.controller->Title(), "hello");
}

}  // namespace
}  // namespace game
