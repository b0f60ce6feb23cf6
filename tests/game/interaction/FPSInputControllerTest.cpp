/*
 * Feeds joystick readings and drags to the first-person controller and checks what reaches the
 * motor, the joystick and the view. Readings become a ground direction, and holding the stick
 * ahead for a second raises the motor's boost until the controller is disabled. The fixture puts
 * preferences in memory and creates the joystick before any walker, so the controller can find it
 * by itself. Inverted look is read from the settings when they close.
 */
#include "game/interaction/FPSInputController.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/GameSettings.h"
#include "game/ui/SettingsToggle.h"
#include "tests/game/interaction/InteractionTesting.h"

namespace game::testing {
namespace {

using engine::Vector3;

class FPSInputControllerTest : public InteractionTest {
 protected:
  // The joystickObject initializer below runs before this body, so the object already exists here.
  // The destructor takes the store away again, so settings from one test do not reach the next.
  FPSInputControllerTest() {
    engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    joystickObject.AddComponent<VirtualJoistick>();
  }
  ~FPSInputControllerTest() override { engine::Prefs::SetCurrent(nullptr); }

  // Sends the joystick reading every frame for `seconds`.
  void Push(FPSInputController& input, Vector3 reading, float seconds) {
    // Adding 0.5 rounds to the nearest frame: a quotient of 44.9999 gives 45 frames, where plain
    // truncation would give 44.
    const int frames = static_cast<int>(seconds / engine::TimeState::FIXED_STEP_SECONDS + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Steps(1);
      input.OnMove(reading);
    }
  }

  engine::SceneObject& joystickObject = world.Create("Joystick");
};

TEST_F(FPSInputControllerTest, AFlatJoystickReadingWalksForward) {
  engine::SceneObject& walker = Walker();
  auto& input = *walker.GetComponent<FPSInputController>();
  input.OnMove({0.6f, 0.8f, 0});
  EXPECT_EQ(input.moveDirection, (Vector3{0.6f, 0, 0.8f}));
  EXPECT_EQ(walker.GetComponent<kits::CharacterMotor>()->MoveInput(), (Vector3{0.6f, 0, 0.8f}));
  // A reading that already points along z passes through unchanged; only a flat one, as above, has
  // its y moved to z.
  input.OnMove({0, 0, 1});
  EXPECT_EQ(input.moveDirection, (Vector3{0, 0, 1}));
}

TEST_F(FPSInputControllerTest, PushingAheadForASecondSprintsUntilTheWalkerGetsIntoACar) {
  engine::SceneObject& walker = Walker();
  auto& input = *walker.GetComponent<FPSInputController>();
  auto& motor = *walker.GetComponent<kits::CharacterMotor>();
  Push(input, {0, 1, 0}, 0.9f);
  EXPECT_EQ(motor.boostMultiplier, 1.0f);
  // Brings the total push to 1.1 seconds, past the one-second mark that the first 0.9 stayed short
  // of.
  Push(input, {0, 1, 0}, 0.2f);
  EXPECT_FLOAT_EQ(motor.boostMultiplier, 1.4f);
  // Sideways afterwards keeps the sprint, though the timer starts again.
  Push(input, {1, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(motor.boostMultiplier, 1.4f);
  EXPECT_EQ(input.timer, 0.0f);
  // Getting into a car disables the walker and with it the controller.
  walker.SetActive(false);
  // Both values are cleared on disabling, so the walker does not come out of the car still
  // sprinting or walking.
  EXPECT_EQ(motor.boostMultiplier, 1.0f);
  EXPECT_EQ(motor.MoveInput(), Vector3::Zero());
}

TEST_F(FPSInputControllerTest, TurningAwayFromAheadRestartsTheSprintTimer) {
  engine::SceneObject& walker = Walker();
  auto& input = *walker.GetComponent<FPSInputController>();
  Push(input, {0, 1, 0}, 0.8f);
  // The reading is still mostly ahead, yet it counts as turning away. Without that reset the two
  // pushes would add up to 1.6 seconds and start the sprint.
  Push(input, {0.6f, 0.8f, 0}, 0.1f);
  Push(input, {0, 1, 0}, 0.8f);
  EXPECT_EQ(walker.GetComponent<kits::CharacterMotor>()->boostMultiplier, 1.0f);
}

TEST_F(FPSInputControllerTest, TheJoystickIsOnExactlyWhileTheControllerIs) {
  engine::SceneObject& walker = Walker();
  auto* stick = joystickObject.GetComponent<VirtualJoistick>();
  // Nothing in the test assigns this reference; the controller looks the joystick up itself.
  EXPECT_EQ(walker.GetComponent<FPSInputController>()->joistick.Get(), stick);
  walker.SetActive(false);
  EXPECT_FALSE(stick->Enabled());
  walker.SetActive(true);
  EXPECT_TRUE(stick->Enabled());
}

TEST_F(FPSInputControllerTest, InvertedLookFollowsTheSettingsWhenTheyClose) {
  engine::SceneObject& settingsObject = world.Create("Settings");
  auto& inverse = settingsObject.AddComponent<SettingsToggle>();
  inverse.prefsTag = "inverse_look";
  auto& settings = settingsObject.AddComponent<GameSettings>();
  settings.inverse = &inverse;

  engine::SceneObject& walker = Walker();
  walker.transform.SetEulerAngles({0, 0, 0});
  auto& input = *walker.GetComponent<FPSInputController>();
  EXPECT_FALSE(input.Inverted);
  engine::PointerEventData drag;
  drag.delta = {20, 0};
  input.OnDrag(drag);
  Steps(1);
  const float right = walker.transform.EulerAngles().y;
  // Headings wrap within 0 to 360, so a small turn right gives a small angle and a small turn left
  // one just below 360. Comparing with 180 tells the two apart, here and after the inversion.
  EXPECT_GT(right, 0.5f);
  EXPECT_LT(right, 180);

  inverse.SetEnabled(true);
  EXPECT_FALSE(input.Inverted) << "read again only when the settings close";
  settings.Hide();
  EXPECT_TRUE(input.Inverted);
  // Starts the second drag from heading 0 again, otherwise the first turn would be mixed into the
  // result.
  walker.transform.SetEulerAngles({0, 0, 0});
  input.OnDrag(drag);
  Steps(1);
  EXPECT_GT(walker.transform.EulerAngles().y, 180) << "dragging right turns the view left";
}

}  // namespace
}  // namespace game::testing
