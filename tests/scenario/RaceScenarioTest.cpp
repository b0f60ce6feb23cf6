// The highway race in the real city: into the start volume at the grid and Start; the player
// races a copy of the own car with its controls, the grid is held through the count-down and
// the computer cars drive off forwards at GO, keeping to the roads; the panel lists the racers;
// Leave fails the race and Exit race gives the own car back where the copy stood. And a race
// run to the finish: first place, the prize paid, the lap stored as the best lap and kept after
// the city is loaded again; the copy cannot be left on foot meanwhile.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "game/city/EnterExitKey.h"
#include "game/racing/RaceUI.h"
#include "game/racing/SinglePlayerRace.h"
#include "kits/vehicle/DashboardInput.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;

// A scripted drive for the race to the finish: the car glides along the points at a steady
// speed each physics step, its wheels out of play, so a lap of the highway takes under a minute.
class Glide : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Glide)
  std::vector<Vector3> points;
  float speed = 70;
  float height = 0;  // above the points
  size_t next = 0;

 protected:
  void OnPhysicsStep() override {
    engine::Transform& t = OwnerTransform();
    Vector3 at = t.Position();
    float step = speed * engine::Time::FixedDeltaTime();
    while (step > 0 && next < points.size()) {
      const Vector3 to = points[next] + Vector3{0, height, 0};
      const float d = Vector3::Distance(at, to);
      if (d <= step) {
        at = to;
        step -= d;
        ++next;
      } else {
        at = at + (to - at) * (step / d);
        step = 0;
      }
    }
    Vector3 ahead = next < points.size() ? points[next] + Vector3{0, height, 0} - at : Vector3{};
    ahead.y = 0;
    t.SetPositionAndRotation(
        at, ahead.SqrLength() > 0.01f ? engine::Quaternion::LookRotation(ahead) : t.Rotation());
  }
};

class RaceScenarioTest : public scenario::CityScenario {
 protected:
  // The own car brought to the start volume, the offer taken with Start.
  void EnterTheRace(game::SinglePlayerRace& race, game::RaceUI& panel,
                    game::EnterExitCar** ownCar) {
    Seconds(1);
    OpenDoorAndGetIn();
    game::EnterExitCar* own = controller->CurrentCar()->enterExit.Get();
    ASSERT_NE(own, nullptr);
    *ownCar = own;
    engine::Transform* volume = race.OwnerTransform().Find("StartVolume");
    ASSERT_NE(volume, nullptr);
    own->Owner().transform.SetPositionAndRotation(volume->Position() + Vector3{0, -0.5f, 0},
                                                  race.OwnerTransform().Rotation());
    own->Owner().GetComponent<engine::RigidBody>()->SetVelocity({});
    Seconds(1);
    ASSERT_EQ(panel.AttachedMission(), &race) << "the offer is shown";
    TapButton(panel.enterUI->Owner().transform.Find("Start")->Owner(), "Start");
    ASSERT_TRUE(race.Running());
  }
};

TEST_F(RaceScenarioTest, StartTheRaceDriveOffAtGoAndLeaveWithTheOwnCarBack) {
  auto* race = engine::FindComponent<game::SinglePlayerRace>();
  ASSERT_NE(race, nullptr);
  auto* panel = dynamic_cast<game::RaceUI*>(race->ui.Get());
  ASSERT_NE(panel, nullptr);
  game::EnterExitCar* own = nullptr;
  EnterTheRace(*race, *panel, &own);
  ASSERT_TRUE(own);

  ASSERT_EQ(race->cars.size(), 4u);
  ASSERT_TRUE(race->playerCar);
  EXPECT_FALSE(own->Owner().ActiveSelf()) << "the own car is parked";
  game::EnterExitCar* copy = controller->CurrentCar()->enterExit.Get();
  ASSERT_NE(copy, own);
  EXPECT_TRUE(copy->isPlayerIn);
  EXPECT_EQ(&copy->Owner(), &race->playerCar->Owner());
  ASSERT_TRUE(copy->dashboard) << "the race copy has the driving controls";
  std::vector<Vector3> starts;
  for (const auto& car : race->cars) {
    starts.push_back(car->OwnerTransform().Position());
  }
  Seconds(3);
  EXPECT_EQ(race->CurrentStage, game::Mission::Stage::COUNTDOWN);
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_LT(scenario::Flat(race->cars[i]->OwnerTransform().Position(), starts[i]), 0.5f)
        << "held before GO: car " << i;
  }
  Seconds(1.5f);
  ASSERT_EQ(race->CurrentStage, game::Mission::Stage::PLAYING);
  EXPECT_TRUE(panel->gameUI->Owner().ActiveSelf());
  Seconds(4);
  const Vector3 ahead = race->OwnerTransform().Forward();
  for (size_t i = 0; i < starts.size(); ++i) {
    if (race->cars[i] == race->playerCar) {
      continue;
    }
    Vector3 moved = race->cars[i]->OwnerTransform().Position() - starts[i];
    EXPECT_GT(Vector3::Dot(moved, ahead), 5) << "car " << i << " drives off forwards";
    const auto* follower = race->cars[i]->aiController.Get();
    const engine::NavMeshAgent* agent = follower ? follower->Agent() : nullptr;
    ASSERT_TRUE(agent && agent->IsOnNavMesh() && agent->HasPath())
        << "car " << i << " plans its way over the roads";
    EXPECT_EQ(agent->AreaMask(), static_cast<uint32_t>(race->navigationAreaMask));
  }
  int rows = 0;
  for (const auto& row : panel->leaderboard) {
    rows += row->Owner().ActiveSelf() ? 1 : 0;
  }
  EXPECT_EQ(rows, 4);
  EXPECT_FALSE(panel->placeText->text.empty());

  TapButton(panel->mainUI->Owner().transform.Find("Leave")->Owner(), "Leave");
  ASSERT_TRUE(race->Finished());
  EXPECT_FALSE(race->Success());
  // The finished race holds its cars: the copy stands still until the exit.
  Seconds(2);
  const Vector3 copyAt = copy->OwnerTransform().Position();
  TapButton(panel->failUI->Owner().transform.Find("ExitRace")->Owner(), "Exit race");
  Frames(2);
  EXPECT_TRUE(own->Owner().ActiveSelf());
  EXPECT_TRUE(own->isPlayerIn);
  EXPECT_EQ(controller->CurrentCar()->enterExit.Get(), own);
  EXPECT_LT(scenario::Flat(own->OwnerTransform().Position(), copyAt), 1.5f)
      << "the own car comes back where the copy stood";
  EXPECT_TRUE(race->cars.empty());
  EXPECT_EQ(engine::FindComponent<game::RaceCar>(), nullptr) << "the grid is gone";
}

