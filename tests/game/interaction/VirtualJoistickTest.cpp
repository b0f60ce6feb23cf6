/*
 * Drives an on-screen joystick with injected touches and checks the directions it reports. A
 * listener collects each reading, and the tests compare the latest one with the finger's offset
 * from the base centre, scaled to length 1. They also cover when the stick is pressed or let go,
 * how far the knob travels, keyboard input turned into touches, and hiding the parts.
 */
#include "game/interaction/VirtualJoistick.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/TouchEmulator.h"
#include "tests/engine/ui/UiTestKit.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// A 200 x 200 base centred on (200, 200) of an 800 x 600 screen, its pivot in the middle.
class VirtualJoistickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject& base = ui.Element("Base", {100, 100, 200, 200});
    auto& rect = *base.GetComponent<engine::RectTransform>();
    rect.SetPivot({0.5f, 0.5f});
    // With the pivot in the middle this sets the centre, so the base covers 100 to 300 on both
    // axes.
    rect.SetAnchoredPosition({200, 200});
    engine::SceneObject& knob = ui.Element("Knob", {0, 0, 40, 40}, &base.transform);
    stick =
        &ui.world.Create("Joystick", &ui.canvasObject.transform).AddComponent<VirtualJoistick>();
    stick->joistick = &rect;
    stick->thumb = knob.GetComponent<engine::RectTransform>();
    stick->onPositionUpdate.AddListener([this](Vector3 d) { readings.push_back(d); });
    ui.Step();
  }
  // Without any reading it returns a value no direction can have, so a silent joystick is not
  // mistaken for a centred one.
  Vector3 Last() const { return readings.empty() ? Vector3{9, 9, 9} : readings.back(); }

  engine::testing::UiWorld ui;
  VirtualJoistick* stick = nullptr;
  std::vector<Vector3> readings;
};

TEST_F(VirtualJoistickTest, ATouchInTheBaseSendsItsDirectionAtFullLength) {
  EXPECT_EQ(Last(), Vector3::Zero());
  // The offset from the centre is (30, 40) with length 50, which gives (0.6, 0.8).
  ui.Down(1, {230, 240});
  EXPECT_TRUE(stick->Pressed());
  EXPECT_NEAR(Last().x, 0.6f, 1e-5);
  EXPECT_NEAR(Last().y, 0.8f, 1e-5);
  EXPECT_EQ(Last().z, 0);
  ui.Move(1, {200, 260});
  EXPECT_NEAR(Last().y, 1.0f, 1e-5);
  ui.Up(1, {200, 260});
  ui.Step();
  EXPECT_FALSE(stick->Pressed());
  EXPECT_EQ(Last(), Vector3::Zero());
}

TEST_F(VirtualJoistickTest, TheKnobStaysWithinHalfTheBaseWidth) {
  ui.Down(1, {260, 200});
  // The finger is 140 to the right of the centre and outside the base. The knob stops at 100,
  // which is x = 300 on the screen, and the stick stays pressed.
  ui.Move(1, {340, 200});
  EXPECT_TRUE(stick->Pressed());
  EXPECT_NEAR(stick->KnobPosition().x, 100, 1e-3);
  EXPECT_NEAR(stick->KnobPosition().y, 0, 1e-3);
  engine::Vector3 knob = ui.world.scene.FindObject("Knob")->transform.Position();
  EXPECT_NEAR(knob.x, 300, 1e-3);
  EXPECT_NEAR(knob.y, 200, 1e-3);
}

TEST_F(VirtualJoistickTest, OnlyATouchInsideTheBasePressesIt) {
  ui.Down(1, {600, 400});
  EXPECT_FALSE(stick->Pressed());
  EXPECT_EQ(Last(), Vector3::Zero());
  // A finger that slides into the base takes the knob there.
  ui.Move(1, {200, 250});
  EXPECT_TRUE(stick->Pressed());
  EXPECT_NEAR(Last().y, 1.0f, 1e-5);
}

TEST_F(VirtualJoistickTest, AJumpOfMoreThanTheBaseWidthLetsGo) {
  ui.Down(1, {220, 200});
  ui.Up(1, {220, 200});
  ui.Down(2, {200, 150});
  ui.Step();
  // The finger leaps 400 on each axis, about 566 in all, against a base width of 200.
  ui.Move(2, {600, 550});
  EXPECT_FALSE(stick->Pressed());
}

TEST_F(VirtualJoistickTest, HeldItFollowsTheNearestOfSeveralTouches) {
  ui.Down(1, {220, 200});
  ui.Down(2, {700, 500});
  // The second finger rests far away at (700, 500); following it would pull the direction sideways
  // instead of straight up.
  ui.Move(1, {200, 230});
  EXPECT_TRUE(stick->Pressed());
  EXPECT_NEAR(Last().y, 1.0f, 1e-5);
}

TEST_F(VirtualJoistickTest, AKeyboardWorksItThroughATouchEmulator) {
  auto& emulator = ui.world.scene.FindObject("Base")->AddComponent<engine::TouchEmulator>();
  emulator.action = "move";
  emulator.mode = engine::TouchEmulationMode::STICK;
  ui.input.InjectKey(engine::KeyCode::W, true);
  // Two steps leave time for the key to become a touch and for the touch to reach the joystick.
  ui.Step(2);
  EXPECT_TRUE(stick->Pressed());
  EXPECT_NEAR(Last().y, 1.0f, 1e-4);
  ui.input.InjectKey(engine::KeyCode::W, false);
  ui.Step(2);
  EXPECT_EQ(Last(), Vector3::Zero());
}

TEST_F(VirtualJoistickTest, DisablingItHidesBaseAndKnob) {
  stick->SetEnabled(false);
  // The knob is a child of the base, so switching the base off hides both.
  EXPECT_FALSE(ui.world.scene.FindObject("Base")->ActiveSelf());
  stick->SetEnabled(true);
  EXPECT_TRUE(ui.world.scene.FindObject("Base")->ActiveSelf());
  EXPECT_TRUE(ui.world.scene.FindObject("Knob")->ActiveSelf());
}

}  // namespace
}  // namespace game
