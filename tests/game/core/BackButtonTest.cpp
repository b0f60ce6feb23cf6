/*
 * Presses the Escape key in a headless world and counts clicks, to pin down which back button
 * reacts and when. Add builds an object with a Button, a BackButton and a click counter, PressBack
 * sends one whole key press, and the tests compare the counters. The list of back buttons and the
 * active switch are static state, so TearDown turns the switch on again for the next test.
 */
#include "game/core/BackButton.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class BackButtonTest : public ::testing::Test {
 protected:
  void TearDown() override { BackButton::SetIsActive(true); }

  struct Control {
    engine::SceneObject* object;
    engine::Button* button;
    int clicks = 0;
  };
  Control& Add(const std::string& name, bool active = true) {
    engine::SceneObject& object = world.Create(name);
    // Inactive while it is being built, so the button is enabled once, by the last SetActive, and
    // that moment decides its place in the list.
    object.SetActive(false);
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<BackButton>();
    // Held by pointer because the listener and the callers keep the address of a Control while the
    // vector grows.
    controls.push_back(std::make_unique<Control>(Control{&object, &button}));
    Control* c = controls.back().get();
    button.onClick.AddListener([c] { ++c->clicks; });
    object.SetActive(active);
    return *c;
  }
  // Down and up need a step each: the click comes with the release.
  void PressBack() {
    engine::InputSystem& input = engine::InputSystem::Current();
    input.InjectKey(engine::KeyCode::ESCAPE, true);
    world.Step();
    input.InjectKey(engine::KeyCode::ESCAPE, false);
    world.Step();
  }

  engine::testing::HeadlessWorld world;
  std::vector<std::unique_ptr<Control>> controls;
};

TEST_F(BackButtonTest, OnePressClicksTheLastEnabledButtonOnce) {
  Control& first = Add("first");
  Control& second = Add("second");
  Control& third = Add("third");
  ASSERT_EQ(BackButton::BackButtons().size(), 3u);
  PressBack();
  EXPECT_EQ(first.clicks, 0);
  EXPECT_EQ(second.clicks, 0);
  EXPECT_EQ(third.clicks, 1);

  third.object->SetActive(false);
  PressBack();
  EXPECT_EQ(second.clicks, 1);
  EXPECT_EQ(third.clicks, 1);
  // Enabled again, it goes to the end of the list.
  third.object->SetActive(true);
  // Switching first off and on moves it behind third, so the order is now second, third, first.
  first.object->SetActive(false);
  first.object->SetActive(true);
  PressBack();
  EXPECT_EQ(first.clicks, 1);
  EXPECT_EQ(third.clicks, 1);
}

TEST_F(BackButtonTest, AButtonEnabledByTheClickWaitsForTheNextPress) {
  // The pause button opens the panel whose resume button is also a back button.
  Control& resume = Add("resume", false);
  Control& pause = Add("pause");
  pause.button->onClick.AddListener([&] { resume.object->SetActive(true); });
  // The click puts resume at the end of the list while the press is still being handled; the same
  // press must not reach it.
  PressBack();
  EXPECT_EQ(pause.clicks, 1);
  EXPECT_EQ(resume.clicks, 0);
  PressBack();
  EXPECT_EQ(resume.clicks, 1);
  EXPECT_EQ(pause.clicks, 1);
}

TEST_F(BackButtonTest, NothingHappensWhileInactiveWithoutButtonsOrForAnIdleButton) {
  PressBack();  // no back button at all
  Control& only = Add("only");
  BackButton::SetIsActive(false);
  PressBack();
  EXPECT_EQ(only.clicks, 0);
  BackButton::SetIsActive(true);
  // Presses made while the button is idle are lost, not saved up: the final count is 1, not 2.
  only.button->interactable = false;
  PressBack();
  EXPECT_EQ(only.clicks, 0);
  only.button->interactable = true;
  PressBack();
  EXPECT_EQ(only.clicks, 1);
}

TEST_F(BackButtonTest, HoldingTheKeyIsOnePress) {
  Control& only = Add("only");
  engine::InputSystem& input = engine::InputSystem::Current();
  input.InjectKey(engine::KeyCode::ESCAPE, true);
  world.Step(5);
  EXPECT_EQ(only.clicks, 0);
  input.InjectKey(engine::KeyCode::ESCAPE, false);
  world.Step(5);
  EXPECT_EQ(only.clicks, 1);
}

TEST_F(BackButtonTest, DestroyedButtonsLeaveTheList) {
  Control& a = Add("a");
  Add("b");
  // The later button goes, so an entry left behind would take the press and a would stay at 0.
  engine::Destroy(*world.scene.FindObject("b"));
  world.Step();
  EXPECT_EQ(BackButton::BackButtons().size(), 1u);
  PressBack();
  EXPECT_EQ(a.clicks, 1);
}

}  // namespace
}  // namespace game
