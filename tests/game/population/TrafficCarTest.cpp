/*
 * Checks how a traffic car brakes, varies its top speed and becomes a wreck. LookAhead casts rays
 * forward and stores the speed to take off in stoppingSpeed, worked out by StoppingSpeedFor from
 * the distance to the obstacle. The tests place boxes, cars and a camera by hand, step the world
 * so that physics sees them, and then call LookAhead themselves.
 */
#include "game/population/TrafficCar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

constexpr int CAR_LAYER = 10;

struct BrakeCase {
  float distance;
  float taken;
};

TEST(TrafficCarBraking, NothingAtTheEndOfTheRayAllOfItAGapBeforeTheObstacle) {
  // Top speed 8, ray 12, full stop 1.5 m out: the nearer the obstacle, the more is taken off.
  const std::vector<BrakeCase> cases = {{12.0f, 0.0f}, {20.0f, 0.0f}, {6.75f, 4.0f},
                                        {1.5f, 8.0f},  {0.2f, 8.0f},  {9.9f, 1.6f}};
  for (const BrakeCase& c : cases) {
    // The loss grows evenly over the 12 - 1.5 = 10.5 m between the end of the ray and the full
    // stop. At 6.75 m it is 8 * (12 - 6.75) / 10.5 = 4, and at 9.9 m it is 8 * 2.1 / 10.5 = 1.6.
    EXPECT_NEAR(TrafficCar::StoppingSpeedFor(8, c.distance, 12, 1.5f), c.taken, 1e-4f)
        << "at " << c.distance << " m";
  }
  // Here ray minus stop is -1, so the even slope has no meaning. Within the ray the whole speed
  // goes, and beyond it, as in the next line, nothing does.
  EXPECT_EQ(TrafficCar::StoppingSpeedFor(8, 2, 3, 4), 8) << "a ray shorter than the stop";
  EXPECT_EQ(TrafficCar::StoppingSpeedFor(8, 3.5f, 3, 4), 0);
  float nearer = TrafficCar::StoppingSpeedFor(8, 3, 12, 1.5f);
  float farther = TrafficCar::StoppingSpeedFor(8, 6, 12, 1.5f);
  EXPECT_GT(nearer, farther) << "the nearer the obstacle, the harder the car brakes";
}

class TrafficCarTest : public ::testing::Test {
 protected:
  void TearDown() override { ProcessState::Reset(); }

  TrafficCar& MakeCar(engine::Vector3 at) {
    engine::SceneObject& o = world.Create("Car");
    o.SetActive(false);
    o.SetLayer(CAR_LAYER);
    o.transform.SetPosition(at);
    o.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 1.5f, 4.5f});
    box.SetCenter({0, 0.75f, 0});
    auto& car = o.AddComponent<TrafficCar>();
    // Set before activation, because the car takes its base top speed from this value and later
    // draws start from that base.
    car.maxCarSpeed = 8;
    car.rayWidth = 12;
    // The car's own layer is in its mask, so its rays can meet its own box. That is what makes the
    // check on its own collider worth having.
    car.collisionMask = engine::LayerMask::Of(CAR_LAYER);
    o.SetActive(true);
    world.Step(1);
    return car;
  }
  engine::SceneObject& Wall(engine::Vector3 at, bool trigger = false) {
    engine::SceneObject& o = world.Create("Wall");
    o.SetLayer(CAR_LAYER);
    o.transform.SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({4, 3, 1});
    box.SetIsTrigger(trigger);
    return o;
  }

  engine::testing::HeadlessWorld world;
};

TEST_F(TrafficCarTest, LookAheadSeesWhatIsAheadButNotItsOwnBodyNorTriggers) {
  TrafficCar& car = MakeCar({0, 0, 0});
  // Out of view and with no camera near, the car does not look.
  Wall({0, 0.75f, 7.25f});  // its near face 6.75 m ahead
  world.Step(1);
  car.LookAhead();
  EXPECT_EQ(car.stoppingSpeed, 0);
  engine::SceneObject& wall = *world.scene.FindObject("Wall");
  // Clears the road, so the next look has nothing but the car's own body to find.
  wall.SetActive(false);
  // A camera close behind: a car out of view still brakes near the player.
  engine::SceneObject& camera = world.Create("Camera");
  camera.transform.SetPosition({0, 2, -10});
  camera.AddComponent<engine::Camera>();
  world.Step(1);
  car.LookAhead();
  EXPECT_EQ(car.stoppingSpeed, 0) << "its own collider stops nothing";
  engine::SceneObject& trigger = Wall({0, 0.75f, 5}, true);
  world.Step(1);
  car.LookAhead();
  EXPECT_EQ(car.stoppingSpeed, 0) << "a trigger volume ahead stops nothing";
  trigger.SetActive(false);
  Wall({0, 0.75f, 7.25f});  // its near face 6.75 m ahead
  world.Step(1);
  car.LookAhead();
  // The same sum as in the braking table: half of the top speed of 8.
  EXPECT_NEAR(car.stoppingSpeed, 4.0f, 0.05f) << "obstacle at " << 6.75f;
}

