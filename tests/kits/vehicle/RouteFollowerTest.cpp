// The route follower: driving a square loop and counting laps, counting without driving,
// chasing, feeling its way around obstacles, and keeping to its navigation areas.
#include "kits/vehicle/RouteFollower.h"

#include <gtest/gtest.h>

#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSourceCollector.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/kits/vehicle/VehicleTesting.h"

namespace kits::testing {
namespace {

using engine::Vector3;

// Puts a follower on a car, gives it a route or a target and steps the world until the car has
// driven, waited, backed up or counted points. The follower picks a target point and writes the
// car's inputs, and the tests read the outcome from its counters and from where the car ends up.
// Tests without a navigation mesh use plain points and walls, while the derived fixture further
// down bakes a road and a lawn first. Step counts take 0.02 s a step, and the driving loops end
// early once their goal is reached.
class RouteFollowerTest : public VehicleTest {
 protected:
  // A square of `side` metres with its first corner ahead of a car at the origin.
  RouteContainer& Square(float side) {
    // With side 60 the corners run (0, 60), (60, 60), (60, 0), (0, 0) in x and z. The last one is
    // the start, so reaching it closes the lap.
    RouteContainer& r = world.Create("Route").AddComponent<RouteContainer>();
    r.AddPoint({0, 0, side});
    r.AddPoint({side, 0, side});
    r.AddPoint({side, 0, 0});
    r.AddPoint({0, 0, 0});
    return r;
  }
};

TEST_F(RouteFollowerTest, DrivesASquareLoopAndCountsLaps) {
  RouteContainer& route = Square(60);
  CarController& car = Car({0, 0, 0});
  car.maxSpeedKmh = 70;
  car.RecomputeTorqueCurve();
  // Cleared because the fixture turns it on; the check below then shows that the follower took the
  // car over.
  car.aiControlled = false;
  RouteFollower& follower = RouteFollower::AddTo(car.Owner());
  follower.route = &route;
  Steps(1);
  // Starting on the last corner, it heads for the first.
  EXPECT_EQ(follower.targetIndex, 0);
  EXPECT_TRUE(car.aiControlled);
  int laps = 0;
  int lastTarget = follower.targetIndex;
  std::vector<int> order;
  // At most 2500 steps, or 50 s; a car that gets lost fails the lap count instead of looping
  // forever.
  for (int step = 0; step < 2500 && follower.lap < 2; ++step) {
    Steps(1);
    if (follower.targetIndex != lastTarget) {
      // Only changes are noted. The target is already 0 at the start, so the list opens with 1,
      // and each 0 in it ends a lap: 8 points for 2 laps of 4.
      order.push_back(follower.targetIndex);
      lastTarget = follower.targetIndex;
    }
    laps = follower.lap;
  }
  EXPECT_EQ(laps, 2);
  EXPECT_EQ(follower.passedPoints, 8);
  EXPECT_EQ(follower.targetIndex, 0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
  // It stayed near the loop and on its wheels.
  Vector3 p = car.Owner().transform.Position();
  EXPECT_GT(p.x, -25);
  EXPECT_LT(p.x, 85);
  EXPECT_GT(car.Owner().transform.Up().y, 0.9f);
}

TEST_F(RouteFollowerTest, WithDriveOffItOnlyCountsAndWritesNothing) {
  RouteContainer& route = Square(40);
  CarController& car = Car({0, 0, 0});
  RouteFollower& follower = RouteFollower::AddTo(car.Owner());
  follower.route = &route;
  follower.drive = false;
  car.inputs = {};
  car.inputs.steer = 0.25f;
  car.inputs.gas = 0.3f;
  // Leaves the inputs to code, so any change to the steer and gas set above would have come from
  // the follower.
  car.aiControlled = true;
  Steps(50);
  EXPECT_EQ(car.inputs.steer, 0.25f);
  EXPECT_EQ(car.inputs.gas, 0.3f);
  // Carried by hand past the first two corners, it counts them.
  car.aiControlled = false;
  // The spots are 2 short of the first corner at (0, 40) and 1 short of the second at (40, 40).
  // One step at each has to be enough to count it.
  for (Vector3 p : {Vector3{0, 0.5f, 38}, Vector3{39, 0.5f, 40}}) {
    car.Owner().transform.SetPosition(p);
    Steps(1);
  }
  EXPECT_EQ(follower.passedPoints, 2);
  EXPECT_EQ(follower.targetIndex, 2);
  EXPECT_FALSE(car.aiControlled) << "never takes over the player's car";
}

TEST_F(RouteFollowerTest, AddingASecondFollowerReusesTheFirst) {
  CarController& car = Car();
  RouteFollower& first = RouteFollower::AddTo(car.Owner());
  first.tightRayLength = 15;
  RouteFollower& again = RouteFollower::AddTo(car.Owner());
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(car.Owner().GetComponents<RouteFollower>().size(), 1u);
  EXPECT_EQ(first.Car(), &car);
}

TEST_F(RouteFollowerTest, WithoutARouteItTakesTheScenesAndWithAnEmptyOneItWaits) {
  RouteContainer& empty = world.Create("Empty").AddComponent<RouteContainer>();
  CarController& car = Car();
  RouteFollower& follower = RouteFollower::AddTo(car.Owner());
  Steps(20);
  EXPECT_EQ(follower.route.Get(), &empty);
  EXPECT_EQ(follower.GetPathStatus(), PathStatus::INVALID);
  EXPECT_EQ(follower.RemainingDistance(), 0);
  EXPECT_LT(car.Speed(), 0.1f);
  // The follower keeps the route it found and has to notice the new point by itself, without being
  // given the route again.
  empty.AddPoint({0, 0, 50});
  Steps(100);
  EXPECT_EQ(follower.GetPathStatus(), PathStatus::COMPLETE);
  EXPECT_GT(car.Speed(), 10);
  EXPECT_LT(follower.RemainingDistance(), 50);
}

TEST_F(RouteFollowerTest, ChaseModeDrivesTowardTheTarget) {
  engine::SceneObject& target = world.Create("Target");
  target.transform.SetPosition({-60, 0, 30});
  CarController& car = Car();
  RouteFollower& follower = RouteFollower::AddTo(car.Owner());
  follower.mode = FollowMode::CHASE;
  follower.chaseTarget = &target;
  // Read before any step, so the distance has to be right as soon as mode and target are set. It
  // starts near sqrt(60² + 30²), about 67.
  float start = follower.RemainingDistance();
  Seconds(4);
  EXPECT_LT(follower.RemainingDistance(), start - 20);
  EXPECT_LT(car.Owner().transform.Position().x, -5) << "turned left, toward the target";
  EXPECT_EQ(follower.passedPoints, 0);
}

TEST_F(RouteFollowerTest, FeelersSteerAwayFromAWallOnOneSide) {
  RouteContainer& route = world.Create("Route").AddComponent<RouteContainer>();
  route.AddPoint({0, 0, 300});
  engine::SceneObject& wall = world.Create("Wall");
  wall.transform.SetPosition({-2.5f, 1, 20});
  // Fills x from -3 to -2 and z from 5 to 35, just left of the way. The route runs straight ahead,
  // so a push to the right can only come from the wall.
  wall.AddComponent<engine::BoxCollider>().SetSize({1, 2, 30});
  CarController& car = Car();
  RouteFollower& follower = RouteFollower::AddTo(car.Owner());
  follower.route = &route;
  Steps(2);
  EXPECT_GT(follower.ObstacleSteer(), 0) << "a wall on the left pushes right";
  follower.obstacleLayers = engine::LayerMask::Nothing();
  Steps(1);
  EXPECT_EQ(follower.ObstacleSteer(), 0) << "obstacles off the layers are not felt";
}

TEST_F(RouteFollowerTest, ACarPinnedAgainstAWallBacksUp) {
  RouteContainer& route = world.Create("Route").AddComponent<RouteContainer>();
  route.AddPoint({0, 0, 100});
  engine::SceneObject& wall = world.Create("Wall");
  wall.transform.SetPosition({0, 1, 3.5f});
  // The near face is at z 3 and the wall is 30 wide, so the car can't simply slip round it and has
  // to reverse.
  wall.AddComponent<engine::BoxCollider>().SetSize({30, 2, 1});
  CarController& car = Car();
  RouteFollower& follower = RouteFollower::AddTo(car.Owner());
  follower.route = &route;
  bool reversed = false;
  for (int i = 0; i < 250 && !reversed; ++i) {
    Steps(1);
    reversed = car.direction == -1;
  }
  EXPECT_TRUE(reversed);
}

TEST_F(RouteFollowerTest, AHandbrakeHoldCutsTheGasAndIsNotCountedAsStuck) {
  RouteContainer& route = Square(60);
  CarController& car = Car({0, 0, 0});
  RouteFollower& follower = RouteFollower::AddTo(car.Owner());
  follower.route = &route;
  // A grid held for longer than the stuck time, as a race's count-down does.
  int held = static_cast<int>((RouteFollower::STUCK_SECONDS + 2) / 0.02f);
  for (int step = 0; step < held; ++step) {
    car.inputs.handbrake = 1;
    Steps(1);
    ASSERT_EQ(car.inputs.gas, 0) << "step " << step;
  }
  Vector3 start = car.Owner().transform.Position();
  EXPECT_LT(Vector3::Distance(start, {0, start.y, 0}), 0.2f) << "no creep while held";
  car.inputs.handbrake = 0;
  Steps(50);
  // Had the held time been counted, the car would now be reversing with direction -1.
  EXPECT_EQ(car.direction, 1) << "released, it drives on instead of backing up";
  EXPECT_GT(car.Owner().transform.Position().z, start.z + 0.5f);
}

// An L of road (up z, then along x at its far end) round a lawn; the target lies on the road
// beyond the bend, straight across the lawn from the car.
class RouteFollowerNavigationTest : public RouteFollowerTest {
 protected:
  static constexpr int ROAD = engine::NavArea::FIRST_GAME_AREA;
  static constexpr Vector3 TARGET{45, 0, 55};

  RouteFollowerNavigationTest() {
    // The three boxes meet edge to edge with their tops at y 0. The lawn fills the inside of the
    // bend, from x 5 and up to z 50.
    Area("RoadUp", {-5, -0.5f, -10}, {5, 0, 60}, ROAD);
    Area("RoadAlong", {5, -0.5f, 50}, {60, 0, 60}, ROAD);
    Area("Lawn", {5, -0.5f, -10}, {60, 0, 50}, engine::NavArea::WALKABLE);
    // Baked after the boxes are in the scene, since the collector reads the scene as it is now,
    // and before any follower asks for a path.
    engine::NavigationSystem::Current().SetNavMesh(
        engine::NavMeshBaker::Bake(engine::NavMeshSourceCollector::Collect(world.scene)));
  }
  void Area(const char* name, Vector3 min, Vector3 max, int area) {
    engine::SceneObject& o = world.Create(name);
    // Turns two corners into a centre and a size: RoadUp becomes a box of 10 by 0.5 by 70 around
    // (0, -0.25, 25).
    o.transform.SetPosition((min + max) * 0.5f);
    o.AddComponent<engine::BoxCollider>().SetSize(max - min);
    o.AddComponent<engine::NavMeshSource>().SetArea(area);
  }
  RouteFollower& Follower(int areaMask) {
    RouteContainer& route = world.Create("Route").AddComponent<RouteContainer>();
    route.AddPoint(TARGET);
    route.passDistance = 8;
    // Has to be set before CrossesTheLawn, which reads the car's position through it; until then
    // it is null.
    car = &Car();
    RouteFollower& follower = RouteFollower::AddTo(car->Owner());
    follower.route = &route;
    follower.navAreaMask = areaMask;
    return follower;
  }
  // Whether the car stood on the lawn (clear of the road's edge) at any step until it reached the
  // target or `seconds` ran out.
  bool CrossesTheLawn(RouteFollower& follower, float seconds) {
    bool crossed = false;
    for (int step = 0; step < seconds / 0.02f && follower.passedPoints == 0; ++step) {
      Steps(1);
      Vector3 p = car->Owner().transform.Position();
      // The lawn begins at x 5 and ends at z 50. Moving both limits in by 2 keeps a car that clips
      // the bend from counting as crossing.
      crossed = crossed || (p.x > 7 && p.z < 48);
    }
    return crossed;
  }

  CarController* car = nullptr;
};

TEST_F(RouteFollowerNavigationTest, WithARoadMaskItDrivesRoundTheBendNotAcrossTheLawn) {
  RouteFollower& follower = Follower(1 << ROAD);
  Steps(1);
  ASSERT_NE(follower.Agent(), nullptr);
  EXPECT_EQ(follower.Agent()->AreaMask(), 1u << ROAD);
  EXPECT_EQ(follower.GetPathStatus(), PathStatus::COMPLETE);
  EXPECT_LT(follower.SteeringPoint().x, 6) << "it steers for the bend first";
  // The straight line is sqrt(45² + 55²), about 71. Round the inner corner at (5, 50) it is about
  // 50 + 40 = 90, well above the 76 asked for.
  EXPECT_GT(follower.RemainingDistance(), Vector3::Distance({0, 0, 0}, TARGET) + 5)
      << "the way round is longer than the straight line";
  EXPECT_FALSE(CrossesTheLawn(follower, 30));
  EXPECT_EQ(follower.passedPoints, 1) << "it got there by the road";
}

TEST_F(RouteFollowerNavigationTest, WithEveryAreaItTakesTheShortWayOverTheLawn) {
  // In -1 every bit is set, so no area is left out.
  RouteFollower& follower = Follower(-1);
  Steps(1);
  const Vector3 aim = follower.SteeringPoint();
  // The straight line to the target leaves the road at x 5 near z 6, since 5 * 55 / 45 is about
  // 6.1. A point with z under 40 is therefore not the bend, which lies at z 50.
  EXPECT_TRUE(aim.x > 4 && aim.z < 40) << "it steers onto the lawn";
  EXPECT_TRUE(CrossesTheLawn(follower, 30));
}

}  // namespace
}  // namespace kits::testing
