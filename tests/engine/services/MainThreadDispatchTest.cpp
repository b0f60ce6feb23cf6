/*
 * Checks how calls reach the main thread: a post is queued and runs when the engine steps its next
 * frame. The cases cover posting order, posts made from inside a call, a throwing call, a queue
 * that outlives its engine, and the direct run when there is no engine.
 */
#include "engine/services/MainThreadDispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

TEST(MainThreadDispatchTest, CallsPostedFromAnotherThreadRunAtTheNextFrameOnTheMainThread) {
  testing::HeadlessWorld world;
  std::shared_ptr<MainThreadDispatch::Queue> queue = MainThreadDispatch::CurrentQueue();
  ASSERT_NE(queue, nullptr);
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      // The index is copied because the loop variable changes before the call runs; the vectors
      // are shared by reference.
      queue->Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  // Joining before the step means that an empty list proves the worker ran nothing itself, and
  // that the worker is finished before the vectors are filled.
  worker.join();
  EXPECT_TRUE(order.empty());
  world.Step();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (std::thread::id id : threads) {
    EXPECT_EQ(id, std::this_thread::get_id());
  }
}

TEST(MainThreadDispatchTest, ACallPostedWhileRunningWaitsForTheNextFrame) {
  testing::HeadlessWorld world;
  int outer = 0;
  int inner = 0;
  MainThreadDispatch::Post([&] {
    ++outer;
    MainThreadDispatch::Post([&] { ++inner; });
  });
  world.Step();
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 0);
  world.Step();
  EXPECT_EQ(inner, 1);
}

TEST(MainThreadDispatchTest, AThrowingCallIsLoggedAndTheOthersStillRun) {
  testing::HeadlessWorld world;
  LogCapture log;
  int ran = 0;
  MainThreadDispatch::Post([] { throw std::runtime_error("boom"); });
  MainThreadDispatch::Post([&] { ++ran; });
  world.Step();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "boom"));
}

TEST(MainThreadDispatchTest, PostsAfterTheEngineIsGoneAreDropped) {
  std::shared_ptr<MainThreadDispatch::Queue> queue;
  {
    testing::HeadlessWorld world;
    queue = MainThreadDispatch::CurrentQueue();
    queue->Post([] {});
    EXPECT_EQ(queue->PendingCount(), 1);
  }
  EXPECT_EQ(queue->PendingCount(), 0);
  bool ran = false;
  // The caller's pointer keeps the queue object alive, but it refuses work once the engine has
  // gone, and false tells the poster so.
  EXPECT_FALSE(queue->Post([&] { ran = true; }));
  EXPECT_FALSE(ran);
}

TEST(MainThreadDispatchTest, WithoutAnEngineACallRunsAtOnce) {
  // An engine left behind by another test would queue the call instead, so its absence is checked
  // first.
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  bool ran = false;
  MainThreadDispatch::Post([&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace engine
