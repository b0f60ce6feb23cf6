/*
 * Checks components and helpers that act after a delay by stepping a headless world in fixed
 * frames and counting when callbacks arrive. Each delay is probed one frame before it is due and
 * again on the frame that completes it. Disabling the owner cancels what is pending, and enabling
 * it again starts a component's wait from zero, while a cancelled one-off action does not come
 * back. Objects whose enabling is itself under test are configured while inactive, so that the
 * first activation already sees the listeners and durations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/ObjectEvents.h"
#include "game/core/RoutineUtility.h"
#include "game/core/TimedEvents.h"
#include "game/core/TimedObjectDisabler.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// Ten frames of 0.1 s: timings read in whole frames.
constexpr float FRAME = 0.1f;

class TimedTest : public ::testing::Test {
 protected:
  void Frames(int n) { world.Step(n, FRAME); }
  // Before the world: listeners may still fire while the world is torn down.
  std::vector<std::string> events;
  engine::testing::HeadlessWorld world;
};

TEST_F(TimedTest, TimedEventsFireStartAtOnceAndFinishAfterTheDuration) {
  engine::SceneObject& object = world.Create("Timer");
  object.SetActive(false);
  auto& timed = object.AddComponent<TimedEvents>();
  timed.duration = 0.5f;
  timed.onStart.AddListener([&] { events.push_back("start"); });
  timed.onFinish.AddListener([&] { events.push_back("finish"); });
  object.SetActive(true);
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  // Four frames make 0.4 s, still short of 0.5 s. The fifth completes the wait.
  Frames(4);
  EXPECT_EQ(events.size(), 1u);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(TimedTest, DisablingTimedEventsCancelsTheFinishAndEnablingStartsOver) {
  auto& timed = world.Create("Timer").AddComponent<TimedEvents>();
  timed.duration = 0.5f;
  timed.onFinish.AddListener([&] { events.push_back("finish"); });
  Frames(3);
  // 0.3 s have passed at this point. If the wait resumed later, the finish would come two frames
  // after enabling, within the four that are checked to be silent.
  timed.SetEnabled(false);
  Frames(10);
  EXPECT_TRUE(events.empty());
  timed.SetEnabled(true);
  Frames(4);
  EXPECT_TRUE(events.empty()) << "the wait starts over, it does not resume";
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"finish"});
}

TEST_F(TimedTest, AZeroDurationFinishesOnTheNextFrame) {
  engine::SceneObject& object = world.Create("Timer");
  object.SetActive(false);
  auto& timed = object.AddComponent<TimedEvents>();
  timed.duration = 0;
  timed.onFinish.AddListener([&] { events.push_back("finish"); });
  object.SetActive(true);
  // Even with nothing to wait for, the finish is not raised inside SetActive. Code that activates
  // the object can therefore rely on getting control back first.
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"finish"});
}

TEST_F(TimedTest, ADisablerCountsItsTimeAgainOnEveryActivation) {
  engine::SceneObject& object = world.Create("Popup");
  auto& disabler = object.AddComponent<TimedObjectDisabler>();
  EXPECT_EQ(disabler.time, 1.0f);
  disabler.time = 0.5f;
  Frames(3);
  // 0.3 s before the switch and 0.4 s after it add up to more than 0.5 s, so the object would be
  // inactive at the next check if the count carried over.
  object.SetActive(false);
  object.SetActive(true);
  Frames(4);
  EXPECT_TRUE(object.ActiveSelf());
  Frames(1);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(TimedTest, ObjectEventsFollowEnableAndDisable) {
  engine::SceneObject& object = world.Create("Panel");
  object.SetActive(false);
  auto& objectEvents = object.AddComponent<ObjectEvents>();
  objectEvents.onEnabled.AddListener([&] { events.push_back("on"); });
  objectEvents.onDisabled.AddListener([&] { events.push_back("off"); });
  object.SetActive(true);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"on", "off", "on"}));
}

// Has no behaviour of its own. It merely gives the delayed actions a component whose enabled state
// they depend on.
class Host final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Host)
};

TEST_F(TimedTest, ADelayedActionRunsOnceAfterItsDelayAndStopsWithItsHost) {
  auto& host = world.Create("Host").AddComponent<Host>();
  int runs = 0;
  RoutineUtility::Do(
      host, [&] { ++runs; }, 0.3f);
  // A null action is accepted. Its delay runs out in the first frame below, where it must be
  // skipped rather than called.
  RoutineUtility::Do(host, nullptr, 0.1f);
  Frames(2);
  EXPECT_EQ(runs, 0);
  Frames(1);
  EXPECT_EQ(runs, 1);
  Frames(10);
  EXPECT_EQ(runs, 1);

  RoutineUtility::Do(
      host, [&] { ++runs; }, 0.3f);
  // Off and on again within the same frame is enough to drop the pending action, and enabling does
  // not schedule it anew.
  host.SetEnabled(false);
  host.SetEnabled(true);
  Frames(10);
  EXPECT_EQ(runs, 1) << "disabling the host stopped it";
}

}  // namespace
}  // namespace game
