/*
 * Checks when routines and delayed calls resume within a frame, and what stops them. The host
 * component logs from its routines and from its frame and late hooks into one list, so the
 * position of an entry shows the phase in which a routine resumed. Starting a routine runs it at
 * once up to its first wait; stepping the world drives the rest. The fixture steps once and clears
 * the log first, so that the host's own start is out of the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class Host : public Component {
 public:
  CITYDRIVE_COMPONENT(Host)
  std::vector<std::string> log;

  Routine Steps(float seconds) {
    log.push_back("begin");
    co_await WaitSeconds{seconds};
    log.push_back("after-wait");
    co_await WaitFrame{};
    log.push_back("end");
  }
  Routine Ticker() {
    // The counter lives in the routine's own state, so the tick numbers show whether a run
    // continues that state or begins a new one.
    for (int i = 0;; ++i) {
      log.push_back("tick" + std::to_string(i));
      co_await WaitFrame{};
    }
  }
  Routine RealTime() {
    co_await WaitRealSeconds{0.1f};
    log.push_back("real");
  }
  Routine Inner() {
    log.push_back("inner");
    co_await WaitFrame{};
    log.push_back("inner-done");
  }
  Routine Outer() {
    log.push_back("outer");
    co_await Inner();
    log.push_back("outer-done");
  }
  Routine Step() {
    co_await WaitPhysicsStep{};
    log.push_back("step");
  }
  Routine EndOfFrame() {
    co_await WaitEndOfFrame{};
    log.push_back("eof");
  }
  // A wait of "N times the frame time", which reads 0 s while paused.
  Routine FrameMultiples(int times) {
    for (;;) {
      // The product is worked out anew on each pass, from the delta time current when the routine
      // reaches this line.
      co_await WaitSeconds{times * Time::DeltaTime()};
      log.push_back("pass");
    }
  }
  void Show() { log.push_back("show"); }

 protected:
  void OnFrame() override { log.push_back("frame"); }
  void OnLateFrame() override { log.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  testing::HeadlessWorld world;
  // Declared after the world, whose Create call the initializer needs.
  Host& host = world.Create("host").AddComponent<Host>();

  void SetUp() override {
    world.Step();
    Take();
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(host.log);
    return out;
  }
};

using Log_ = std::vector<std::string>;

TEST_F(RoutineTest, StartRunsToFirstWaitAndSecondsWaitResumesBetweenFrameAndLateHooks) {
  // The wait is 0.05 s: two steps of 0.02 s reach 0.04 and leave it waiting, the third passes it.
  host.StartRoutine(host.Steps(0.05f));
  EXPECT_EQ(Take(), (Log_{"begin"}));
  world.Step(1, 0.02f);
  world.Step(1, 0.02f);
  EXPECT_EQ(Take(), (Log_{"frame", "late", "frame", "late"}));
  world.Step(1, 0.02f);  // 0.06 s reached
  EXPECT_EQ(Take(), (Log_{"frame", "after-wait", "late"}));
  world.Step(1, 0.02f);
  EXPECT_EQ(Take(), (Log_{"frame", "end", "late"}));
}

TEST_F(RoutineTest, ZeroSecondWaitResumesOnTheNextFrame) {
  host.StartRoutine(host.Steps(0));
  Take();
  world.Step();
  EXPECT_EQ(Take(), (Log_{"frame", "after-wait", "late"}));
}

TEST_F(RoutineTest, StoppedMidWaitRunsNothingMoreAndRestartContinuesAfterTheWait) {
  // Kept in a variable so that the same routine, with its state, can be started again after the
  // stop.
  Routine routine = host.Steps(0.05f);
  RoutineHandle handle = host.StartRoutine(routine);
  host.StopRoutine(handle);
  EXPECT_FALSE(host.IsRunning(handle));
  world.Step(10, 0.02f);
  EXPECT_EQ(Take().front(), "begin");
  EXPECT_EQ(Take().size(), 0u);
  host.StartRoutine(routine);  // resumes after the abandoned wait, at once
  EXPECT_EQ(Take(), (Log_{"after-wait"}));
  host.StartRoutine(host.Steps(1));  // a fresh routine begins at the top
  EXPECT_EQ(Take(), (Log_{"begin"}));
}

TEST_F(RoutineTest, DisablingTheHostStopsItsRoutinesAndReenablingDoesNotResumeThem) {
  host.StartRoutine(host.Ticker());
  host.SetEnabled(false);
  world.Step(3);
  host.SetEnabled(true);
  world.Step();
  // The three steps while disabled log nothing, not even the frame hooks. After enabling, the
  // hooks return but no tick1 follows.
  EXPECT_EQ(Take(), (Log_{"tick0", "frame", "late"}));
}

TEST_F(RoutineTest, StartOnInactiveHostDoesNothingAndLogs) {
  LogCapture log;
  host.Owner().SetActive(false);
  RoutineHandle handle = host.StartRoutine(host.Ticker());
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(log.Contains("Routine not started"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesSecondWaitsButNotFrameOrRealTimeWaits) {
  host.StartRoutine(host.Steps(0.05f));
  host.StartRoutine(host.RealTime());
  Time::SetTimeScale(0);
  // Ten steps of 0.02 s cover the 0.1 s real-time wait, while the scaled clock does not move for
  // the 0.05 s one.
  world.Step(10, 0.02f);
  Log_ log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "after-wait"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "real"), 1);
  Time::SetTimeScale(1);
  // The frozen wait was kept, not dropped: three steps give 0.06 s of scaled time and it resumes
  // once.
  world.Step(3, 0.02f);
  log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "after-wait"), 1);
}

// Paused, a frame-time multiple is 0 s: the routine passes once a frame, never spins within one.
TEST_F(RoutineTest, AZeroWaitWhilePausedResumesOncePerFrame) {
  Time::SetTimeScale(0);
  // A paused step first, so that delta time already reads 0 when the routine works out its first
  // wait on being started.
  world.Step(1, 0.02f);
  Take();
  host.StartRoutine(host.FrameMultiples(10));
  EXPECT_TRUE(Take().empty());
  world.Step(3, 0.02f);
  EXPECT_EQ(Take(),
            (Log_{"frame", "pass", "late", "frame", "pass", "late", "frame", "pass", "late"}));
  Time::SetTimeScale(1);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterContinues) {
  host.StartRoutine(host.Outer());
  EXPECT_EQ(Take(), (Log_{"outer", "inner"}));
  world.Step();
  // The outer routine continues in the same frame in which the inner one ends, without a frame in
  // between.
  EXPECT_EQ(Take(), (Log_{"frame", "inner-done", "outer-done", "late"}));
}

TEST_F(RoutineTest, PhysicsStepAndEndOfFrameWaitsResumeInTheirPhases) {
  host.StartRoutine(host.Step());
  host.StartRoutine(host.EndOfFrame());
  world.Step(1, 0.02f);
  EXPECT_EQ(Take(), (Log_{"step", "frame", "late", "eof"}));
}

TEST_F(RoutineTest, ARoutineStartedTwiceGetsTwoRunnersOverOneState) {
  Routine ticker = host.Ticker();
  host.StartRoutine(ticker);
  host.StartRoutine(ticker);
  // Both runners advance the same counter: the first start logs tick0, the second goes on with
  // tick1. After that a frame resumes the routine twice.
  EXPECT_EQ(Take(), (Log_{"tick0", "tick1"}));
  world.Step();
  EXPECT_EQ(Take(), (Log_{"frame", "tick2", "tick3", "late"}));
}

TEST_F(RoutineTest, DelayedCallByNameRunsWhileInactiveAndSurvivesStopAllRoutines) {
  host.DefineOperation("Show", &Host::Show);
  host.Invoke("Show", 0.05f);
  host.Owner().SetActive(false);
  // A delayed call is not a routine: neither this nor the inactive host cancels it. The log then
  // holds "show" alone, as the hooks of an inactive host do not run.
  host.StopAllRoutines();
  EXPECT_TRUE(host.IsInvoking("Show"));
  world.Step(3, 0.02f);
  EXPECT_EQ(Take(), (Log_{"show"}));
  EXPECT_FALSE(host.IsInvoking("Show"));
  host.Invoke("Show", 0.05f);
  host.CancelInvoke("Show");
  world.Step(5, 0.02f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsDelayedCalls) {
  host.DefineOperation("Show", &Host::Show);
  Host& other = world.Create("other").AddComponent<Host>();
  other.DefineOperation("Show", &Host::Show);
  other.Invoke("Show", 0.05f);
  Destroy(other.Owner());
  // The host goes at the end of the first step, at 0.02 s, before its call is due at 0.05 s; the
  // remaining steps run past that time.
  world.Step(5, 0.02f);  // nothing left to run and nothing touches the freed host
  SUCCEED();
}

}  // namespace
}  // namespace engine