TEST_F(RaceScenarioTest, RaceToTheFinishFirstPaidAndTheBestLapKeptAfterALoad) {
  auto* race = engine::FindComponent<game::SinglePlayerRace>();
  ASSERT_NE(race, nullptr);
  auto* panel = dynamic_cast<game::RaceUI*>(race->ui.Get());
  ASSERT_NE(panel, nullptr);
  game::EnterExitCar* own = nullptr;
  EnterTheRace(*race, *panel, &own);
  ASSERT_TRUE(own);
  game::EnterExitCar* copy = controller->CurrentCar()->enterExit.Get();
  const int32_t money = wallet->Money();
  ASSERT_FLOAT_EQ(race->BestTime(), 0) << "no lap stored yet";

  // The walk-off key does not let the player out of the copy.
  input.InjectKey(engine::KeyCode::G, true);
  Frames(1);
  input.InjectKey(engine::KeyCode::G, false);
  Frames(1);
  EXPECT_TRUE(copy->isPlayerIn) << "the copy of the car is not left on foot";

  for (int i = 0; i < 200 && race->CurrentStage != game::Mission::Stage::PLAYING; ++i) {
    Frames(1);
  }
  ASSERT_EQ(race->CurrentStage, game::Mission::Stage::PLAYING);
  engine::SceneObject& car = race->playerCar->Owner();
  car.GetComponent<engine::RigidBody>()->SetIsKinematic(true);
  auto& glide = car.AddComponent<Glide>();
  const kits::RouteContainer& route = *race->waypoints;
  for (int i = 0; i < route.PointCount(); ++i) {
    glide.points.push_back(route.PointPosition(i));
  }
  // On through the line.
  glide.points.push_back(route.PointPosition(0));
  glide.height = car.transform.Position().y - route.PointPosition(0).y;
  for (int i = 0; i < 1800 && !race->Finished(); ++i) {
    Frames(1);
  }
  ASSERT_TRUE(race->Finished());
  EXPECT_TRUE(race->Success());
  ASSERT_FALSE(race->leaderboard.empty());
  EXPECT_EQ(race->leaderboard.front(), race->playerCar) << "first at the line";
  EXPECT_EQ(wallet->Money(), money + race->reward) << "first place takes the whole prize";
  const float best = race->BestTime();
  const float lap = route.PointCount() > 0 ? 3600.0f / glide.speed : 0;
  EXPECT_GT(best, lap * 0.8f) << "the lap is stored as the best lap";
  EXPECT_LT(best, lap * 1.3f);
  EXPECT_FALSE(panel->bestLapText->text.empty());

  TapButton(panel->finishUI->Owner().transform.Find("ExitRace")->Owner(), "Exit race");
  Frames(2);
  EXPECT_EQ(controller->CurrentCar()->enterExit.Get(), own) << "the own car is back";
  EXPECT_TRUE(own->isPlayerIn);

  // The city loaded again: the best lap is still there.
  engine::SceneManager::Current().LoadScene(scenario::CITY);
  Frames(2);
  auto* again = engine::FindComponent<game::SinglePlayerRace>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, race);
  EXPECT_FLOAT_EQ(again->BestTime(), best);
}

}  // namespace
