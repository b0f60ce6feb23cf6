/*
 * Checks how an event calls its listeners: in what order, what a removal covers, what a raise sees
 * when the list changes under it, and what becomes of listeners that throw or whose object is
 * gone. Component listeners append a line to one journal owned by the fixture, so a single vector
 * comparison pins both who ran and in what order. Destruction takes effect when the world steps,
 * so the tests that destroy a target step the world before they invoke.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class Listener : public Component {
 public:
  CITYDRIVE_COMPONENT(Listener)
  std::vector<std::string>* journal = nullptr;
  std::string name;
  void OnValue(int v) { journal->push_back(name + std::to_string(v)); }
  void OnPing() { journal->push_back(name + "-ping"); }
  void OnText(std::string t) { journal->push_back(name + ":" + t); }
};

class EventTest : public ::testing::Test {
 protected:
  // Declared before the world and so destroyed after it; the listeners living in the world hold a
  // plain pointer to it.
  std::vector<std::string> journal;
  testing::HeadlessWorld world;
  Listener& Make(const std::string& name) {
    Listener& l = world.Create(name).AddComponent<Listener>();
    l.journal = &journal;
    l.name = name;
    return l;
  }
};

TEST_F(EventTest, PersistentListenersRunFirstThenRuntimeInOrderAdded) {
  Event<int> event;
  Listener& a = Make("a");
  Listener& b = Make("b");
  event.AddListener(&b, &Listener::OnValue);
  event.AddPersistentListener(Ref<Listener>(a), &Listener::OnValue);
  // The bound argument replaces the event's own: OnText gets "fixed" and the 7 does not reach it.
  event.AddPersistentListener(Ref<Listener>(b), &Listener::OnText, std::string("fixed"));
  event.Invoke(7);
  EXPECT_EQ(journal, (std::vector<std::string>{"a7", "b:fixed", "b7"}));
}

TEST_F(EventTest, EqualListenerRemovesEveryMatchAndRemoveAllKeepsAuthored) {
  Event<int> event;
  Listener& a = Make("a");
  Listener& b = Make("b");
  event.AddListener(&a, &Listener::OnValue);
  event.AddListener(&a, &Listener::OnValue);  // a duplicate is appended
  event.AddListener(&b, &Listener::OnValue);
  event.AddPersistentListener(Ref<Listener>(a), &Listener::OnPing);
  // One call takes out both copies of a's OnValue, while the persistent OnPing on the same object
  // stays.
  event.RemoveListener(&a, &Listener::OnValue);
  event.Invoke(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a-ping", "b1"}));
  journal.clear();
  event.RemoveAllListeners();
  event.Invoke(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a-ping"}));
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Event<> event;
  int late = 0;
  int first = 0;
  Listener& a = Make("a");
  // Added first, so it runs ahead of a's listener and both changes land in the middle of the
  // raise.
  event.AddListener([&] {
    ++first;
    event.AddListener([&] { ++late; });
    event.RemoveListener(&a, &Listener::OnPing);
  });
  event.AddListener(&a, &Listener::OnPing);
  event.Invoke();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a-ping"}));  // removed, but this raise had it
  event.Invoke();
  EXPECT_EQ(first, 2);
  // The second raise runs the listener the first one added; the one it adds itself would wait for
  // a third.
  EXPECT_EQ(late, 1);
}

TEST_F(EventTest, DestroyedPersistentTargetIsSkippedAndAFailingListenerDoesNotStopOthers) {
  LogCapture log;
  Event<int> event;
  Listener& a = Make("a");
  Listener& b = Make("b");
  event.AddPersistentListener(Ref<Listener>(a), &Listener::OnValue);
  event.AddListener([](int) { throw std::runtime_error("listener broke"); });
  event.AddListener(&b, &Listener::OnValue);
  Destroy(a.Owner());
  world.Step();
  event.Invoke(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"b3"}));
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "listener broke"));
}

TEST_F(EventTest, ARuntimeListenerWhoseObjectIsDestroyedWithoutRemoveIsDropped) {
  Event<int> event;
  Listener& gone = Make("gone");
  Listener& kept = Make("kept");
  event.AddListener(&gone, &Listener::OnValue);
  event.AddListener(&kept, &Listener::OnValue);
  Destroy(gone.Owner());
  world.Step();
  event.Invoke(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept4"}));
  // Counted after the raise: the entry of the destroyed object is gone although nobody called
  // RemoveListener.
  EXPECT_EQ(event.RuntimeListenerCount(), 1);
}

TEST_F(EventTest, BuiltInSetActiveTargetIsFedTheEventArgument) {
  Event<bool> event;
  SceneObject& lamp = world.Create("lamp");
  event.AddPersistentCall<SceneObject>(Ref<SceneObject>(lamp),
                                       [](SceneObject& o, bool on) { o.SetActive(on); });
  event.Invoke(false);
  EXPECT_FALSE(lamp.ActiveSelf());
  event.Invoke(true);
  EXPECT_TRUE(lamp.ActiveSelf());
}

}  // namespace
}  // namespace engine
