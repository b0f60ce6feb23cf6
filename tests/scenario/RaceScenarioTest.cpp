// The highway race in the real city: into the start volume at the grid and Start; the player
// races a copy of the own car with its controls, the grid is held through the count-down and
// the computer cars drive off forwards at GO; the panel lists the racers; Leave fails the race
// and Exit race gives the own car back where the copy stood.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/racing/RaceUI.h"
#include "game/racing/SinglePlayerRace.h"
#include "kits/vehicle/DashboardInput.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;

class RaceScenarioTest : public scenario::CityScenario {};

TEST_F(RaceScenarioTest, StartTheRaceDriveOffAtGoAndLeaveWithTheOwnCarBack) {
  auto* race = engine::FindComponent<game::SinglePlayerRace>();
  ASSERT_NE(race, nullptr);
  auto* panel = dynamic_cast<game::RaceUI*>(race->ui.Get());
  ASSERT_NE(panel, nullptr);
  Seconds(1);
  OpenDoorAndGetIn();
  game::EnterExitCar* own = controller->CurrentCar()->enterExit.Get();
  ASSERT_NE(own, nullptr);
  // Set-up: the own car is brought to the start volume at the grid.
  engine::Transform* volume = race->OwnerTransform().Find("StartVolume");
  ASSERT_NE(volume, nullptr);
  own->Owner().transform.SetPositionAndRotation(volume->Position() + Vector3{0, -0.5f, 0},
                                                race->OwnerTransform().Rotation());
  own->Owner().GetComponent<engine::RigidBody>()->SetVelocity({});
  Seconds(1);
  ASSERT_EQ(panel->AttachedMission(), race) << "the offer is shown";
  TapButton(panel->enterUI->Owner().transform.Find("Start")->Owner(), "Start");
  ASSERT_TRUE(race->Running());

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

}  // namespace
