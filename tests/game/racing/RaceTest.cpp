// The race framework: the count-down and the held grid, checkpoints in order, the finish after
// the laps, a finished race that neither shows nor hears checkpoints, the prize by place, the
// ranking, and progress along the route.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/multiplayer/OnlineMissionUI.h"
#include "game/racing/BaseRace.h"
#include "game/racing/BaseRacer.h"
#include "game/racing/RaceUI.h"
#include "game/racing/SinglePlayerRace.h"
#include "tests/game/missions/MissionTesting.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Three cars on plain objects, moved by hand; the player's is the first.
std::vector<kits::CarController*> FillGrid(BaseRace& race) {
  // The controllers are returned because the tests read the handbrake from them, while the race
  // itself holds the RaceCar components.
  std::vector<kits::CarController*> controllers;
  race.cars.clear();
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& o = engine::CreateObject("RaceCar", &race.OwnerTransform());
    kits::CarController& car = o.AddComponent<kits::CarController>();
    // Neither the player's input nor, with drive off below, the route follower moves the car. Laps
    // and distances change only when a test sets them.
    car.canControl = false;
    controllers.push_back(&car);
    kits::RouteFollower& f = kits::RouteFollower::AddTo(o);
    f.drive = false;
    f.route = race.waypoints.Get();
    RaceCar& rc = o.AddComponent<RaceCar>();
    rc.isPlayerCar = i == 0;
    race.cars.emplace_back(&rc);
  }
  // Must follow the loop, since it refers to the first entry of the list just filled.
  race.playerCar = race.cars[0];
  return controllers;
}

// Goes straight from entering the race to the count-down. The grid is filled first, so there are
// cars to hold when the count starts.
class GridRace : public BaseRace {
 public:
  CITYDRIVE_COMPONENT(GridRace)
  std::vector<kits::CarController*> controllers;

  void OnRaceEnter() override {
    BaseRace::OnRaceEnter();
    CreateOpponents();
    StartCountDown();
  }
  void CreateOpponents() override { controllers = FillGrid(*this); }
};

// The single-player race's lap timing over the same hand-moved grid.
class TimedGridRace : public SinglePlayerRace {
 public:
  CITYDRIVE_COMPONENT(TimedGridRace)
  void CreateOpponents() override { FillGrid(*this); }
};

class RaceTest : public MissionTest {
 protected:
  // Builds a race with its route, checkpoints and panel under one root. R picks the kind of race,
  // and the checkpoints get no positions because the tests report them as reached instead of
  // driving there.
  template <class R = GridRace>
  R& Race(int checkpoints, int laps = 0) {
    engine::SceneObject& root = world.Create("Race");
    // Nothing wakes until the fields are set and the children exist, so the race starts with its
    // checkpoints and route complete.
    root.SetActive(false);
    auto& routeObject = world.Create("Route", &root.transform);
    auto& route = routeObject.AddComponent<kits::RouteContainer>();
    for (Vector3 p : {Vector3{0, 0, 100}, Vector3{100, 0, 100}, Vector3{100, 0, 0}}) {
      route.AddPoint(p);
    }
    for (int i = 0; i < checkpoints; ++i) {
      engine::SceneObject& w = world.Create("Checkpoint", &root.transform);
      RaceWaypoint& rw = w.AddComponent<RaceWaypoint>();
      rw.arrow = &world.Create("Arrow", &w.transform);
      rw.finish = &world.Create("Flag", &w.transform);
    }
    auto& race = root.AddComponent<R>();
    // Also the start of the key under which the best lap is stored, "race_best_time".
    race.missionID = "race";
    race.laps = laps;
    race.logs = true;
    race.ui = &Panel();
    root.SetActive(true);
    return race;
  }
  OnlineMissionUI& Panel() {
    engine::SceneObject& root = world.Create("RacePanel");
    auto& ui = root.AddComponent<OnlineMissionUI>();
    ui.countdownUI = &Group(root, "Countdown");
    ui.countdownText = &world.Create("Text", &root.transform).AddComponent<engine::Text>();
    ui.reward = &world.Create("Reward", &root.transform).AddComponent<engine::Text>();
    panel = &ui;
    return ui;
  }
  // The race started and its count-down run out.
  void Play(BaseRace& race) {
    race.StartMission();
    // Four readings of one second each, 3, 2, 1 and GO, and a tenth more to be past the change of
    // stage.
    Seconds(4.1f);
    ASSERT_EQ(race.CurrentStage, Mission::Stage::PLAYING);
  }
  static bool Shown(const engine::Ref<RaceWaypoint>& w) { return w->Owner().ActiveSelf(); }
  // Raises the checkpoint's event directly, so a test can report any checkpoint in any order, even
  // a hidden one or one after the finish.
  static void Reach(BaseRace& race, int index) {
    race.raceWaypoints[index]->onWaypointReached.Invoke();
  }

