/*
 * Checks how a scanner on a walking character finds thumbs and cars around it, and how the
 * interaction canvas shows, places, fades and taps the controls of the thumbs found. Scanning
 * relies on the thumbs' trigger spheres, so many tests step the world first and create the scanner
 * afterwards, because its first pass runs as soon as it is activated. A later change shows at the
 * next pass, up to a third of a second on, hence the recurring waits of 0.34 s. Taps and key
 * presses enter through the input system and are judged by what the door behind the thumb does.
 */
#include "game/interaction/PlayerBehaviour.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "game/core/GlobalEvents.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/CarBehaviour.h"
#include "tests/game/interaction/ThumbTesting.h"

namespace game {
namespace {

// Differs from the thumbs' layer 15, so a mask built from it leaves the thumbs out.
constexpr int CAR_LAYER = 9;

// Adds a scanner, door handles and car layers to the thumb world, whose canvas and camera already
// exist when a test body starts.
class PlayerBehaviourTest : public testing::ThumbTest {
 protected:
  // The object stays inactive until radius and mask are set, since activation runs the first scan
  // at once. A test can therefore check the result right after this call, without a step.
  PlayerBehaviour& Scanner(engine::Vector3 at = {}, float radius = 3) {
    engine::SceneObject& o = world.Create("Walker");
    o.SetActive(false);
    o.transform.SetPosition(at);
    auto& scanner = o.AddComponent<PlayerBehaviour>();
    scanner.radius = radius;
    scanner.carLayer = engine::LayerMask::Of(CAR_LAYER);
    o.SetActive(true);
    return scanner;
  }
  // Puts the thumb half a metre above the door and ties the two together, so that using the thumb
  // works the door. A `sphere` of 0 adds no collider, which leaves the thumb to make its own.
  ButtonThumb& HandleOf(InteractiveCarPart& door, float sphere = 0.5f) {
    return Thumb<ButtonThumb>(
        door.Owner().transform.Position() + engine::Vector3{0, 0.5f, 0},
        [&door](ButtonThumb& t) { t.attachedObject = &door; }, nullptr, sphere);
  }
  // Recurses because a layer is set per object: colliders on a car's child objects must match the
  // scanner's car mask too, not just the root.
  static void SetLayerDeep(engine::SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (engine::Transform* child : o.transform.Children()) {
      SetLayerDeep(child->Owner(), layer);
    }
  }
};

// Creates the scanner before the thumb, the reverse of most tests here, to show that a thumb is
// picked up by a later pass and dropped again by another.
TEST_F(PlayerBehaviourTest, ThumbsComeAndGoAtTheNextScan) {
  PlayerBehaviour& scanner = Scanner();
  ButtonThumb& thumb = HandleOf(Door({2, 0, 0}));
  // The first pass ran at once, before the thumb had its trigger; the next one is due at 0.3333 s.
  Steps(1);
  EXPECT_FALSE(canvas->IsThumbShown(thumb));
  // Just past the scan period of 0.3333 s, so exactly one more pass has run.
  Seconds(0.34f);
  ASSERT_TRUE(canvas->IsThumbShown(thumb));
  ASSERT_TRUE(thumb.thumbObject);
  EXPECT_TRUE(thumb.thumbObject->ActiveSelf());
  EXPECT_EQ(scanner.interactiveThumbs.size(), 1u);

  // With a sphere of 0.5 m the nearest edge is now 9.5 m away, far outside the 3 m radius.
  thumb.Owner().transform.SetPosition({10, 0, 0});
  Seconds(0.34f);
  EXPECT_FALSE(canvas->IsThumbShown(thumb));
  EXPECT_FALSE(thumb.thumbObject);
  EXPECT_TRUE(scanner.interactiveThumbs.empty());
}

// The radius is settled as soon as the thumb is active, while the collider is looked for only
// after the world has stepped.
TEST_F(PlayerBehaviourTest, ThumbsGetTheirAuthoredSphereOrATenthOfAMetreAfterOnePhysicsStep) {
  ButtonThumb& authored = HandleOf(Door({2, 0, 0}), 0.5f);
  ButtonThumb& plain = HandleOf(Door({-2, 0, 0}), 0);
  EXPECT_FLOAT_EQ(authored.colliderRadius, 0.5f);
  EXPECT_FLOAT_EQ(plain.colliderRadius, 0.1f);
  Steps(2);
  ASSERT_NE(authored.Owner().GetComponent<engine::SphereCollider>(), nullptr);
  EXPECT_FLOAT_EQ(authored.Owner().GetComponent<engine::SphereCollider>()->Radius(), 0.5f);
  EXPECT_TRUE(authored.Owner().GetComponent<engine::SphereCollider>()->IsTrigger());
  ASSERT_NE(plain.Owner().GetComponent<engine::SphereCollider>(), nullptr);
  EXPECT_FLOAT_EQ(plain.Owner().GetComponent<engine::SphereCollider>()->Radius(), 0.1f);
  // Found by the sphere's edge: the authored one reaches into the 3 m scan, the plain one not.
  authored.Owner().transform.SetPosition({3.4f, 0, 0});
  // The authored edge lies at 3.4 - 0.5 = 2.9 m, inside the scan; the plain one at 3.3 - 0.1 = 3.2
  // m, outside. Measured by their centres, both would be missed.
  plain.Owner().transform.SetPosition({-3.3f, 0, 0});
  PlayerBehaviour& scanner = Scanner();
  EXPECT_TRUE(canvas->IsThumbShown(authored));
  EXPECT_FALSE(canvas->IsThumbShown(plain));
  EXPECT_EQ(scanner.interactiveThumbs.size(), 1u);
}

// Pins down that the last result wins, not the closest car: the first is 0.6 m to the side, the
// second more than 3 m off, and the second is expected.
TEST_F(PlayerBehaviourTest, TheNearCarIsTheLastOneThePhysicsQueryReturns) {
  EnterExitCar& first = SeatCar({0.6f, 0, 0});
  EnterExitCar& second = SeatCar({-1.2f, 0, 3});
  // Only the first car gets a body state. An empty CarBehaviourNear then proves that both
  // references come from the same, second car.
  first.Owner().AddComponent<CarBehaviour>();
  SetLayerDeep(first.Owner(), CAR_LAYER);
  SetLayerDeep(second.Owner(), CAR_LAYER);
  Steps(1);
  PlayerBehaviour& scanner = Scanner({0, 0.5f, 0}, 6);
  EXPECT_EQ(scanner.CarNear.Get(), &second) << "the closer one came first";
  EXPECT_FALSE(scanner.CarBehaviourNear) << "the second car has no body state";

  // Out of half the radius: no near car at the next scan.
  scanner.Owner().transform.SetPosition({0, 0.5f, -30});
  Seconds(0.34f);
  EXPECT_FALSE(scanner.CarNear);

  // The scanner goes back to where it found a car before, so the empty mask is the one thing that
  // can keep the result empty.
  scanner.carLayer = engine::LayerMask::Nothing();
  scanner.Owner().transform.SetPosition({0, 0.5f, 0});
  Seconds(0.34f);
  EXPECT_FALSE(scanner.CarNear) << "no car layer, no car";
}

// Disabling clears the thumbs at once, with no step in between, but leaves CarNear set; code
// reading it must not take it as proof that the scanner is running.
TEST_F(PlayerBehaviourTest, DisablingTheScannerHidesEveryThumbButKeepsTheNearCar) {
  EnterExitCar& car = SeatCar({0, 0, 0});
  SetLayerDeep(car.Owner(), CAR_LAYER);
  ButtonThumb& a = HandleOf(Door({1, 0, 0}));
  ButtonThumb& b = HandleOf(Door({-1, 0, 0}));
  Steps(2);
  PlayerBehaviour& scanner = Scanner();
  ASSERT_TRUE(canvas->IsThumbShown(a) && canvas->IsThumbShown(b));
  scanner.SetEnabled(false);
  EXPECT_FALSE(canvas->IsThumbShown(a));
  EXPECT_FALSE(canvas->IsThumbShown(b));
  EXPECT_TRUE(scanner.interactiveThumbs.empty());
  EXPECT_EQ(scanner.CarNear.Get(), &car);
}

TEST_F(PlayerBehaviourTest, AThumbDestroyedWhileShownLeavesNoControlBehind) {
  ButtonThumb& thumb = HandleOf(Door({2, 0, 0}));
  Steps(2);
  PlayerBehaviour& scanner = Scanner();
  ASSERT_TRUE(thumb.thumbObject);
  // Held separately because the thumb, and its own reference with it, is about to go. The Ref
  // reads as empty once the control is destroyed.
  engine::Ref<engine::SceneObject> control = thumb.thumbObject;
  engine::Destroy(thumb.Owner());
  Steps(2);
  EXPECT_FALSE(control) << "the canvas destroyed the orphaned control";
  EXPECT_TRUE(canvas->objects.empty());
  // The canvas has dropped the control by now; the scanner's own list is checked after a further
  // pass.
  Seconds(0.34f);
  EXPECT_TRUE(scanner.interactiveThumbs.empty());
}

TEST_F(PlayerBehaviourTest, ControlsSitOverTheirThumbAndGoBelowTheScreenBehindTheCamera) {
  ButtonThumb& thumb = HandleOf(Door({1, 0, 0}));
  Steps(2);
  Scanner();
  Steps(1);
  // The camera stands at (0, 1, -6) and the thumb at (1, 0.5, 0), so the control belongs right of
  // the middle of the 1280 px screen, at x above 640.
  const engine::Vector3 expected = camera->WorldToScreenPoint(thumb.SelfTransform().Position());
  EXPECT_NEAR(ControlAt(thumb).x, expected.x, 0.01f);
  EXPECT_NEAR(ControlAt(thumb).y, expected.y, 0.01f);
  EXPECT_GT(ControlAt(thumb).x, 640);

  // The thumb at z = 0 is now behind a camera at z = 6. Its control is parked at y = 1440, outside
  // the 720 px screen, instead of being hidden or destroyed.
  camera->Owner().transform.SetPosition({0, 1, 6});
  Steps(1);
  EXPECT_TRUE(thumb.thumbObject) << "the control stays";
  EXPECT_FLOAT_EQ(ControlAt(thumb).y, 2 * 720.0f);
}

// Thumbs close together on screen (a car's, seen from the seat behind it) get controls side by
// side, not stacked: each stays tappable.
TEST_F(PlayerBehaviourTest, ControlsOfThumbsCloseTogetherDoNotStack) {
  // The three thumbs are at most about a tenth of a metre apart and some 6 m from the camera, so
  // their 64 px controls would overlap if each sat on its own projected point.
  ButtonThumb& first = HandleOf(Door({1, 0, 0}));
  ButtonThumb& second = HandleOf(Door({1.05f, 0, 0}));
  ButtonThumb& third = HandleOf(Door({1, 0.02f, 0.1f}));
  Steps(2);
  Scanner();
  Steps(1);
  const std::array<const ButtonThumb*, 3> thumbs = {&first, &second, &third};
  for (size_t i = 0; i < thumbs.size(); ++i) {
    ASSERT_TRUE(thumbs[i]->thumbObject);
    for (size_t j = i + 1; j < thumbs.size(); ++j) {
      const engine::Vector2 gap = ControlAt(*thumbs[i]) - ControlAt(*thumbs[j]);
      // Two squares of 64 px are clear of each other once their centres are 64 px apart on one
      // axis, so either axis is enough.
      EXPECT_TRUE(std::abs(gap.x) >= CONTROL_SIZE || std::abs(gap.y) >= CONTROL_SIZE)
          << "controls " << i << " and " << j << " overlap: " << gap.x << ", " << gap.y;
    }
  }
  const engine::Vector3 own = camera->WorldToScreenPoint(first.SelfTransform().Position());
  EXPECT_NEAR(ControlAt(first).x, own.x, 0.01f) << "the first keeps its place";
}

TEST_F(PlayerBehaviourTest, ATapOnTheControlGoesThroughPointerRoutingAndIsRefusedMidInteraction) {
  // The swing takes half a second, long enough for the second tap, a step later, to land in the
  // middle of it.
  InteractiveCarPart& door = Door({1, 0, 0}, 0.5f);
  ButtonThumb& thumb = HandleOf(door);
  int clicks = 0;
  thumb.onClick.AddListener([&clicks] { ++clicks; });
  Steps(2);
  Scanner();
  Steps(1);
  Tap(ControlAt(thumb));
  EXPECT_TRUE(door.IsOpened());
  EXPECT_EQ(clicks, 1);
  Tap(ControlAt(thumb));
  EXPECT_TRUE(door.IsOpened()) << "the button takes no tap while the door swings";
  EXPECT_EQ(clicks, 1);
  // Outlasts the 0.5 s swing, after which the button takes taps again and the same control closes
  // the door.
  Seconds(0.6f);
  Tap(ControlAt(thumb));
  EXPECT_FALSE(door.IsOpened());
  EXPECT_EQ(clicks, 2);
}

// Both handles are within the 3 m scan: the near one about 1.1 m from the scanner, the far one
// about 2.5 m. One press must work one door.
TEST_F(PlayerBehaviourTest, TheInteractKeyTapsTheNearestVisibleControl) {
  InteractiveCarPart& nearDoor = Door({1, 0, 0}, 0.1f);
  InteractiveCarPart& farDoor = Door({0, 0, 2.5f}, 0.1f);
  ButtonThumb& nearThumb = HandleOf(nearDoor);
  HandleOf(farDoor);
  Steps(2);
  Scanner();
  Steps(1);
  input.InjectKey(engine::KeyCode::F, true);
  Steps(1);
  input.InjectKey(engine::KeyCode::F, false);
  Steps(1);
  EXPECT_TRUE(nearDoor.IsOpened());
  EXPECT_FALSE(farDoor.IsOpened());

  // A hidden control takes no key: the far one is the nearest that can.
  Seconds(0.2f);
  // The near door's 0.1 s swing is over by now, so being hidden, not being busy, is what takes its
  // control out of the choice.
  nearThumb.SetVisible(false);
  input.InjectKey(engine::KeyCode::F, true);
  Steps(1);
  input.InjectKey(engine::KeyCode::F, false);
  Steps(1);
  EXPECT_TRUE(nearDoor.IsOpened());
  EXPECT_TRUE(farDoor.IsOpened());
}

TEST_F(PlayerBehaviourTest, FadesFollowTheBusAndSpareThumbsThatIgnoreThem) {
  ButtonThumb& faded = HandleOf(Door({1, 0, 0}));
  ButtonThumb& own = HandleOf(Door({-1, 0, 0}));
  own.ignoreCanvasAlpha = true;
  Steps(2);
  Scanner();
  // Reads the opacity really drawn: the template's 0.5 times the canvas alpha, or plain 0.5 for a
  // thumb that ignores the canvas.
  auto alphaOf = [](const ButtonThumb& t) { return t.button->image->color.a; };
  EXPECT_FLOAT_EQ(canvas->interactiveUIAlpha, InteractiveCanvas::MIN_ALPHA);
  EXPECT_FLOAT_EQ(alphaOf(faded), 0.5f * InteractiveCanvas::MIN_ALPHA);
  EXPECT_FLOAT_EQ(alphaOf(own), 0.5f);

  GlobalEvents::SetInteractiveUIVisible(true);
  Seconds(0.6f);
  // The last step whose timer had not passed 0.5 s: short of 0.8 by at most one frame's share.
  EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA,
              0.8f * 0.02f / 0.5f + 1e-4f);
  EXPECT_NEAR(alphaOf(faded), 0.5f * canvas->interactiveUIAlpha, 1e-5f);
  EXPECT_FLOAT_EQ(alphaOf(own), 0.5f);

