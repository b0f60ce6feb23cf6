/*
 * Injects keys and pad buttons, and checks that they become touches which the UI treats like a
 * finger. Input drives the action named in the emulator, the emulator raises a touch over its own
 * element, and the button or pointer events on that element react. Injected input takes effect
 * when a frame runs, so a Step comes between it and the checks.
 */
#include "engine/ui/TouchEmulator.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

// An 80 x 80 button at (600, 50) that counts its clicks, worked by an emulated touch.
class TouchEmulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    horn = &ui.Panel("horn", {600, 50, 80, 80});
    button = &horn->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    emulator = &horn->AddComponent<TouchEmulator>();
  }

  UiWorld ui;
  SceneObject* horn = nullptr;
  Button* button = nullptr;
  TouchEmulator* emulator = nullptr;
  int clicks = 0;
};

TEST_F(TouchEmulatorTest, AKeyPressesAndClicksAnOnScreenButton) {
  emulator->action = "horn";
  ui.input.Actions().BindButton("horn", KeyCode::H);
  ui.input.Actions().BindButton("horn", PadButton::Y);

  ui.input.InjectKey(KeyCode::H, true);
  ui.Step();
  EXPECT_TRUE(button->IsPressed()) << "held like a finger on it";
  ASSERT_EQ(Input::TouchCount(), 1);
  // With no mode set, the touch lands in the centre of the element: 600 + 40 and 50 + 40.
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{640, 90}));
  EXPECT_EQ(clicks, 0);
  ui.input.InjectKey(KeyCode::H, false);
  ui.Step();
  EXPECT_EQ(clicks, 1);

  ui.input.InjectPadConnected(true);
  // Press and release both arrive before a frame runs, so the button is already up by then and the
  // press has to be noticed apart from the held state.
  ui.input.InjectPadButton(PadButton::Y, true);
  ui.input.InjectPadButton(PadButton::Y, false);
  ui.Step(2);
  EXPECT_EQ(clicks, 2) << "a press and release inside one frame is a tap";
  ui.input.InjectPadButton(PadButton::Y, true);
  ui.Step();
  ui.input.InjectPadButton(PadButton::Y, false);
  ui.Step();
  EXPECT_EQ(clicks, 3);
}

TEST_F(TouchEmulatorTest, ADirectionHoldsATouchOnAJoystickPushedTowardItsEdge) {
  SceneObject& stick = ui.Panel("joystick", {50, 50, 200, 200});
  TouchEmulator& stickEmulator = stick.AddComponent<TouchEmulator>();
  stickEmulator.action = "move";
  stickEmulator.mode = TouchEmulationMode::STICK;
  PointerEvents& events = stick.AddComponent<PointerEvents>();
  std::vector<Vector2> downs;
  events.onPointerDown.AddListener([&](const PointerEventData& d) { downs.push_back(d.position); });

  // No key is bound in this test, so D and W work through bindings that "move" already has.
  ui.input.InjectKey(KeyCode::D, true);
  ui.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  // The reference is read only within this frame; later checks fetch the touch again. The stick's
  // half width is 100, and the touch sits 90 from its centre at (150, 150).
  const Touch& touch = Input::Touches()[0];
  EXPECT_EQ(touch.phase, TouchPhase::BEGAN);
  EXPECT_TRUE(Vector2::ApproxEqual(touch.position, {150 + 90, 150}, 1e-3f));
  EXPECT_EQ(downs.size(), 1u) << "the same touch reaches the UI";

  ui.input.InjectKey(KeyCode::W, true);
  ui.Step();
  // Two keys together keep the touch 90 from the centre: each axis gets about 63.6, not the full
  // 90.
  const float d = 90 * 0.70710678f;
  EXPECT_TRUE(Vector2::ApproxEqual(Input::Touches()[0].position, {150 + d, 150 + d}, 1e-3f));
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::MOVED);

  ui.input.InjectKey(KeyCode::D, false);
  ui.input.InjectKey(KeyCode::W, false);
  ui.Step();
  // An ended touch stays in the list for one frame and is gone in the next.
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::ENDED);
  ui.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_GE(stickEmulator.TouchId(), InputSystem::EMULATED_TOUCH_ID);
}

TEST_F(TouchEmulatorTest, DisablingMidPressCancelsTheTouch) {
  emulator->action = "submit";
  ui.input.InjectKey(KeyCode::RETURN, true);
  ui.Step();
  // Disabling comes while the key is still down: the touch has to be cancelled, since lifting it
  // over the button would click. The later key release must not click either.
  emulator->SetEnabled(false);
  ui.Step();
  ui.input.InjectKey(KeyCode::RETURN, false);
  ui.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace engine