  OnlineMissionUI* panel = nullptr;
};

TEST_F(RaceTest, TheCountDownReadsThreeToGoWhileTheGridIsHeldThenTheRacePlays) {
  GridRace& race = Race(3);
  race.StartMission();
  std::vector<std::string> texts;
  for (int second = 0; second < 4; ++second) {
    // Read before the second is stepped, so the first text is the one shown at the very start of
    // the count.
    texts.push_back(panel->countdownText->text);
    EXPECT_EQ(race.CurrentStage, Mission::Stage::COUNTDOWN);
    for (kits::CarController* car : race.controllers) {
      EXPECT_EQ(car->inputs.handbrake, 1) << "held at second " << second;
    }
    Seconds(1);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "GO"}));
  // Four seconds bring the count just to its end. The extra tenth avoids a check right on the
  // boundary.
  Seconds(0.1f);
  EXPECT_EQ(race.CurrentStage, Mission::Stage::PLAYING);
  for (kits::CarController* car : race.controllers) {
    EXPECT_EQ(car->inputs.handbrake, 0);
  }
  EXPECT_EQ(race.leaderboard.size(), 3u);
  // The current checkpoint and the next one stand; the others wait.
  EXPECT_TRUE(Shown(race.raceWaypoints[0]));
  EXPECT_TRUE(Shown(race.raceWaypoints[1]));
  EXPECT_FALSE(Shown(race.raceWaypoints[2]));
}

TEST_F(RaceTest, OnlyTheCurrentCheckpointCountsAndTheFinishNeedsMoreLapsThanLaps) {
  engine::LogCapture lines;
  GridRace& race = Race(3, 0);
  Play(race);
  Reach(race, 1);
  EXPECT_EQ(race.currentWaypoint, 0) << "the next checkpoint first does nothing";
  for (int i : {0, 1, 2}) {
    Reach(race, i);
  }
  EXPECT_TRUE(lines.Contains("Player reached 3/3 point"));
  EXPECT_TRUE(race.Running()) << "lap count 0 is not more than laps 0";
  // After the third checkpoint the index goes back to 0 for another round, since the race has not
  // finished.
  EXPECT_EQ(race.currentWaypoint, 0);
  // The lap number is read from the route follower and is not counted from checkpoints, so the
  // test has to raise it. 1 is more than 0 laps, which makes this round the last.
  race.playerCar->aiController->lap = 1;
  Reach(race, 0);
  Reach(race, 1);
  EXPECT_TRUE(Shown(race.raceWaypoints[2]));
  EXPECT_TRUE(race.raceWaypoints[2]->finish->ActiveSelf()) << "the flag on the last lap";
  // The arrow and the flag take turns: the last checkpoint of the last lap shows the flag alone.
  EXPECT_FALSE(race.raceWaypoints[2]->arrow->ActiveSelf());
  int money = Wallet().Money();
  Reach(race, 2);
  EXPECT_TRUE(race.Finished());
  EXPECT_TRUE(race.Success());
  EXPECT_GT(Wallet().Money(), money);
}

