// The mission framework: the lock on the wall clock and its count-down, starts refused while
// locked, the instant road, the tutorial panel, the finish volume's rules, camera targets, and
// the absent panel and car.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "game/core/Sun.h"
#include "game/missions/MissionObject.h"
#include "game/missions/MissionTrigger.h"
#include "game/persistence/ExtendedPrefs.h"
#include "kits/vehicle/CarController.h"
#include "tests/game/missions/MissionTesting.h"

namespace game::testing {
namespace {

using Lines = std::vector<std::string>;

// Both results go through the same steps in one world, under two ids, so each mission has its own
// stored finish time. The loop shows that a lost run locks the mission just as a won one does.
TEST_F(MissionTest, AFinishLocksForTheLockPeriodOnTheWallClockWhateverItsResult) {
  for (bool success : {true, false}) {
    RecordingMission& m = Add(success ? "won" : "lost");
    ASSERT_TRUE(m.Available());
    m.StartMission();
    ASSERT_TRUE(m.Running());
    m.FinishMission(success);
    EXPECT_TRUE(m.Finished());
    EXPECT_FALSE(m.Available());
    // The finish time is stored under the mission id plus "_finished". Exact equality holds
    // because the fixture pinned the clock and nothing moves it between the finish and this read.
    EXPECT_EQ(ExtendedPrefs::GetLong(m.missionID + "_finished"), GameTimer::Now());
    // 30 minutes of ticks formed in single precision, as stored scenes expect.
    EXPECT_EQ(m.TimeToUnlock(), m.LockTicks());
    EXPECT_NEAR(static_cast<double>(m.LockTicks()), 30.0 * MINUTE, 1e4);
    // The expected sum is the same in both passes. The first pass adds the 100 of
    // RecordingMission's reward and the wallet keeps it, so a reward paid for the failure would
    // show here as 200.
    EXPECT_EQ(Wallet().Money(), Wallet().defaultMoney + 100) << "paid only for the success";
    // Only the wall clock moves and no frame is stepped, so Available must work from the stored
    // time and not wait for the count-down to finish.
    engine::Clock::Advance(30 * MINUTE);
    EXPECT_TRUE(m.Available());
  }
}

// One minute of lock is lived through twice. First the clock jumps past it without a frame, then
// 61 seconds of frames run after the new start, so a count-down left over from the finish would
// have time to run out during the second run.
TEST_F(MissionTest, AStartWhileLockedIsRefusedAndAStartStopsTheUnlockCountDown) {
  engine::LogCapture lines;
  MissionUI& ui = Panel();
  RecordingMission& m = Add("m", Mission::Type::SIDE, &ui);
  // The lock is shortened so that stepping past it takes 61 seconds of frames and not half an hour
  // of them.
  m.lockMinutesAfterComplete = 1;
  m.StartMission();
  m.FinishMission(true);
  // No time has passed since the finish, so the whole minute of lock is still ahead and this start
  // must leave the mission unstarted.
  m.StartMission();
  EXPECT_FALSE(m.Started());
  EXPECT_TRUE(lines.Contains("Mission [m] : Start refused: locked"));
  // The wall clock passes the lock while the game stood paused: the count-down lags behind.
  engine::Clock::Advance(2 * MINUTE);
  ASSERT_TRUE(m.Available());
  m.StartMission();
  ASSERT_TRUE(m.Running());
  log.clear();
  // This is one second longer than the lock. The log was emptied after the start, so a reset or
  // disable hook run by the old count-down would be its only entry.
  Seconds(61);
  EXPECT_TRUE(m.Running()) << "the old count-down must not reset a running mission";
  EXPECT_EQ(log, Lines{});
}

TEST_F(MissionTest, ASecondStartOfARunningMissionChangesNothing) {
  RecordingMission& m = Add("m");
  m.StartMission();
  // This drops the "start" written by the first call. An empty log at the end then shows that the
  // second call did not reach the hook.
  log.clear();
  m.StartMission();
  EXPECT_TRUE(m.Running());
  EXPECT_EQ(log, Lines{}) << "no second start hook";
}

// A lock length of zero still passes through the finished state. The mission is let go by the
// count-down's next tick and not inside FinishMission, so code that runs right after a finish sees
// Finished in this case too.
TEST_F(MissionTest, WithNoLockTheMissionWaitsOneTickAndTheUiReadsZero) {
  MissionUI& ui = Panel();
  RecordingMission& m = Add("m", Mission::Type::SIDE, &ui);
  m.lockMinutesAfterComplete = 0;
  m.StartMission();
  // An unlock changes the prompt only on a panel attached to that mission, so the checks on the
  // two prompt groups below depend on this call.
  ui.AttachMission(&m);
  m.FinishMission(true);
  EXPECT_TRUE(m.Finished());
  // The helper turns 0.55 s into 33 frames, enough for the first tick of the count-down.
  Seconds(0.55f);
  EXPECT_FALSE(m.Finished());
  EXPECT_EQ(ui.lockTimerText->text, "0:00");
  EXPECT_TRUE(ui.enterUI->IsShown());
  EXPECT_FALSE(ui.enterTimerUI->IsShown());
}

// Another mission's unlock must not offer its start button in this mission's locked prompt.
TEST_F(MissionTest, AnUnlockSwitchesThePromptOnlyOfTheMissionItIsAttachedTo) {
  MissionUI& ui = Panel();
  RecordingMission& quick = Add("quick", Mission::Type::SIDE, &ui);
  RecordingMission& slow = Add("slow", Mission::Type::SIDE, &ui);
  // The two locks differ on purpose: quick has none, while slow keeps the default of about 30
  // minutes. Both share one panel.
  quick.lockMinutesAfterComplete = 0;
  quick.StartMission();
  quick.FinishMission(true);
  slow.StartMission();
  slow.FinishMission(true);
  // Slow is locked, so its start trigger brings up the timer prompt and makes slow the mission
  // that the panel is attached to.
  slow.OnPlayerInMissionTrigger(MissionTriggerType::START, true);
  ASSERT_TRUE(ui.enterTimerUI->IsShown());
  // Sixty frames are enough for quick to unlock but far too few for slow. The panel must therefore
  // keep showing the timer prompt.
  Seconds(1);
  EXPECT_TRUE(quick.Available());
  EXPECT_TRUE(ui.enterTimerUI->IsShown());
  EXPECT_FALSE(ui.enterUI->IsShown());
}

// Stored finish times and authored lock lengths can hold any value, so TimeToUnlock must stay
// within range for all of these cases. A finish time in the future counts as a finish just now,
// and a meaningless length counts as no lock.
TEST_F(MissionTest, ADamagedFinishTimeOrLockLengthSaturatesAndNeverLocksBeyondOnePeriod) {
  RecordingMission& m = Add("m");
  struct Case {
    int64_t stored;
    float minutes;
    int64_t expected;
  };
  const int64_t now = GameTimer::Now();
  // Floats of this size are 2,048 apart. The exact 18,000,000,000 ticks fall halfway between two
  // of them and round to the even one, 1,024 lower.
  const int64_t lock = 17'999'998'976;  // 30 minutes in single precision
  const int64_t max = std::numeric_limits<int64_t>::max();
  // The smallest stored value gives 0, although subtracting it from the present would overflow.
  // The length of 1e30 minutes is cut to max - now, the largest wait that can still be added to
  // the present. The last row is the ordinary case: 10 of 30 minutes have passed, which leaves
  // 11,999,998,976 ticks.
  const Case cases[] = {
      {max, 30, lock},
      {std::numeric_limits<int64_t>::min(), 30, 0},
      {now + 1000 * 24 * 60 * MINUTE, 30, lock},
      {now, 1e30f, max - now},
      {now, std::numeric_limits<float>::quiet_NaN(), 0},
      {now, -5, 0},
      {now - 10 * MINUTE, 30, lock - 10 * MINUTE},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same key. One mission can serve the whole table because
    // TimeToUnlock follows the stored value and the lock length as they are at the time of the
    // call.
    ExtendedPrefs::SetLong(m.FinishedDatePrefTag(), c.stored);
    m.lockMinutesAfterComplete = c.minutes;
    // The rows have no names, so the message carries the stored time and the minutes to tell which
    // one failed.
    EXPECT_EQ(m.TimeToUnlock(), c.expected) << c.stored << " " << c.minutes;
  }
}

// Start, reward and end all happen inside StartMission, with no frame between them. Listeners of
// the start therefore hear the end before the caller gets control back.
TEST_F(MissionTest, AnInstantMissionStartsPaysAndEndsInOneCall) {
  RecordingMission& m = Add("cash", Mission::Type::INSTANT);
  Lines order;
  m.onStarted.Add([&](Mission&) { order.push_back("onStarted"); });
  m.onFinished.Add([&](Mission&) { order.push_back("onFinished"); });
  auto started = [&](Mission*) { order.push_back("onMissionStart"); };
  auto ended = [&](Mission*, bool s) { order.push_back(s ? "onMissionEnd true" : "false"); };
  // Both handlers hold a reference to the local list, while the global events outlive this test
  // body. They must not be raised once the body has returned.
  GlobalEvents::onMissionStart.Add(started);
  GlobalEvents::onMissionEnd.Add(ended);
  log.clear();
  m.StartMission();
  ProcessState::Reset();
  // At the start and at the end alike, the mission's own event comes before the global one.
  EXPECT_EQ(order, (Lines{"onStarted", "onMissionStart", "onFinished", "onMissionEnd true"}));
  // The reward hook runs before the end hook. No "reset" follows, as the mission stays finished
  // and is not made ready again at once.
  EXPECT_EQ(log, (Lines{"start", "reward", "end true", "disable"}));
  EXPECT_EQ(m.CurrentStage, Mission::Stage::FINISHED);
}

TEST_F(MissionTest, TheFirstStartShowsTheTutorialWhoseFirstButtonStartsTheMission) {
  engine::SceneObject& panel = world.Create("Tutorial");
  // Start is created before Close, which makes it the first button under the panel. That order,
  // not the object's name, decides which button starts the mission.
  auto& start = world.Create("Start", &panel.transform).AddComponent<engine::Button>();
  world.Create("Close", &panel.transform).AddComponent<engine::Button>();
  RecordingMission& m = Add("m");
  m.firstTimeTutorial = &panel;
  // The panel was assigned after Add had already run the enabling hooks. Switching the owner off
  // and on runs them again, this time with the panel known, and the mission hides it.
  m.Owner().SetActive(false);
  m.Owner().SetActive(true);
  EXPECT_FALSE(panel.ActiveSelf());
  m.StartMission();
  EXPECT_FALSE(m.Started());
  EXPECT_TRUE(panel.ActiveSelf());
  // The flag is written as soon as the panel is shown, before any button is pressed. The default
  // of -1 tells a missing key from a stored 0.
  EXPECT_EQ(store->GetInt("m_tutorial", -1), 1);
  start.Click();
  EXPECT_TRUE(m.Running());
  m.FinishMission(true);
  // The lock is about 30 minutes, so 31 put the next start beyond it. A refusal could otherwise be
  // mistaken for the tutorial stepping in again.
  engine::Clock::Advance(31 * MINUTE);
  // The hooks run once more with the flag already in the store, as they would in a later session.
  m.Owner().SetActive(false);
  m.Owner().SetActive(true);
  m.StartMission();
  EXPECT_TRUE(m.Running()) << "shown once per install";
  EXPECT_FALSE(panel.ActiveSelf());
}

// None of the optional partners exists here: Add leaves the panel null, and the world holds no sun
// and no player's car. The mission must still start and finish.
TEST_F(MissionTest, WithoutPanelCarOrSunAMissionRunsAndLogsEachAbsenceOnce) {
  engine::LogCapture lines;
  RecordingMission& m = Add("bare");
  m.applyDayTime = true;
  // Two full runs, each followed by ShowMission, give a message written on every use the chance to
  // appear more than once.
  for (int run = 0; run < 2; ++run) {
    m.StartMission();
    EXPECT_TRUE(m.Running());
    m.FinishMission(true);
    engine::Clock::Advance(31 * MINUTE);
    m.ShowMission();
  }
  // The lines are counted because Contains cannot tell one from several.
  int panelLines = 0;
  for (const engine::LogLine& l : lines.Lines()) {
    panelLines += l.text.find("no mission panel") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(panelLines, 1);
  EXPECT_TRUE(lines.Contains("Mission [bare] : no current car, skipped"));
  EXPECT_TRUE(lines.Contains("Mission [bare] : no sun, skipped"));
}

// Two missions' day times overlap as the sun's freezes do: each end gives back its own, and the
// cycle comes back at the rotation the first found, turning as before.
TEST_F(MissionTest, DayTimeFreezesTheSunForTheRunAndTheEndGivesItBack) {
  engine::SceneObject& light = world.Create("Sun");
  // A pitch of 40 degrees marks the state before any freeze. It is the value that must come back
  // at the very end.
  light.transform.SetRotation(engine::Quaternion::Euler(40, 0, 0));
  Sun& sun = light.AddComponent<Sun>();
  RecordingMission& night = Add("night");
  night.applyDayTime = true;
  night.dayTime = Mission::DayTime::NIGHT;
  RecordingMission& morning = Add("morning");
  morning.applyDayTime = true;
  morning.dayTime = Mission::DayTime::MORNING;
  night.StartMission();
  EXPECT_NEAR(sun.Height(), 0, 1e-4f);
  EXPECT_FALSE(sun.Enabled());
  // Night is the first to freeze the sun, so the rotation it keeps is the untouched one.
  EXPECT_NEAR(night.originSunRotation.EulerAngles().x, 40, 0.01f);
  morning.StartMission();
  EXPECT_TRUE(sun.IsLightsEnabled()) << "a morning mission's lamps are on (h below 0.3)";
  night.FinishMission(true);
  // Night started first but ends first too. The sun must go to morning's 9 degrees and not to the
  // 40 that night recorded, because morning's freeze is still held.
  EXPECT_NEAR(sun.OwnerTransform().Rotation().EulerAngles().x, 9, 0.01f);
  EXPECT_FALSE(sun.Enabled());
  morning.Owner().SetActive(false);  // disabled while running: its freeze goes too
  EXPECT_TRUE(sun.Enabled());
  // Only when the last freeze is gone does the sun return to its first rotation and turn again.
  EXPECT_NEAR(sun.OwnerTransform().Rotation().EulerAngles().x, 40, 0.01f);
}

TEST_F(MissionTest, OwnedObjectsFollowTheStateEvenWhenAuthoredInactive) {
  RecordingMission& m = Add("m");
  engine::SceneObject& during = world.Create("During");
  auto& a = during.AddComponent<MissionObject>();
  a.owner = &m;
  a.type = MissionObjectType::ENABLE_OWNED;
  // The object is switched off before the mission's hooks run. It can therefore only appear if the
  // mission switches it, not by anything it does when enabled itself.
  during.SetActive(false);
  engine::SceneObject& before = world.Create("Before");
  auto& b = before.AddComponent<MissionObject>();
  b.owner = &m;
  b.type = MissionObjectType::DISABLE_OWNED;
  // Both objects were tied to the mission after Add, so the hooks run again to apply the waiting
  // state to them.
  m.Owner().SetActive(false);
  m.Owner().SetActive(true);
  EXPECT_FALSE(during.ActiveSelf());
  EXPECT_TRUE(before.ActiveSelf());
  m.StartMission();
  EXPECT_TRUE(during.ActiveSelf());
  EXPECT_FALSE(before.ActiveSelf());
  m.FinishMission(true);
  // After the finish both objects are off. The one hidden during the run returns only when the
  // mission is available, and the lock still holds.
  EXPECT_FALSE(during.ActiveSelf());
  EXPECT_FALSE(before.ActiveSelf()) << "locked";
}

TEST_F(MissionTest, ATargetIsKeptSingleUnlessMultipleAndNoTargetRemovesOnlyWhatWasAsked) {
  // The using declaration brings ApplyTarget into the public part of this local type, so the test
  // can call it directly.
  struct Targeting : RecordingMission {
    CITYDRIVE_COMPONENT(Targeting)
    using Mission::ApplyTarget;
  };
  auto& m = Add<Targeting>("m");
  engine::SceneObject& a = world.Create("A");
  engine::SceneObject& b = world.Create("B");
  m.ApplyTarget(&a, "a", false, false);
  // With false as the last argument the new target replaces the old one. With true, as in the
  // later calls, it is added beside those already there.
  m.ApplyTarget(&b, "b", false, false);
  world.Step();
  ASSERT_EQ(m.camTargets.size(), 1u);
  EXPECT_EQ(&m.camTargets.back()->Owner(), &b);
  m.ApplyTarget(&a, "a", false, true);
  EXPECT_EQ(m.camTargets.size(), 2u);
  // A null object with the last argument true must leave both targets in place.
  m.ApplyTarget(nullptr, "none", false, true);
  EXPECT_EQ(m.camTargets.size(), 2u) << "no target asks to remove nothing";
  m.ClearTargets();
  // The step gives the removed components time to go before the object is asked for one.
  world.Step();
  EXPECT_TRUE(m.camTargets.empty());
  EXPECT_EQ(a.GetComponent<CameraTarget>(), nullptr);
}

// A finish volume around the yard: parked cars, bodies and a second collider of the player's.
class FinishVolumeTest : public MissionTest {
 protected:
  // Layer 9 is the one the finish volume's mask lets through, and the kinematic body keeps the car
  // where it was placed, at rest. Each car made here would pass the volume's layer test, so only
  // being the current car can tell them apart.
  kits::CarController& Car(const std::string& name, engine::Vector3 at) {
    engine::SceneObject& car = world.Create(name);
    car.SetLayer(9);
    car.transform.SetPosition(at);
    car.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    car.AddComponent<engine::BoxCollider>().SetSize({2, 1, 4});
    return car.AddComponent<kits::CarController>();
  }
  // The box is large enough to hold the cars at x = 2 and x = -2 together with the towed part. The
  // volume hangs under the mission's own object.
  MissionTrigger& Volume(Mission& m) {
    engine::SceneObject& v = world.Create("Finish", &m.OwnerTransform());
    v.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    v.GetComponent<engine::BoxCollider>()->SetSize({10, 4, 10});
    auto& t = v.AddComponent<MissionTrigger>();
    t.type = MissionTriggerType::FINISH;
    t.mask = engine::LayerMask::Of(9);
    // The trigger was added after the mission's hooks had run, so they run again with it in place.
    m.Owner().SetActive(false);
    m.Owner().SetActive(true);
    return t;
  }
};

TEST_F(FinishVolumeTest, OnlyThePlayersCurrentCarAtRestFinishesAndOnlyOnce) {
  engine::SceneObject& gameObject = world.Create("Game");
  auto& game = gameObject.AddComponent<GameController>();
  RecordingMission& m = Add("m");
  // A show-always mission is reset right after its finish, with no wait for a lock. A further
  // contact in the same volume could then pay a second time, which is what the log at the end
  // rules out.
  m.showAlways = true;
  MissionTrigger& finish = Volume(m);
  kits::CarController& parked = Car("Parked", {2, 0, 0});
  m.StartMission();
  // Ten frames with only the parked car inside give the volume time to report it. No seat has a
  // car yet.
  world.Step(10);
  EXPECT_TRUE(m.Running()) << "a parked car of the player's does not finish the run";
  EXPECT_TRUE(finish.Owner().ActiveSelf());
  kits::CarController& driven = Car("Driven", {-2, 0, 0});
  // A second collider of the rig in the yard, as a hitched trailer's.
  engine::SceneObject& towed = world.Create("Towed", &driven.OwnerTransform());
  towed.SetLayer(9);
  towed.transform.SetLocalPosition({0, 0, -3});
  towed.AddComponent<engine::BoxCollider>().SetSize({2, 1, 2});
  // From here the driven car is the player's current one. Parked, driven and towed are all inside,
  // and just one finish may come of it.
  game.Seat()->car = &driven.Owner();
  log.clear();
  world.Step(10);
  EXPECT_EQ(log, (Lines{"reward", "end true", "disable", "reset"}))
      << "a show-always mission resets at once; the second collider must not pay again";
  (void)parked;
}

}  // namespace
}  // namespace game::testing
