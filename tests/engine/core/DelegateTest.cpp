/*
 * Checks how a Delegate keeps and calls its listeners: removal, changes during a raise,
 * exceptions, copying and destroyed targets. Listeners write their name and the raised value into
 * a shared journal, so its contents show who was called and in what order.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Trackable.h"

namespace engine {
namespace {

// Deriving from Trackable is what lets a delegate notice that the listener is gone.
struct Listener : Trackable {
  Listener(std::vector<std::string>* journal, std::string name)
      : journal(journal), name(std::move(name)) {}
  std::vector<std::string>* journal;
  std::string name;
  void On(int v) { journal->push_back(name + std::to_string(v)); }
  void Fail(int) { throw std::runtime_error("listener failed"); }
};

TEST(DelegateTest, RemoveDropsOnlyTheLastEqualListener) {
  std::vector<std::string> journal;
  Listener a{&journal, "a"};
  Listener b{&journal, "b"};
  Delegate<int> d;
  d.Add(&a, &Listener::On);
  d.Add(&b, &Listener::On);
  d.Add(&a, &Listener::On);
  // The list is a, b, a and loses its last a. Dropping the first one instead would give b1, a1.
  d.Remove(&a, &Listener::On);
  d.Remove(&b, &Listener::Fail);  // not in the list: nothing happens
  d.Invoke(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a1", "b1"}));
}

TEST(DelegateTest, ARaiseCallsTheListAsItWasWhenItBegan) {
  std::vector<std::string> journal;
  Listener a{&journal, "a"};
  Listener late{&journal, "late"};
  Delegate<int> d;
  // In the first raise a is still called although it has just been removed, and late is not. The
  // second raise begins with one late in the list and adds another that has to wait, hence a
  // single late2.
  d.Add([&](int) {
    d.Add(&late, &Listener::On);
    d.Remove(&a, &Listener::On);
  });
  d.Add(&a, &Listener::On);
  d.Invoke(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a1"}));
  journal.clear();
  d.Invoke(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"late2"}));  // the copy added now waits
}

TEST(DelegateTest, AFailurePropagatesAndSkipsTheRest) {
  std::vector<std::string> journal;
  Listener a{&journal, "a"};
  Delegate<int> d;
  d.Add(&a, &Listener::Fail);
  d.Add(&a, &Listener::On);
  // The exception reaches the caller, and the listener after the failing one is not called.
  EXPECT_THROW(d.Invoke(1), std::runtime_error);
  EXPECT_TRUE(journal.empty());
}

TEST(DelegateTest, ACopyStartsWithoutListeners) {
  std::vector<std::string> journal;
  Listener a{&journal, "a"};
  Delegate<int> original;
  original.Add(&a, &Listener::On);
  Delegate<int> copy = original;
  copy.Invoke(1);
  EXPECT_TRUE(journal.empty());
  // Assignment, like construction, brings no listeners along, and the original keeps its own.
  copy = original;
  EXPECT_TRUE(copy.Empty());
  original.Invoke(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a2"}));
}

TEST(DelegateTest, AListenerWhoseObjectIsDestroyedWithoutRemoveIsDropped) {
  std::vector<std::string> journal;
  auto gone = std::make_unique<Listener>(&journal, "gone");
  Listener kept{&journal, "kept"};
  Delegate<int> d;
  d.Add(gone.get(), &Listener::On);
  d.Add(&kept, &Listener::On);
  gone.reset();
  d.Invoke(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept1"}));
  // The raise has dropped the dead entry from the list, not just skipped it.
  EXPECT_EQ(d.Count(), 1);
  // A new listener, maybe at the freed address, is a new subscriber, not the forgotten one.
  gone = std::make_unique<Listener>(&journal, "new");
  // Nothing of the new object is in the list yet, so this must remove nothing, even if the address
  // is reused.
  d.Remove(gone.get(), &Listener::On);
  d.Add(gone.get(), &Listener::On);
  d.Invoke(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept1", "kept2", "new2"}));
}

}  // namespace
}  // namespace engine