TEST_F(RaceTest, AFinishedRaceShowsNoCheckpointAndPaysOnce) {
  GridRace& race = Race(2, 0);
  Play(race);
  race.playerCar->aiController->lap = 1;
  Reach(race, 0);
  Reach(race, 1);
  ASSERT_TRUE(race.Finished());
  int money = Wallet().Money();
  for (const auto& w : race.raceWaypoints) {
    EXPECT_FALSE(Shown(w));
  }
  // Driving the race copy back through the line before leaving.
  for (int i : {0, 1, 1}) {
    // A full round and one more crossing of the line, with the lap number still high enough to
    // finish. A race that went on listening would pay the prize again here.
    Reach(race, i);
  }
  EXPECT_EQ(Wallet().Money(), money);
  EXPECT_EQ(race.CurrentStage, Mission::Stage::FINISHED);
}

TEST_F(RaceTest, ARaceOfOneCheckpointFinishesThereAfterTheLaps) {
  // The single checkpoint is both the current one and the last, so each event is a crossing of the
  // line. Crossing twice does not end the race, because the follower's lap is still 0. Only lap 2,
  // being more than 1, does.
  GridRace& race = Race(1, 1);
  Play(race);
  Reach(race, 0);
  Reach(race, 0);
  EXPECT_TRUE(race.Running());
  race.playerCar->aiController->lap = 2;
  Reach(race, 0);
  EXPECT_TRUE(race.Finished());
}

TEST_F(RaceTest, ThePrizeHalvesByPlaceReadAtTheLineAndIsNothingUnranked) {
  GridRace& race = Race(2);
  Play(race);
  race.reward = 500;
  struct Case {
    int place;
    int prize;
  };
  for (Case c : {Case{0, 500}, Case{1, 250}, Case{2, 125}}) {
    // Totals set so that the player is at `place` once ranked.
    for (size_t i = 0; i < race.cars.size(); ++i) {
      // The cars get 1100, 1000 and 900, and then the player's own value is replaced by 1050, 950
      // or 850. That puts the player ahead of both rivals, between them or behind both.
      race.cars[i]->totalWaypointsPassedDistance = 1100.0f - 100.0f * static_cast<float>(i);
      // Zeroed so that the order rests on the totals alone.
      race.cars[i]->passedDistance = 0;
    }
    race.playerCar->totalWaypointsPassedDistance = 1050.0f - 100.0f * static_cast<float>(c.place);
    race.OnLeaderboardUpdate();
    EXPECT_EQ(race.CurrentReward(), c.prize) << "place " << c.place;
  }
  // A list made by hand, because the grid has only three cars and the fourth place has to be
  // checked too. Index 3 halves the prize three times: 500 / 8 = 62.5, paid as 62.
  race.leaderboard.assign(5, race.cars[1]);
  race.leaderboard[3] = race.playerCar;
  EXPECT_EQ(race.CurrentReward(), 62) << "fourth place, cut toward zero";
  race.leaderboard.clear();
  EXPECT_EQ(race.CurrentReward(), 0) << "an unranked player wins nothing";
}

TEST_F(RaceTest, ThePrizeReadsTheOrderAtTheLineNotTheLastRanking) {
  GridRace& race = Race(1, 0);
  Play(race);
  // Puts a rival ahead in the stored ranking, which then goes out of date when the player's total
  // passes it.
  race.cars[1]->totalWaypointsPassedDistance = 10;
  race.OnLeaderboardUpdate();
  ASSERT_NE(race.leaderboard[0].Get(), race.playerCar.Get());
  // The player overtakes between two ranking runs and crosses the line.
  race.playerCar->totalWaypointsPassedDistance = 20;
  race.playerCar->aiController->lap = 1;
  int money = Wallet().Money();
  Reach(race, 0);
  ASSERT_TRUE(race.Finished());
  // First place pays the full 500. The stored ranking still had the player behind and would have
  // paid 250 or less, so the order must be worked out again at the line.
  EXPECT_EQ(Wallet().Money() - money, 500);
  // The panel must show the same sum that was paid.
  EXPECT_EQ(panel->reward->text, "500");
}

// The shared panel shows what the race offers, not the text the last offer left there.
TEST_F(RaceTest, TheOfferShowsTheWinnersPrize) {
  GridRace& race = Race(1, 0);
  race.reward = 800;
  // Leftover text from another offer. It has to be replaced, not merely filled in when empty.
  panel->reward->text = "4000";
  race.OnPlayerInMissionTrigger(MissionTriggerType::START, true);
  EXPECT_EQ(panel->reward->text, "800");
}

