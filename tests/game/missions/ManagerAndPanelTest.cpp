// The manager keeps one mission running and never hides or re-shows a running one; the panel
// shows the attached mission and does nothing detached; its timer texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/missions/MissionManager.h"
#include "game/missions/MissionObject.h"
#include "tests/game/missions/MissionTesting.h"

namespace game::testing {
namespace {

class ManagerTest : public MissionTest {
 protected:
  // The tests call this last, when the missions and shared objects it has to deal with already
  // exist.
  void Manage() {
    engine::SceneObject& o = world.Create("Manager");
    manager = &o.AddComponent<MissionManager>();
  }
  MissionManager* manager = nullptr;
};

TEST_F(ManagerTest, ASideMissionHidesMainAndSideOnesAndShowsThemAgainByTheirOwnLocks) {
  RecordingMission& main = Add("main", Mission::Type::MAIN);
  RecordingMission& other = Add("other", Mission::Type::SIDE);
  RecordingMission& cash = Add("cash", Mission::Type::INSTANT);
  RecordingMission& side = Add("side", Mission::Type::SIDE);
  // Finished before there is a manager, so this lock is the mission's own and not the result of
  // being hidden by another one.
  other.StartMission();
  other.FinishMission(true);
  Manage();
  ASSERT_EQ(MissionManager::Instance(), manager);
  side.StartMission();
  EXPECT_EQ(manager->activeMission.Get(), &side);
  // A hidden mission reads as finished without having been started, which tells it apart from one
  // that was played.
  EXPECT_TRUE(main.Finished() && !main.Started()) << "hidden";
  EXPECT_TRUE(cash.Available() && !cash.Finished()) << "instant ones stay";
  side.FinishMission(true);
  EXPECT_EQ(manager->activeMission.Get(), nullptr);
  EXPECT_FALSE(main.Finished()) << "available again";
  EXPECT_TRUE(other.Finished()) << "still locked by its own finish";
}

// Lets a main and an instant mission start while a side mission runs. Neither the starts nor the
// finish in between may change the running one's state.
TEST_F(ManagerTest, ARunningMissionIsNeverHiddenNorReShown) {
  RecordingMission& cash = Add("cash", Mission::Type::INSTANT);
  RecordingMission& first = Add("first", Mission::Type::SIDE);
  RecordingMission& second = Add("second", Mission::Type::MAIN);
  Manage();
  first.StartMission();
  // A start that needs no button (a horn, a later unlock) while the first one runs.
  second.ShowMission();
  second.StartMission();
  EXPECT_TRUE(first.Running()) << "not hidden while it runs";
  second.FinishMission(false);
  EXPECT_TRUE(first.Running()) << "not reset by the other's finish";
  cash.StartMission();
  EXPECT_TRUE(first.Running());
}

// Passing a cash machine's offer during a run must not take the run's Leave button and result.
TEST_F(ManagerTest, LeavingAnotherOfferDuringARunHandsThePanelBackToTheRunningMission) {
  MissionUI& ui = Panel();
  RecordingMission& cash = Add("cash", Mission::Type::INSTANT, &ui);
  RecordingMission& side = Add("side", Mission::Type::SIDE, &ui);
  Manage();
  // Both missions share one panel. The run attaches first, the cash machine's offer then takes the
  // panel over, and leaving that trigger must hand it back.
  side.OnPlayerInMissionTrigger(MissionTriggerType::START, true);
  ui.OnStartMission();
  cash.OnPlayerInMissionTrigger(MissionTriggerType::START, true);
  EXPECT_EQ(ui.AttachedMission(), &cash);
  ui.OnStartMission();
  EXPECT_FALSE(ui.mainUI->IsShown()) << "the cash machine's own result";
  cash.OnPlayerInMissionTrigger(MissionTriggerType::START, false);
  EXPECT_EQ(ui.AttachedMission(), &side);
  EXPECT_TRUE(ui.mainUI->IsShown()) << "the run's Leave bar is back";
  // The button acts on whichever mission is attached, so the side mission ending as failed proves
  // that the panel really went back to it.
  ui.OnExitMission();
  EXPECT_TRUE(side.Finished());
  EXPECT_TRUE(ui.failUI->IsShown());
}

// The plain object goes away during any main mission. The one that supports online play stays only
// if the mission itself is online, and both return at the finish.
TEST_F(ManagerTest, AMainMissionSwitchesTheSharedObjectsKeepingOnlineOnesOnline) {
  struct Case {
    bool online;
    bool supportOnlineStays;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    engine::SceneObject& plain = world.Create("Plain");
    plain.AddComponent<MissionObject>().any = true;
    engine::SceneObject& kept = world.Create("Kept");
    auto& mo = kept.AddComponent<MissionObject>();
    mo.any = true;
    mo.supportOnline = true;
    RecordingMission& main = Add(c.online ? "online" : "offline", Mission::Type::MAIN);
    main.isOnlineMission = c.online;
    Manage();
    main.StartMission();
    EXPECT_FALSE(plain.ActiveSelf());
    EXPECT_EQ(kept.ActiveSelf(), c.supportOnlineStays);
    main.FinishMission(true);
    EXPECT_TRUE(plain.ActiveSelf());
    EXPECT_TRUE(kept.ActiveSelf());
    // Clears away this pass's manager, mission and objects, so that the next case does not meet
    // two managers or stale shared objects.
    manager->Owner().SetActive(false);
    engine::Destroy(manager->Owner());
    engine::Destroy(main.Owner());
    engine::Destroy(plain);
    engine::Destroy(kept);
    world.Step();
  }
}

TEST_F(MissionTest, ThePanelFollowsTheAttachedMissionAndDoesNothingDetached) {
  MissionUI& ui = Panel();
  RecordingMission& m = Add("m", Mission::Type::SIDE, &ui);
  // Detached: the update and the three buttons do nothing.
  m.StartMission();
  ui.OnExitMission();
  ui.OnFinishMission();
  ui.OnStartMission();
  EXPECT_TRUE(m.Running());
  m.FinishMission(true);
  // The finish above locked the mission; the clock moves on so that it can be offered again.
  engine::Clock::Advance(31 * MINUTE);
  m.ShowMission();

  m.OnPlayerInMissionTrigger(MissionTriggerType::START, true);
  EXPECT_EQ(ui.AttachedMission(), &m);
  EXPECT_TRUE(ui.enterDialog->IsShown());
  EXPECT_TRUE(ui.enterUI->IsShown());
  ui.OnFinishMission();
  EXPECT_FALSE(m.Started()) << "finish acts only on a running mission";
  ui.OnStartMission();
  EXPECT_TRUE(m.Running());
  EXPECT_TRUE(ui.mainUI->IsShown());
  EXPECT_FALSE(ui.enterDialog->IsShown());
  // Leaving a run counts as a failed finish, not as a return to the offer.
  ui.OnExitMission();
  EXPECT_TRUE(m.Finished());
  EXPECT_FALSE(m.Success());
  EXPECT_TRUE(ui.failUI->IsShown());
  EXPECT_FALSE(ui.mainUI->IsShown());
  m.OnPlayerInMissionTrigger(MissionTriggerType::START, false);
  EXPECT_EQ(ui.AttachedMission(), nullptr);
}

// Seconds are cut, not rounded: 75.4 reads 1:15. The minutes text keeps counting past the hour,
// 3725 s being 62:05, while the lock text splits off hours as 1:02:05, though exactly 3600 s still
// reads 60:00. A value just below zero shows no minus sign.
TEST(MissionUITest, TimerTextsTruncateTowardZero) {
  struct Case {
    float seconds;
    const char* minutes;
    const char* lock;
  };
  const Case cases[] = {{75.4f, "1:15", "1:15"},    {5, "0:05", "0:05"},
                        {3725, "62:05", "1:02:05"}, {3600, "60:00", "60:00"},
                        {-0.5f, "0:00", "0:00"},    {0, "0:00", "0:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(MissionUI::MinutesText(c.seconds), c.minutes) << c.seconds;
    EXPECT_EQ(MissionUI::LockText(c.seconds), c.lock) << c.seconds;
  }
  // NaN has no meaningful whole number of seconds, so it must be caught before it is converted.
  EXPECT_EQ(MissionUI::MinutesText(std::numeric_limits<float>::quiet_NaN()), "0:00");
}

TEST_F(MissionTest, TheTimerColourFollowsTheTimeLeftAndAZeroLengthReadsTheStart) {
  MissionUI& ui = Panel();
  // Runs from red at 0 to white at 1, looked up by time left over full length: 300 of 300 gives
  // white, 0 of 300 red.
  ui.timerGradient = engine::Gradient({{engine::Color{1, 0, 0, 1}, 0}, {engine::Color::White(), 1}},
                                      {{1, 0}, {1, 1}});
  ui.OnUpdateTimer(300, 300);
  EXPECT_EQ(ui.timer->color, engine::Color::White());
  ui.OnUpdateTimer(0, 300);
  EXPECT_EQ(ui.timer->color, (engine::Color{1, 0, 0, 1}));
  // Dividing 10 by a length of 0 would give infinity, and by -1 a negative share. Both must read
  // the gradient's start, with finite colour values.
  for (float max : {0.0f, -1.0f}) {
    ui.OnUpdateTimer(10, max);
    EXPECT_EQ(ui.timer->color, (engine::Color{1, 0, 0, 1})) << max;
    EXPECT_TRUE(std::isfinite(ui.timer->color.r));
  }
}

}  // namespace
}  // namespace game::testing
