/*
 * Checks messages that live for a time and then go away, and a timer label. A timed popup runs
 * from enabling through fade-in, full view and fade-out to switching itself off, or to starting
 * again in the infinite kind. UIPopup fills two texts and opens such a popup on its panel, reached
 * through an instance kept for the running engine. Floating messages move and fade by the square
 * of their elapsed share of time. The tests step fixed frames, so the length of a run can be
 * counted.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ProcessState.h"
#include "game/ui/FloatingMessage.h"
#include "game/ui/InfiniteTimedPopup.h"
#include "game/ui/TextLocalizationManager.h"
#include "game/ui/TimedPopup.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UITimer.h"
#include "tests/game/ui/LocalizationFixture.h"

namespace game {
namespace {

constexpr float STEP = 0.02f;

class TimedPopupTest : public ::testing::Test {
 protected:
  // Returns the popup inactive, since enabling starts the run, and points opacity at the group of
  // the popup made last.
  template <class T>
  T& MakePopup() {
    engine::SceneObject& o = world.Create("Popup");
    o.SetActive(false);
    opacity = &o.AddComponent<engine::CanvasGroup>();
    T& popup = o.AddComponent<T>();
    popup.durationSeconds = 1;
    popup.fadeInTime = 0.1f;
    popup.fadeOutTime = 0.1f;
    return popup;
  }
  engine::testing::HeadlessWorld world;
  engine::CanvasGroup* opacity = nullptr;
};

TEST_F(TimedPopupTest, FadesInStaysAndFadesOutThenCloses) {
  TimedPopup& popup = MakePopup<TimedPopup>();
  popup.Owner().SetActive(true);
  EXPECT_FLOAT_EQ(opacity->alpha, 0);
  world.Step(3, STEP);
  EXPECT_GT(opacity->alpha, 0);
  EXPECT_LT(opacity->alpha, 1);
  // Thirteen frames so far: the waiting frame and the fade-in are over by the seventh, and full
  // view lasts until about the 57th. The last check comes at frame 73, past the 63 of a whole run.
  world.Step(10, STEP);
  EXPECT_FLOAT_EQ(opacity->alpha, 1);
  world.Step(40, STEP);  // inside the second of full view
  EXPECT_FLOAT_EQ(opacity->alpha, 1);
  EXPECT_TRUE(popup.Owner().ActiveSelf());
  world.Step(20, STEP);
  EXPECT_FLOAT_EQ(opacity->alpha, 0);
  EXPECT_FALSE(popup.Owner().ActiveSelf());
}

TEST_F(TimedPopupTest, ADurationChangedDuringTheFadeInStillApplies) {
  TimedPopup& popup = MakePopup<TimedPopup>();
  popup.Owner().SetActive(true);
  world.Step(2, STEP);
  // The new 0.2 s is 10 steps, so the run takes about 1 + 6 + 10 + 6 = 23 frames and has ended by
  // frame 32. With the old duration it would last 63.
  popup.durationSeconds = 0.2f;
  world.Step(30, STEP);
  EXPECT_FALSE(popup.Owner().ActiveSelf());
}

TEST_F(TimedPopupTest, DisablingStopsTheRunAndEnablingStartsOver) {
  TimedPopup& popup = MakePopup<TimedPopup>();
  popup.Owner().SetActive(true);
  world.Step(30, STEP);
  popup.Owner().SetActive(false);
  // Longer than a whole run of 63 frames, so a run that went on while disabled would have ended.
  world.Step(100, STEP);
  popup.Owner().SetActive(true);
  EXPECT_FLOAT_EQ(opacity->alpha, 0);
  EXPECT_FLOAT_EQ(popup.timer, 0);
  world.Step(30, STEP);
  EXPECT_TRUE(popup.Owner().ActiveSelf()) << "a whole new run";
}

TEST_F(TimedPopupTest, AnInfinitePopupRestartsAndStaysOpen) {
  InfiniteTimedPopup& popup = MakePopup<InfiniteTimedPopup>();
  int restarts = 0;
  popup.onPopupRestart.AddListener([&] { ++restarts; });
  popup.Owner().SetActive(true);
  // One run: a frame, 6 steps in, 50 steps (1 s) shown, 6 steps out.
  world.Step(150, STEP);
  // Runs end at about frames 63 and 126; the third would end at 189.
  EXPECT_EQ(restarts, 2);
  EXPECT_TRUE(popup.Owner().ActiveSelf());
}

class UIPopupTest : public testing::LocalizationFixture {
 protected:
  // An always-active holder with the popup, its panel (timed popup) and two texts.
  UIPopup& MakePopup(const char* name) {
    // The references between the parts are set while the holder is inactive, so the popup has them
    // when it is enabled.
    engine::SceneObject& holder = world.Create(name);
    holder.SetActive(false);
    engine::SceneObject& panel = world.Create("Panel", &holder.transform);
    panel.AddComponent<engine::RectTransform>();
    panel.AddComponent<TimedPopup>();
    engine::SceneObject& title = world.Create("Title", &panel.transform);
    engine::SceneObject& message = world.Create("Message", &panel.transform);
    UIPopup& popup = holder.AddComponent<UIPopup>();
    popup.popupTransform = panel.GetComponent<engine::RectTransform>();
    popup.title = &title.AddComponent<engine::Text>();
    popup.message = &message.AddComponent<engine::Text>();
    holder.SetActive(true);
    return popup;
  }
  engine::SceneObject& Panel(UIPopup& popup) { return popup.popupTransform->Owner(); }

  engine::testing::HeadlessWorld world;
};

TEST_F(UIPopupTest, StartsHiddenAndShowsLocalisedTextsForTheirTime) {
  world.Create("Localization").AddComponent<TextLocalizationManager>();
  UIPopup& popup = MakePopup("Popup");
  EXPECT_EQ(UIPopup::Instance(), &popup);
  // The panel was created active, so the popup itself must have hidden it on being enabled. It
  // also found the timed popup, which MakePopup does not assign.
  EXPECT_FALSE(Panel(popup).ActiveSelf());
  ASSERT_TRUE(popup.timedPopup);

  UIPopup::ShowPopup("hello", "pause", true, 1, 0.2f);
  EXPECT_TRUE(Panel(popup).ActiveSelf());
  EXPECT_EQ(popup.title->text, "Hello");
  EXPECT_EQ(popup.message->text, "Pause");
  EXPECT_FLOAT_EQ(popup.timedPopup->durationSeconds, 1);
  EXPECT_FLOAT_EQ(popup.timedPopup->fadeInTime, 0.2f);
  // Fade-in and full view alone take 1.2 s, so at 1 s the panel is still open; at 2 s the run is
  // over.
  world.Step(50, STEP);
  EXPECT_TRUE(Panel(popup).ActiveSelf());
  world.Step(50, STEP);
  EXPECT_FALSE(Panel(popup).ActiveSelf());
}

TEST_F(UIPopupTest, UnlocalisedTextsAreShownUnchanged) {
  world.Create("Localization").AddComponent<TextLocalizationManager>();
  UIPopup& popup = MakePopup("Popup");
  UIPopup::ShowPopup("hello", "as typed", false, 8, 0.2f);
  // The table has an entry for "hello", so the unchanged key shows that the lookup was left out.
  EXPECT_EQ(popup.title->text, "hello");
  EXPECT_EQ(popup.message->text, "as typed");
}

TEST_F(UIPopupTest, ALaterMessageReplacesTheTextsButNotTheRun) {
  UIPopup& popup = MakePopup("Popup");
  popup.Show("first", "one", false, 1, 0.1f);
  world.Step(40, STEP);
  popup.Show("second", "two", false, 1, 0.1f);
  EXPECT_EQ(popup.title->text, "second");
  // A run begun anew at frame 40 would still be in its 50 frames of full view at frame 80, while
  // the first run has ended by then.
  world.Step(40, STEP);
  EXPECT_FALSE(Panel(popup).ActiveSelf()) << "it closes when the first run ends";
}

TEST_F(UIPopupTest, WithoutAnEnabledPopupShowPopupIsIgnored) {
  UIPopup& popup = MakePopup("Popup");
  popup.Owner().SetActive(false);
  EXPECT_EQ(UIPopup::Instance(), nullptr);
  UIPopup::ShowPopup("hello", "pause", true, 8, 0.2f);
  EXPECT_FALSE(Panel(popup).ActiveSelf());
}

TEST_F(UIPopupTest, DisablingAnotherPopupKeepsTheInstance) {
  UIPopup& extra = MakePopup("Extra scene popup");
  UIPopup& main = MakePopup("Main popup");
  ASSERT_EQ(UIPopup::Instance(), &main);
  // The popup enabled last holds the instance, so an earlier one must not clear it when it is
  // disabled.
  extra.Owner().SetActive(false);
  EXPECT_EQ(UIPopup::Instance(), &main);
  main.Owner().SetActive(false);
  EXPECT_EQ(UIPopup::Instance(), nullptr);
}

TEST_F(UIPopupTest, ASecondEngineSeesNoPopupOfTheFirstAndAResetForgetsIt) {
  UIPopup& popup = MakePopup("Popup");
  {
    // While this world exists, the instance is looked up for its engine; once it is gone, the
    // first engine's popup is found again.
    engine::testing::HeadlessWorld second;
    EXPECT_EQ(UIPopup::Instance(), nullptr);
    UIPopup::ShowPopup("hello", "pause", false, 8, 0.2f);
  }
  EXPECT_FALSE(Panel(popup).ActiveSelf()) << "the second engine's show reached no popup";
  EXPECT_EQ(UIPopup::Instance(), &popup);
  ProcessState::Reset();
  EXPECT_EQ(UIPopup::Instance(), nullptr);
}

TEST(FloatingMessageTest, DriftsDownFadesOutAndIsDestroyed) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& label = world.Create("+100");
  label.transform.SetLocalPosition({30, 40, 0});
  label.AddComponent<engine::Text>();
  FloatingMessage& message = label.AddComponent<FloatingMessage>();
  world.Step(4, 0.25f);
  // Checked before label is used again, because the reference would dangle if the object had been
  // destroyed.
  ASSERT_NE(world.scene.FindObject("+100"), nullptr);
  // Half of the two seconds gives 0.5 * 0.5 = 0.25 of the 100 units, counted from 0 and not from
  // the starting height of 40.
  EXPECT_NEAR(label.transform.LocalPosition().y, -25, 1e-3) << "quadratic: a quarter at half";
  EXPECT_NEAR(message.alpha, 0.75f, 1e-5);
  ASSERT_NE(label.GetComponent<engine::CanvasGroup>(), nullptr) << "added when missing";
  world.Step(4, 0.25f);
  EXPECT_NEAR(label.transform.LocalPosition().y, -100, 1e-3);
  EXPECT_FLOAT_EQ(label.GetComponent<engine::CanvasGroup>()->alpha, 0);
  world.Step(1, 0.25f);  // two seconds after its start hook
  EXPECT_EQ(world.scene.FindObject("+100"), nullptr);
}

TEST(FloatingMessageTest, UpMovesUp) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& label = world.Create("Up");
  FloatingMessage& message = label.AddComponent<FloatingMessage>();
  message.direction = FloatingMessage::Direction::UP;
  // 1.75 s is 0.875 of the time, whose square is 0.765625: about 76.6 up and an opacity near
  // 0.234.
  world.Step(7, 0.25f);
  EXPECT_NEAR(label.transform.LocalPosition().y, 100 * (1.75f / 2) * (1.75f / 2), 1e-3);
  EXPECT_NEAR(label.GetComponent<engine::CanvasGroup>()->alpha, 1 - (1.75f / 2) * (1.75f / 2),
              1e-5);
}

TEST(UITimerTest, FormatsSecondsAndMinutes) {
  struct Case {
    UITimer::Type type;
    const char* format;
    bool integer;
    float seconds;
    const char* expected;
  } cases[] = {
      {UITimer::Type::MIN_SEC, "{0}:{1:00}", true, 125.7f, "2:05"},
      {UITimer::Type::SEC, "{0}", true, 75.9f, "75"},
      {UITimer::Type::SEC, "{0} s", false, 75.5f, "75.5 s"},
      {UITimer::Type::MIN_SEC, "{0} {1}", false, 90, "1.5 30"},
  };
  // Whole numbers are cut, not rounded: 125.7 s gives 2 and 05, and 75.9 stays 75. Without
  // integer, 90 s gives 1.5 minutes beside the 30 s left over, so the half minute appears in both.
  for (const Case& c : cases) {
    UITimer timer;
    timer.type = c.type;
    timer.format = c.format;
    timer.integer = c.integer;
    EXPECT_EQ(timer.TextFor(c.seconds), c.expected) << c.format << " " << c.seconds;
  }
}

TEST(UITimerTest, CountsGameTimeFromEnablingOnItsLabel) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& o = world.Create("Timer");
  engine::Text& text = o.AddComponent<engine::Text>();
  o.AddComponent<UITimer>();
  // 2.5 s prints as 2. After the timer is enabled again its count restarts, so 0.25 s prints as 0.
  world.Step(10, 0.25f);
  EXPECT_EQ(text.text, "2");
  o.SetActive(false);
  o.SetActive(true);
  world.Step(1, 0.25f);
  EXPECT_EQ(text.text, "0");
}

}  // namespace
}  // namespace game