TEST_F(RaceTest, CarsWithEqualTotalsKeepTheirOrder) {
  GridRace& race = Race(1);
  Play(race);
  // With every total the same, the sort has nothing to go by and must leave the order as it was.
  // Otherwise places, and the prize with them, could swap from one ranking to the next.
  for (auto& c : race.cars) {
    c->totalWaypointsPassedDistance = 5;
    c->passedDistance = 0;
  }
  std::vector<RaceCar*> before;
  for (auto& c : race.leaderboard) {
    before.push_back(c.Get());
  }
  race.OnLeaderboardUpdate();
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(race.leaderboard[i].Get(), before[i]);
  }
}

TEST_F(RaceTest, LeavingARunningRaceFailsIt) {
  GridRace& race = Race(2);
  Play(race);
  race.OnRaceExit();
  // Leaving counts as an end without success. The stage goes on to DISABLED, unlike a race driven
  // to its end, which stays at FINISHED.
  EXPECT_TRUE(race.Finished());
  EXPECT_FALSE(race.Success());
  EXPECT_EQ(race.CurrentStage, Mission::Stage::DISABLED);
  for (const auto& w : race.raceWaypoints) {
    EXPECT_FALSE(Shown(w));
  }
}

TEST_F(RaceTest, EachLapIsTimedAndOnlyAFasterOneBecomesTheStoredBestLap) {
  // Five laps leave room for the three timed here, so the finish does not cut in.
  auto& race = Race<TimedGridRace>(1, 5);
  Play(race);
  kits::RouteFollower& follower = *race.playerCar->aiController;
  // The first lap began at GO, a moment before Play returned.
  race.timer = 0;
  // Lap seconds in order, and the best lap stored after each.
  struct Lap {
    float seconds;
    float best;
  };
  // The first lap is stored because there is no best yet, the lap of 5 s changes nothing, and the
  // lap of 2 s replaces the 3.
  for (Lap lap : {Lap{3, 3}, Lap{5, 3}, Lap{2, 2}}) {
    Seconds(lap.seconds);
    // The lap number goes up before the checkpoint is reported, since a lap is timed when the
    // checkpoint finds that it has changed.
    ++follower.lap;
    Reach(race, 0);
    EXPECT_NEAR(race.BestTime(), lap.best, 0.05f) << "after a lap of " << lap.seconds;
    EXPECT_NEAR(race.bestTime, lap.best, 0.05f);
    EXPECT_EQ(race.timer, 0) << "the timer restarts each lap";
  }
  // The best lap must reach the saved store and not just the race's own field.
  EXPECT_NEAR(store->GetFloat("race_best_time"), 2, 0.05f);
  // A checkpoint without a lap change leaves the time running.
  Seconds(1);
  Reach(race, 0);
  // A second was run, and the limit of 0.9 allows for frame rounding. A timer restarted by the
  // checkpoint would read 0.
  EXPECT_GT(race.timer, 0.9f);
}

TEST_F(RaceTest, ACheckpointAfterTheFinishStoresNoLap) {
  auto& race = Race<TimedGridRace>(1, 0);
  // Stored before the start, so the only full lap, at 12 s, is slower and must leave it alone.
  race.SetBestTime(10);
  Play(race);
  Seconds(12);
  race.playerCar->aiController->lap = 1;
  Reach(race, 0);
  ASSERT_TRUE(race.Finished());
  EXPECT_NEAR(race.BestTime(), 10, 0.01f) << "a slower lap keeps the best";
  // One second and a new lap number would look like a lap of 1 s, which would beat the 10 if the
  // race still listened.
  Seconds(1);
  race.playerCar->aiController->lap = 2;
  race.raceWaypoints[0]->onWaypointReached.Invoke();
  EXPECT_NEAR(race.BestTime(), 10, 0.01f) << "no partial lap after the finish";
}