TEST_F(TrafficCarTest, SideRaysSeeWhatStandsOffTheCentreLine) {
  TrafficCar& car = MakeCar({0, 0, 0});
  world.Create("Camera").AddComponent<engine::Camera>();
  engine::SceneObject& post = world.Create("Post");
  post.SetLayer(CAR_LAYER);
  // The post spans x from 0.55 to 0.85. The centre ray at 0 passes it, and a side ray at 0.8 meets
  // it.
  post.transform.SetPosition({0.7f, 0.75f, 6});
  post.AddComponent<engine::BoxCollider>().SetSize({0.3f, 2, 0.3f});
  world.Step(1);
  car.LookAhead();
  EXPECT_EQ(car.stoppingSpeed, 0) << "the centre ray alone misses it";
  car.rayHalfSpacing = 0.8f;
  car.LookAhead();
  EXPECT_GT(car.stoppingSpeed, 0);
}

TEST_F(TrafficCarTest, FollowsTheCarInFrontButLeavesCrossingTrafficToTheCrowd) {
  TrafficCar& car = MakeCar({0, 0, 0});
  world.Create("Camera").AddComponent<engine::Camera>();
  TrafficCar& other = MakeCar({0, 0, 8});
  // Sideways on, its flank is still about 7 m ahead, inside the 12 m ray, so a zero here comes
  // from its heading and not from its distance.
  other.OwnerTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  world.Step(1);
  car.LookAhead();
  EXPECT_EQ(car.stoppingSpeed, 0) << "a car coming across";
  other.OwnerTransform().SetRotation(engine::Quaternion::Euler(0, 10, 0));
  world.Step(1);
  car.LookAhead();
  EXPECT_GT(car.stoppingSpeed, 0) << "the car in front";
}

TEST_F(TrafficCarTest, TopSpeedIsRedrawnAroundTheBaseAtEverySpawn) {
  TrafficCar& car = MakeCar({0, 0, 0});
  engine::Random::Seed(7);
  // Far from the base of 8 on purpose: draws around the current value would stay near 1 and fail,
  // while draws around the base stay between 7 and 9 however often they are repeated.
  car.maxCarSpeed = 1.0f;
  for (int spawn = 0; spawn < 500; ++spawn) {
    car.VaryTopSpeed();
    EXPECT_GE(car.maxCarSpeed, TrafficCar::MIN_CAR_SPEED);
    EXPECT_LE(car.maxCarSpeed, car.BaseMaxCarSpeed() + 1.0f);
    EXPECT_GE(car.maxCarSpeed, car.BaseMaxCarSpeed() - 1.0f);
  }
  EXPECT_EQ(car.BaseMaxCarSpeed(), 8.0f);
}

TEST_F(TrafficCarTest, HardHitsWreckOnceAndLightOnesOnlyHonk) {
  TrafficCar& car = MakeCar({0, 0, 0});
  int wrecks = 0;
  GlobalEvents::onTrafficCarDestroyed.Add(
      [&](engine::SceneObject*, engine::SceneObject*) { ++wrecks; });
  car.OnHit(nullptr, 600);
  EXPECT_FALSE(car.IsCarDestroyed());
  EXPECT_EQ(wrecks, 0);
  car.OnHit(nullptr, 5000);
  EXPECT_TRUE(car.IsCarDestroyed());
  car.OnHit(nullptr, 5000);
  EXPECT_EQ(wrecks, 1) << "a wreck hit again is no second wreck";
  // The world takes 60 steps a second, so this waits out the wreck time and half a second more.
  world.Step(static_cast<int>(TrafficCar::TIME_TO_RESET_CAR * 60) + 30);
  EXPECT_FALSE(car.IsCarDestroyed()) << "back in service after the wreck time";
}

TEST_F(TrafficCarTest, SpeedOfACarWithoutTopSpeedReadsZero) {
  TrafficCar& car = MakeCar({0, 0, 0});
  car.maxCarSpeed = 0;
  // Speed relative to a top speed of zero would be a division by zero, and an exact comparison
  // would fail on NaN.
  EXPECT_EQ(car.Speed(), 0);
}

}  // namespace
}  // namespace game
