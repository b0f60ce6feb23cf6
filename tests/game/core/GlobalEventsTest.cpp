/*
 * Pins down how the global events treat their listeners: the order of calls, changes to the list
 * during a raise, removal and exceptions. InCarListener subscribes when enabled and unsubscribes
 * when disabled, and writes each call it gets to the shared calls list, which the tests compare.
 * Its reaction hook lets a test change the list or throw from inside a raise. The last test covers
 * GlobalEventsBehaviour, whose methods pass their calls on to the same events.
 */
#include "game/core/GlobalEvents.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/GlobalEventsBehaviour.h"
#include "game/core/ProcessState.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// Shared by all listeners, so it shows the order between them. SetUp empties it for each test.
std::vector<std::string> calls;

// Subscribes while enabled, as every game component does.
class InCarListener final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(InCarListener)
  std::string name;
  // Runs after the call is recorded, so a listener whose reaction throws still leaves its own
  // entry.
  std::function<void()> reaction;

  void Handle(bool inCar, EnterExitCar*) {
    calls.push_back(name + (inCar ? ":in" : ":out"));
    if (reaction) {
      reaction();
    }
  }

 protected:
  void OnEnabled() override {
    // Object and method together identify the listener, so OnDisabled must pass the same pair to
    // take it out again.
    GlobalEvents::onPlayerInCarStateChanged.Add(this, &InCarListener::Handle);
  }
  void OnDisabled() override {
    GlobalEvents::onPlayerInCarStateChanged.Remove(this, &InCarListener::Handle);
  }
};

class GlobalEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  void TearDown() override { ProcessState::Reset(); }
  // The active flag is set before the component is added, so a listener made inactive isn't
  // subscribed until its object is switched on. The name is filled in afterwards, which is early
  // enough because nothing is raised in between.
  InCarListener& Listener(const std::string& name, bool active = true) {
    engine::SceneObject& object = world.Create(name);
    object.SetActive(active);
    auto& listener = object.AddComponent<InCarListener>();
    listener.name = name;
    return listener;
  }

  engine::testing::HeadlessWorld world;
};

TEST_F(GlobalEventsTest, ARaiseWithNoListenersDoesNothing) {
  // A null car is fine in these tests, since the listeners here never look at it.
  EXPECT_NO_THROW(GlobalEvents::OnPlayerInCarStateChanged(true, nullptr));
  EXPECT_NO_THROW(GlobalEvents::OnRestartPressed());
  EXPECT_TRUE(calls.empty());
}

TEST_F(GlobalEventsTest, ListenersRunInTheOrderTheirComponentsWereEnabled) {
  Listener("a");
  Listener("b");
  GlobalEvents::OnPlayerInCarStateChanged(false, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:out", "b:out"}));
}

TEST_F(GlobalEventsTest, AListenerEnabledDuringARaiseHearsOnlyTheNextOne) {
  // Made first but enabled last. In the second raise it comes after "first", so the order follows
  // enabling and not creation.
  InCarListener& late = Listener("late", false);
  InCarListener& first = Listener("first");
  first.reaction = [&] { late.Owner().SetActive(true); };
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"first:in"});
  first.reaction = nullptr;
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:in", "first:in", "late:in"}));
}

TEST_F(GlobalEventsTest, AListenerDisabledDuringARaiseIsStillCalledByIt) {
  InCarListener& first = Listener("first");
  InCarListener& second = Listener("second");
  // Runs while the raise is under way. The raise keeps to the listeners it began with, so "second"
  // is still called this time and is missing from the next raise.
  first.reaction = [&] { second.SetEnabled(false); };
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:in", "second:in"}));
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls.back(), "first:in");
  // Two calls from the first raise and one from the second.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(GlobalEventsTest, DisablingUnsubscribesExactlyItsOwnListener) {
  InCarListener& a = Listener("a");
  Listener("b");
  a.SetEnabled(false);
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"b:in"});
  // Exactly one entry is left, so disabling removed neither too little nor too much.
  EXPECT_EQ(GlobalEvents::onPlayerInCarStateChanged.Count(), 1);
}

TEST_F(GlobalEventsTest, UnsubscribeRemovesTheLastEqualListener) {
  InCarListener& a = Listener("a");
  InCarListener& b = Listener("b");
  // a is now in the list twice: [a, b, a].
  GlobalEvents::onPlayerInCarStateChanged.Add(&a, &InCarListener::Handle);
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:in", "b:in", "a:in"}));
  calls.clear();
  // Takes out the later of the two equal entries, turning [a, b, a] into [a, b]. Removing the
  // earlier one would leave [b, a], and the calls below would come in the opposite order.
  GlobalEvents::onPlayerInCarStateChanged.Remove(&a, &InCarListener::Handle);
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:in", "b:in"}));
  // Removing a listener that is not there does nothing.
  a.SetEnabled(false);
  GlobalEvents::onPlayerInCarStateChanged.Remove(&a, &InCarListener::Handle);
  calls.clear();
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"b:in"});
  b.SetEnabled(false);
}

TEST_F(GlobalEventsTest, AFailingListenerStopsTheRaiseAndReachesTheRaiser) {
  InCarListener& a = Listener("a");
  Listener("b");
  a.reaction = [] { throw std::runtime_error("listener failed"); };
  // The exception isn't caught inside the raise: b, next in line, is never called, and the code
  // that raised the event has to deal with it.
  EXPECT_THROW(GlobalEvents::OnPlayerInCarStateChanged(true, nullptr), std::runtime_error);
  EXPECT_EQ(calls, std::vector<std::string>{"a:in"});
}

TEST_F(GlobalEventsTest, TheBehaviourForwardsEachOperationToItsRaise) {
  auto& behaviour = world.Create("bus").AddComponent<GlobalEventsBehaviour>();
  std::vector<std::string> seen;
  GlobalEvents::onPlayerInCarStateChanged.Add(
      [&](bool in, EnterExitCar*) { seen.push_back(in ? "enter" : "exit"); });
  GlobalEvents::onRestartPressed.Add([&] { seen.push_back("restart"); });
  GlobalEvents::onIntentToSwitchScene.Add(
      [&](int s) { seen.push_back("scene" + std::to_string(s)); });
  GlobalEvents::onInteractiveUIVisible.Add([&](bool v) { seen.push_back(v ? "ui" : "noui"); });
  GlobalEvents::onCarHorn.Add([&](kits::CarController*) { seen.push_back("horn"); });

  // Entering and leaving are two methods on the behaviour but one event, told apart by the flag.
  behaviour.OnPlayerEnterCar(nullptr);
  behaviour.OnPlayerExitCar(nullptr);
  behaviour.OnRestartPressed();
  behaviour.SwitchScene(0);
  behaviour.SetInteractiveUIVisible(true);
  behaviour.OnCarHorn(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit", "restart", "scene0", "ui", "horn"}));
  // The listeners above refer to the local list, so they are dropped before it goes out of scope
  // and not left for TearDown.
  ProcessState::Reset();
}

}  // namespace
}  // namespace game
