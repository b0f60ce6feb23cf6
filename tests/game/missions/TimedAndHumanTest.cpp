// The count-down of timed missions and the scripted mission people.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/missions/MissionHuman.h"
#include "game/missions/TimedMission.h"
#include "tests/game/missions/MissionTesting.h"

namespace game::testing {
namespace {

// Makes StartMissionTimer callable from a test and gives the remaining hooks empty bodies. The
// start and end hooks are not overridden, so TimedMission's own behaviour is what runs.
class CountDown : public TimedMission {
 public:
  CITYDRIVE_COMPONENT(CountDown)
  using TimedMission::StartMissionTimer;

 protected:
  void OnReward() override {}
  void OnMissionReset() override {}
  void OnMissionDisable() override {}
};

TEST_F(MissionTest, TheTimeRunsOutHalfASecondAfterTheZeroUpdateWithThePresetResult) {
  MissionUI& ui = Panel();
  auto& m = Add<CountDown>("timed", Mission::Type::SIDE, &ui);
  m.missionTime = 2;
  // No one calls FinishMission in this test, so the success checked at the end can only come from
  // this preset.
  m.successAtTimerEnd = true;
  ui.AttachMission(&m);
  m.StartMission();
  EXPECT_TRUE(m.IsTimerActive());
  EXPECT_TRUE(ui.timerUI->IsShown());
  // After 147 frames the 2 seconds are used up and the text reads zero, but the mission still
  // runs.
  Seconds(2.45f);
  EXPECT_TRUE(m.Running());
  EXPECT_EQ(ui.timer->text, "0:00");
  // Twelve more frames make 2.65 s, past the end at 2.5 s.
  Seconds(0.2f);
  EXPECT_TRUE(m.Finished());
  EXPECT_TRUE(m.Success());
  EXPECT_FALSE(m.IsTimerActive());
  EXPECT_FALSE(ui.timerUI->IsShown());
}

// A mission that starts the clock again (the ATM theft loading its machine) keeps one clock.
TEST_F(MissionTest, StartingTheTimerWhileItRunsDoesNotHalveThePlayersTime) {
  auto& m = Add<CountDown>("timed");
  m.missionTime = 3;
  m.StartMission();
  Seconds(1);
  // The mission's start has already set the clock going, so these are a second and a third
  // request. If each added a clock of its own, the time would run down three times as fast.
  m.StartMissionTimer();
  m.StartMissionTimer();
  // The total is now 3.2 s. The clock has passed its 3 seconds but not the extra half second.
  Seconds(2.2f);
  EXPECT_TRUE(m.Running()) << "3 s of time after 3.2 s";
  // At 3.7 s the mission must be over. This also shows that the repeated calls did not refill the
  // time, which would have moved the end to 4.5 s.
  Seconds(0.5f);
  EXPECT_TRUE(m.Finished());
}

TEST_F(MissionTest, AFinishByThePlayerStopsTheClockAndANewRunStartsFromTheFullTime) {
  auto& m = Add<CountDown>("timed");
  m.missionTime = 5;
  m.lockMinutesAfterComplete = 0;
  // With this off, the mission runs without a clock until StartMissionTimer is called.
  m.startTimerAtStart = false;
  m.StartMission();
  EXPECT_FALSE(m.IsTimerActive());
  m.StartMissionTimer();
  Seconds(3);
  m.FinishMission(true);
  EXPECT_FALSE(m.IsTimerActive());
  // One second lets the count-down of the zero lock make the mission available again.
  Seconds(1);
  m.StartMission();
  m.StartMissionTimer();
  Seconds(0.1f);
  // Three seconds of the first run were used, so a carried-over clock would read about 2. The
  // exact 5 also shows that the value is not lowered on each frame, as six have passed.
  EXPECT_FLOAT_EQ(m.MissionTimer(), 5);
}

class HumanTest : public MissionTest {
 protected:
  // The animator goes on first, so it is already there when the person component is added.
  MissionHuman& Person() {
    engine::SceneObject& o = world.Create("Person");
    o.AddComponent<engine::Animator>();
    return o.AddComponent<MissionHuman>();
  }
};

// No frame is stepped in this test, so the hits arrive before the person's first update and must
// not rely on anything prepared there.
TEST_F(HumanTest, AHitKillsOnlyAHittablePersonOnceEvenInItsFirstFrame) {
  MissionHuman& h = Person();
  int deaths = 0;
  h.onDead.Add([&](MissionHuman&) { ++deaths; });
  // A new person is not hittable, so this hit must have no effect.
  h.Hit(nullptr, nullptr);
  EXPECT_FALSE(h.IsDead());
  h.hittable = true;
  h.die.push_back(std::make_shared<engine::AudioClip>("Cry", 8000, 1, std::vector<float>(80)));
  h.Hit(nullptr, nullptr);
  // The person is already dead, so this hit must not raise the event again.
  h.Hit(nullptr, nullptr);
  EXPECT_TRUE(h.IsDead());
  EXPECT_EQ(deaths, 1);
  ASSERT_TRUE(h.audio) << "made on the first hit";
  h.Reset();
  EXPECT_FALSE(h.IsDead());
}

TEST_F(HumanTest, AResetEndsAWalkWithoutAnArrivalAndAPersonNotWalkableNeverArrives) {
  MissionHuman& h = Person();
  int arrivals = 0;
  h.onReachDestination.Add([&](MissionHuman&) { ++arrivals; });
  world.Step();
  // A new person is not walkable, and the request is dropped without an arrival.
  h.MoveTo({10, 0, 0});
  world.Step(30);
  EXPECT_EQ(arrivals, 0) << "not walkable";
  h.walkable = true;
  h.MoveTo({10, 0, 0});
  EXPECT_TRUE(h.IsWalking());
  h.Reset();
  EXPECT_FALSE(h.IsWalking());
  world.Step(30);
  EXPECT_EQ(arrivals, 0) << "a reset walk raises no arrival";
  // With no mesh under the person the walk ends at once, with its arrival.
  h.MoveTo({10, 0, 0});
  // No frame passes between the two calls, so the first walk is still pending when the second
  // takes its place. Only the second may report an arrival.
  h.MoveTo({12, 0, 0});
  world.Step(30);
  EXPECT_EQ(arrivals, 1) << "a second walk replaces the first";
  EXPECT_FALSE(h.agent->Enabled());
  // A walk without speed could not reach its goal, so MoveTo does not begin one.
  h.walkSpeed = 0;
  h.MoveTo({1, 0, 0});
  EXPECT_FALSE(h.IsWalking());
}

}  // namespace
}  // namespace game::testing
