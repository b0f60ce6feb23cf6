// The city's traffic played headless: cars appear around the player, drive the lanes, stop
// short of a person standing in their way and drive on once the way is clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/navigation/NavMeshAgent.h"
#include "game/population/CivilianController.h"
#include "game/population/TrafficCar.h"
#include "game/population/TrafficController.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;
using scenario::Flat;

class TrafficScenarioTest : public scenario::CityScenario {
 protected:
  bool WithTraffic() const override { return true; }
  std::vector<game::TrafficCar*> LiveCars() const {
    std::vector<game::TrafficCar*> cars;
    for (game::TrafficCar* car : engine::FindComponents<game::TrafficCar>()) {
      if (car->Owner().ActiveInHierarchy()) {
        cars.push_back(car);
      }
    }
    return cars;
  }
  // The point the car drives to lies straight ahead, far enough to brake for.
  static bool WayAhead(const game::TrafficCar& car) {
    const game::TrafficRoadPoint* next = car.CurrentRoadPoint();
    if (next == nullptr) {
      return false;
    }
    const engine::Transform& t = car.OwnerTransform();
    Vector3 way = next->OwnerTransform().Position() - t.Position();
    way.y = 0;
    float along = Vector3::Dot(way, t.Forward());
    return along > 9 && along < 25 && Vector3::Dot(way.Normalized(), t.Forward()) > 0.97f;
  }
  // The point `metres` along the car's path (or its path's end).
  static Vector3 AlongPath(const game::TrafficCar& car, float metres) {
    auto* agent = car.Owner().GetComponent<engine::NavMeshAgent>();
    std::vector<Vector3> corners = agent->Path().corners;
    Vector3 at = car.OwnerTransform().Position();
    for (const Vector3& corner : corners) {
      float step = (corner - at).Length();
      if (step >= metres) {
        return at + (corner - at) * (metres / step);
      }
      metres -= step;
      at = corner;
    }
    return at;
  }
  static float SpeedOf(const game::TrafficCar& car) {
    auto* agent = car.Owner().GetComponent<engine::NavMeshAgent>();
    return agent != nullptr ? agent->Velocity().Length() : 0.0f;
  }
};

TEST_F(TrafficScenarioTest, CarsAppearDriveAndStopShortOfAPersonInTheRoad) {
  ASSERT_NE(controller, nullptr);
  auto* traffic = engine::FindComponent<game::TrafficController>();
  ASSERT_NE(traffic, nullptr);
  Seconds(4);
  std::vector<game::TrafficCar*> cars = LiveCars();
  ASSERT_FALSE(cars.empty()) << "no traffic around the player";
  EXPECT_LE(static_cast<int>(cars.size()), traffic->maxEntitysAroundCamera);
  EXPECT_EQ(traffic->EntitysAroundCamera(), static_cast<int>(cars.size()));

  std::map<game::TrafficCar*, Vector3> was;
  for (game::TrafficCar* car : cars) {
    was[car] = car->OwnerTransform().Position();
  }
  game::TrafficCar* driving = nullptr;
  for (int tries = 0; tries < 40 && driving == nullptr; ++tries) {
    Seconds(0.5f);
    for (auto& [car, at] : was) {
      if (car->Owner().ActiveInHierarchy() && Flat(car->OwnerTransform().Position(), at) > 10 &&
          SpeedOf(*car) > 3 && WayAhead(*car)) {
        driving = car;
        break;
      }
    }
  }
  ASSERT_NE(driving, nullptr) << "no traffic car drives along its lane";

  // The rest of the traffic goes, and the walker steps into the road on the car's way.
  traffic->SetEnabled(false);
  // Nor does a passer-by walk into the walker standing on a crossing.
  if (auto* people = engine::FindComponent<game::CivilianController>()) {
    people->Suspend();
  }
  for (game::TrafficCar* other : LiveCars()) {
    if (other != driving) {
      other->Owner().SetActive(false);
    }
  }
  const engine::Transform& t = driving->OwnerTransform();
  Vector3 ahead = AlongPath(*driving, 12.0f);
  Walker().transform.SetPosition(ahead + Vector3{0, 0.1f, 0});
  // It brakes harder the nearer it gets and creeps up to its stop short of him.
  // It brakes harder the nearer it gets and stops short of him.
  const Vector3 stood = Walker().transform.Position();
  Seconds(6);
  EXPECT_LT(SpeedOf(*driving), 0.5f) << "the car holds still before the walker";
  EXPECT_GT(Flat(t.Position(), Walker().transform.Position()), driving->noseDistance + 0.4f)
      << "it stops short of the walker";
  EXPECT_LT(Flat(Walker().transform.Position(), stood), 0.5f) << "the walker was pushed";
  EXPECT_FALSE(driving->IsCarDestroyed());

  // The way clear again, it drives on.
  Walker().transform.SetPosition(ahead + t.Right() * 12.0f + Vector3{0, 0.1f, 0});
  float fastest = 0;
  for (int i = 0; i < 10; ++i) {
    Seconds(0.5f);
    fastest = std::max(fastest, SpeedOf(*driving));
  }
  EXPECT_GT(fastest, 3.0f) << "the car drives on once the way is clear";
}

}  // namespace
