/*
 * Feeds raw touch, mouse, key and pad events into the input system and checks what game code reads
 * from it. Injected events wait in line until the next world step, which applies them in order and
 * then exposes them as the state of that frame. Edges such as a key going down, ended touches,
 * pointer samples and typed text last for one frame, while held keys and positions persist. The
 * static Input calls and the input object are two views of the same state, so the tests mix them.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// Members are built in the order declared, so the world exists before the current input system is
// asked for.
class InputSystemTest : public ::testing::Test {
 protected:
  testing::HeadlessWorld world;
  InputSystem& input = InputSystem::Current();
};

// Strips samples to their actions, so a test can compare order without spelling out positions.
std::vector<PointerAction> Actions(const std::vector<PointerSample>& samples) {
  std::vector<PointerAction> out;
  for (const PointerSample& s : samples) {
    out.push_back(s.action);
  }
  return out;
}

TEST_F(InputSystemTest, TouchPhasesOverFrames) {
  input.InjectTouchDown(3, {10, 20});
  EXPECT_TRUE(input.Touches().empty()) << "fed input waits for the next frame";
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, 3);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::BEGAN);

  world.Step();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::STATIONARY);

  input.InjectTouchMove(3, {15, 20});
  // The frame's delta runs from (10, 20), where the last frame ended, to (18, 26), hence (8, 6);
  // the last move alone would give (3, 6).
  input.InjectTouchMove(3, {18, 26});
  world.Step();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::MOVED);
  EXPECT_EQ(Input::Touches()[0].deltaPosition, (Vector2{8, 6})) << "delta over the whole frame";

  input.InjectTouchUp(3, {18, 26});
  world.Step();
  // A lifted finger stays listed for one frame, so that code which polls can see ENDED; the step
  // after removes it.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::ENDED);
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputSystemTest, APressAndReleaseFedTogetherStillHappenInOrder) {
  input.InjectTouchDown(1, {5, 5});
  input.InjectTouchUp(1, {6, 5});
  input.InjectKey(KeyCode::Q, true);
  input.InjectKey(KeyCode::Q, false);
  world.Step();
  // The samples keep both events, while the touch list holds one entry per finger and shows just
  // its final phase. Code that polls for BEGAN would not see this tap.
  EXPECT_EQ(Actions(input.PointerSamples()),
            (std::vector<PointerAction>{PointerAction::DOWN, PointerAction::UP}));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::ENDED);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
  // Both edges are reported for the frame although the key is already up at its end.
  EXPECT_FALSE(Input::GetKey(KeyCode::Q));
  world.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
  EXPECT_TRUE(input.PointerSamples().empty());
}

TEST_F(InputSystemTest, TouchesAreListedInTheOrderTheyBegan) {
  input.InjectTouchDown(7, {1, 1});
  input.InjectTouchDown(2, {2, 2});
  world.Step();
  input.InjectTouchDown(5, {3, 3});
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 3);
  // The order is that of arrival, not of finger id: 7 and 2 came in one frame, 5 in the next.
  EXPECT_EQ(Input::Touches()[0].fingerId, 7);
  EXPECT_EQ(Input::Touches()[1].fingerId, 2);
  EXPECT_EQ(Input::Touches()[2].fingerId, 5);
}

TEST_F(InputSystemTest, MouseLeftButtonIsTouchZeroAndHoverIsNoTouch) {
  input.InjectMouseMove({100, 50});
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Actions(input.PointerSamples()), std::vector<PointerAction>{PointerAction::HOVER});
  EXPECT_EQ(Input::MousePosition(), (Vector2{100, 50}));

  input.InjectMouseButton(MouseButton::LEFT, true);
  input.InjectMouseMove({110, 40});
  world.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, InputSystem::MOUSE_TOUCH_ID);
  // The press happened at (100, 50), but the move was applied in the same frame, so the touch
  // already reports the later position.
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{110, 40}));
  EXPECT_EQ(Actions(input.PointerSamples()),
            (std::vector<PointerAction>{PointerAction::DOWN, PointerAction::MOVE}));

  input.InjectMouseButton(MouseButton::RIGHT, true);
  input.InjectMouseButton(MouseButton::LEFT, false);
  world.Step();
  // The right button, pressed just before, does not keep the left button's touch alive.
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::ENDED);
  EXPECT_TRUE(input.GetMouseButton(MouseButton::RIGHT));
  EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::LEFT));
}

TEST_F(InputSystemTest, BackKeyIsEscapeReleasedThisFrame) {
  input.InjectKey(KeyCode::ESCAPE, true);
  world.Step();
  EXPECT_FALSE(Input::BackKeyReleased()) << "pressing is not releasing";
  input.InjectKey(KeyCode::ESCAPE, false);
  world.Step();
  EXPECT_TRUE(Input::BackKeyReleased());
  world.Step();
  EXPECT_FALSE(Input::BackKeyReleased()) << "only in the frame of the release";

  input.InjectPadConnected(true);
  input.InjectPadButton(PadButton::BACK, true);
  // Press and release land in one frame, and the release alone is enough to report the back key.
  input.InjectPadButton(PadButton::BACK, false);
  world.Step();
  EXPECT_TRUE(Input::BackKeyReleased());
}

TEST_F(InputSystemTest, DirectionActionsSumKeysAndSticks) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    Vector2 stick;
    Vector2 expected;
  };
  // 1 / sqrt(2), the length of each part of a diagonal of unit length.
  const float d = 0.70710678f;
  // Past the dead zone the stick is rescaled so that it starts from 0 again: 0.6 gives 0.5, which
  // fits a dead zone of 0.2, as (0.6 - 0.2) / 0.8 = 0.5. The stick at (0.15, 0.1) has length 0.18
  // and counts as nothing.
  const Case cases[] = {
      {"nothing", {}, {0, 0}, {0, 0}},
      {"W", {KeyCode::W}, {0, 0}, {0, 1}},
      {"A and left arrow count once (clamped)", {KeyCode::A, KeyCode::LEFT_ARROW}, {0, 0}, {-1, 0}},
      {"diagonal is unit length", {KeyCode::W, KeyCode::D}, {0, 0}, {d, d}},
      {"opposites cancel", {KeyCode::W, KeyCode::S}, {0, 0}, {0, 0}},
      {"stick inside dead zone", {}, {0.15f, 0.1f}, {0, 0}},
      {"stick half way", {}, {0.6f, 0}, {0.5f, 0}},
      {"stick full", {}, {0, -1}, {0, -1}},
  };
  input.InjectPadConnected(true);
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) {
      input.InjectKey(k, true);
    }
    input.InjectPadAxis(PadAxis::LEFT_X, c.stick.x);
    input.InjectPadAxis(PadAxis::LEFT_Y, c.stick.y);
    world.Step();
    EXPECT_TRUE(Vector2::ApproxEqual(Input::GetDirection("move"), c.expected, 1e-4f)) << c.name;
    // Keys stay held until released, so each case lets go of its own and steps once before the
    // next begins. The stick needs no reset, since both axes are set anew each time.
    for (KeyCode k : c.keys) {
      input.InjectKey(k, false);
    }
    world.Step();
  }
  EXPECT_EQ(Input::GetDirection("no such action"), Vector2{});
}

TEST_F(InputSystemTest, ButtonActionGoesDownOnceAcrossItsBindings) {
  input.Actions().BindButton("horn", KeyCode::H);
  // Adds a second binding beside the key. The action counts as held while either is held, and its
  // edges mark changes of that combined state.
  input.Actions().BindButton("horn", PadButton::Y);
  input.InjectKey(KeyCode::H, true);
  world.Step();
  EXPECT_TRUE(Input::GetButtonDown("horn"));
  EXPECT_TRUE(Input::GetButton("horn"));
  input.InjectPadButton(PadButton::Y, true);
  world.Step();
  EXPECT_FALSE(Input::GetButtonDown("horn")) << "already held through the key";
  input.InjectKey(KeyCode::H, false);
  world.Step();
  EXPECT_FALSE(Input::GetButtonUp("horn")) << "still held through the pad";
  EXPECT_TRUE(Input::GetButton("horn"));
  input.InjectPadButton(PadButton::Y, false);
  world.Step();
  EXPECT_TRUE(Input::GetButtonUp("horn"));
  EXPECT_FALSE(Input::GetButton("horn"));
}

TEST_F(InputSystemTest, FocusAndPauseNotifyOnChangeOnly) {
  std::vector<std::string> heard;
  input.onFocusChanged.AddListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
  input.onPauseChanged.AddListener([&](bool p) { heard.push_back(p ? "pause" : "resume"); });
  // Repeats the current state and is therefore not heard, as with the second pause further down.
  // Of the six events four are real changes, and they are heard in the order fed.
  input.InjectFocus(true);  // already focused
  input.InjectFocus(false);
  input.InjectPause(true);
  world.Step();
  EXPECT_FALSE(Input::HasFocus());
  EXPECT_TRUE(input.IsPaused());
  input.InjectPause(true);
  input.InjectPause(false);
  input.InjectFocus(true);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(InputSystemTest, PinchFromTwoTouchesAndFromTheWheel) {
  input.InjectTouchDown(1, {100, 100});
  input.InjectTouchDown(2, {200, 100});
  world.Step();
  EXPECT_FLOAT_EQ(Input::PinchDelta(), 0) << "touches that just began do not pinch";
  input.InjectTouchMove(2, {250, 100});
  world.Step();
  // The pinch is the change in distance relative to the distance before: 100 to 150 gives 50 / 100
  // = 0.5. Next, 150 to 75 gives -75 / 150 = -0.5.
  EXPECT_FLOAT_EQ(Input::PinchDelta(), 0.5f);
  input.InjectTouchMove(1, {175, 100});
  world.Step();
  EXPECT_FLOAT_EQ(Input::PinchDelta(), -0.5f);
  input.InjectTouchUp(1, {175, 100});
  input.InjectTouchUp(2, {250, 100});
  // The first step shows the touches as ended and the second clears them, so the wheel is tested
  // on its own.
  world.Step(2);
  input.InjectMouseWheel({0, 2});
  world.Step();
  EXPECT_FLOAT_EQ(Input::PinchDelta(), 2 * InputSystem::WHEEL_PINCH_STEP);
  world.Step();
  EXPECT_FLOAT_EQ(Input::PinchDelta(), 0);
}

TEST_F(InputSystemTest, TiltStandInFollowsTheMoveAction) {
  EXPECT_TRUE(Vector3::ApproxEqual(Input::Acceleration(), {0, -1, 0}));
  input.InjectKey(KeyCode::D, true);
  world.Step();
  // Full movement to the right turns the resting vector (0, -1, 0) onto the x axis, keeping its
  // length of 1.
  EXPECT_TRUE(Vector3::ApproxEqual(Input::Acceleration(), {1, 0, 0}));
  // D is still held here, so the reading takes precedence over the movement, not just over rest.
  input.InjectAcceleration({0.2f, -0.9f, -0.1f});
  world.Step();
  EXPECT_TRUE(Vector3::ApproxEqual(Input::Acceleration(), {0.2f, -0.9f, -0.1f}))
      << "a real sensor reading replaces the stand-in";
}

TEST_F(InputSystemTest, TypedTextLastsOneFrame) {
  input.InjectText("ab");
  // Two bytes that form one UTF-8 character; pieces fed in one frame are joined in order.
  input.InjectText("\xC3\xA9");
  world.Step();
  EXPECT_EQ(input.TextThisFrame(), "ab\xC3\xA9");
  world.Step();
  EXPECT_EQ(input.TextThisFrame(), "");
  EXPECT_FALSE(Input::IsKeyboardVisible());
  // Takes effect at once, without a step, unlike injected events.
  input.SetTextInputActive(true);
  EXPECT_TRUE(Input::IsKeyboardVisible());
}

TEST_F(InputSystemTest, ScreenSizeHasAHeadlessDefaultAndRefusesZero) {
  EXPECT_EQ(Screen::Width(), InputSystem::DEFAULT_SCREEN_WIDTH);
  EXPECT_EQ(Screen::Height(), InputSystem::DEFAULT_SCREEN_HEIGHT);
  // The width is accepted and the height raised to 1, so a bad value does not void the whole call,
  // and dividing by the height stays possible.
  input.SetScreenSize(800, 0);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 1);
}

}  // namespace
}  // namespace engine