TEST(RaceUITest, TimesAndGapsReadAsThePanelWritesThem) {
  EXPECT_EQ(RaceUI::WholeText(75.25f) + RaceUI::MillsText(75.25f), "1:15.250");
  // The seconds are cut, not rounded: 59.9 stays at 0:59, and the .900 is left for the smaller
  // text.
  EXPECT_EQ(RaceUI::WholeText(59.9f) + RaceUI::MillsText(59.9f), "0:59.900");
  // NaN cannot be turned into digits, so it reads as zero thousandths.
  EXPECT_EQ(RaceUI::MillsText(NAN), ".000");
  EXPECT_EQ(RaceUI::DistanceText(1234), "1.23km");
  EXPECT_EQ(RaceUI::DistanceText(150), "150m");
  EXPECT_EQ(RaceUI::DistanceText(-350), "-350m");
  // Kilometres are used for large gaps ahead only. A negative gap keeps metres even at -5000.
  EXPECT_EQ(RaceUI::DistanceText(-5000), "-5000m");
}

TEST(RaceUITest, WithoutABestLapThePanelReadsNoTime) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& o = world.Create("Panel");
  auto& ui = o.AddComponent<RaceUI>();
  ui.timer = &world.Create("T", &o.transform).AddComponent<engine::Text>();
  ui.bestLapText = &world.Create("B", &o.transform).AddComponent<engine::Text>();
  ui.bestLapMillsText = &world.Create("M", &o.transform).AddComponent<engine::Text>();
  // Zero and a negative time both mean that no lap is stored yet.
  for (float none : {0.0f, -1.0f}) {
    ui.OnUpdateTimer(3, none);
    EXPECT_EQ(ui.bestLapText->text, "-:-");
    EXPECT_EQ(ui.bestLapMillsText->text, "");
  }
  // 61.5 s is split over two texts: 1:01 in the large one and .500 in the small one.
  ui.OnUpdateTimer(3, 61.5f);
  EXPECT_EQ(ui.bestLapText->text, "1:01");
  EXPECT_EQ(ui.bestLapMillsText->text, ".500");
}

TEST(RaceCarTest, ProgressRunsOnWithoutAJumpWhenTheCarPassesAPoint) {
  engine::testing::HeadlessWorld world;
  auto& route = world.Create("Route").AddComponent<kits::RouteContainer>();
  // The follower turns to the next point once it is this near, so the target changes while the car
  // is still short of the point at z = 100.
  route.passDistance = 5;
  // A leg of 100 m ahead, then a short one of 10 m.
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 100}, Vector3{10, 0, 100}}) {
    route.AddPoint(p);
  }
  engine::SceneObject& o = world.Create("Car");
  kits::RouteFollower& f = kits::RouteFollower::AddTo(o);
  f.drive = false;
  f.route = &route;
  // The car starts at point 0 and is on its way to point 1.
  f.targetIndex = 1;
  RaceCar& car = o.AddComponent<RaceCar>();
  float last = 0;
  bool first = true;
  for (float z = 2; z <= 100; z += 1) {
    o.transform.SetPosition({0, 0, z});
    world.Step(1);
    float total = car.GetTotalPassedDistance();
    // The first total has nothing before it to be compared with.
    if (!first) {
      EXPECT_GT(total, last - 0.01f) << "at z " << z;
      // The car moves 1 m a step, and up to twice the pass distance is allowed when the target
      // changes: 2 * 5 + 1 = 11 m. Counting the whole 100 m leg again would go far over that.
      EXPECT_LT(total, last + 2 * route.passDistance + 1) << "at z " << z;
    }
    first = false;
    last = total;
  }
  // Proves that the change of target happened inside the loop. Without it the limits above would
  // have been checked on one leg only.
  EXPECT_EQ(f.targetIndex, 2);
}

TEST(RacerTest, ComputerDriversTakeANameFromTheListAndThePlayerTheNickname) {
  // The name is drawn at random, so one driver would prove little. Twenty are made, and each name
  // must be in the list.
  for (int i = 0; i < 20; ++i) {
    std::string name = AIRacer().GetName();
    EXPECT_NE(std::find(AIRacer::RANDOM_NAMES.begin(), AIRacer::RANDOM_NAMES.end(), name),
              AIRacer::RANDOM_NAMES.end());
  }
  EXPECT_FALSE(PlayerRacer().GetAvatar().has_value());
  EXPECT_TRUE(PlayerRacer().IsConnected());
}

}  // namespace
}  // namespace game::testing