  // A thumb shown while the canvas is faded in takes the current opacity.
  ButtonThumb& late = HandleOf(Door({0, 0, 1}));
  // Long enough for a scan to find the new thumb and give it a control.
  Seconds(0.4f);
  ASSERT_TRUE(late.button);
  EXPECT_NEAR(alphaOf(late), 0.5f * canvas->interactiveUIAlpha, 1e-5f);
}

TEST_F(PlayerBehaviourTest, AHighlightCancelledByTheBusCanRunAgain) {
  canvas->HighlightInteractiveElements();
  EXPECT_TRUE(canvas->highlighted);
  Seconds(1);
  EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA, 0.04f);
  // The bus call must clear the flag at once, or the next highlight request would be taken as one
  // already running.
  GlobalEvents::SetInteractiveUIVisible(false);
  EXPECT_FALSE(canvas->highlighted);
  Seconds(0.6f);
  EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MIN_ALPHA, 0.04f);
  // By now more than 9 s have passed since the highlight began, longer than the 8.2 s in which the
  // uncancelled one below ends. A leftover timer would have shown itself.
  Seconds(8);
  EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MIN_ALPHA, 0.04f)
      << "the cancelled highlight does not come back";

  canvas->HighlightInteractiveElements();
  EXPECT_TRUE(canvas->highlighted);
  Seconds(1);
  EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA, 0.04f);
  Seconds(7.2f);
  EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MIN_ALPHA, 0.04f);
  EXPECT_FALSE(canvas->highlighted);

  // Disabling the canvas mid-highlight clears it as well.
  canvas->HighlightInteractiveElements();
  canvas->SetEnabled(false);
  canvas->SetEnabled(true);
  EXPECT_FALSE(canvas->highlighted);
  canvas->HighlightInteractiveElements();
  EXPECT_TRUE(canvas->highlighted);
}

}  // namespace
}  // namespace game
