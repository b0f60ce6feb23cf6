/*
 * Checks how a controller keeps traffic around the camera: spots within reach are given cars from
 * a pool up to a cap, spots with something standing on them wait, and cars left far behind are
 * switched off and used again. Each test places its spots first, then activates the controller and
 * lets it run for a second and a half.
 */
#include "game/population/TrafficController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/population/TrafficRoadPoint.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

constexpr int SPOT_LAYER = 20;
constexpr int CAR_LAYER = 9;

class TrafficControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = &world.Create("Camera").transform;
    camera->Owner().AddComponent<engine::Camera>();
    // The prototype is only copied from, so it stays out of the scene itself.
    prototype.SetActive(false);
    engine::SceneObject& o = world.Create("Traffic");
    // Held back so that a test can still change the spots, the templates or the obstacles before
    // the controller first looks.
    o.SetActive(false);
    controller = &o.AddComponent<TrafficController>();
    controller->entityTemplates.emplace_back(&prototype);
    controller->container = &container;
    controller->mask = engine::LayerMask::Of(SPOT_LAYER);
    controller->clearanceMask = engine::LayerMask::Of(CAR_LAYER);
    controller->maxEntitysAroundCamera = 2;
  }
  TrafficRoadPoint& Spot(engine::Vector3 at) {
    engine::SceneObject& o = world.Create("Spot");
    o.SetLayer(SPOT_LAYER);
    o.transform.SetPosition(at);
    return o.AddComponent<TrafficRoadPoint>();
  }
  // Counts the children whether active or not, so a car resting in the pool is included.
  int Live() const { return static_cast<int>(container.transform.ChildCount()); }
  void Run(float seconds) { world.Step(static_cast<int>(seconds * 60)); }

  // Declared first, because the objects below are created from it during construction.
  engine::testing::HeadlessWorld world;
  engine::SceneObject& prototype = world.Create("Car");
  engine::SceneObject& container = world.Create("Container");
  TrafficController* controller = nullptr;
  engine::Transform* camera = nullptr;
};

TEST_F(TrafficControllerTest, SpotsNearTheCameraGetEntitiesUpToTheCap) {
  Spot({0, 0, 10});
  Spot({0, 0, 20});
  Spot({0, 0, 30});
  controller->Owner().SetActive(true);
  Run(1.5f);
  EXPECT_EQ(controller->EntitysAroundCamera(), 2);
  EXPECT_EQ(Live(), 2);
}

TEST_F(TrafficControllerTest, AnOccupiedSpotWaitsUntilItIsClear) {
  Spot({0, 0, 10});
  engine::SceneObject& parked = world.Create("PlayerCar");
  parked.SetLayer(CAR_LAYER);
  // The box is 4 m long, so it covers z from 8.5 to 12.5, with the spot at 10 inside.
  parked.transform.SetPosition({0, 0.5f, 10.5f});
  parked.AddComponent<engine::BoxCollider>().SetSize({2, 1, 4});
  controller->Owner().SetActive(true);
  Run(1.5f);
  EXPECT_EQ(controller->EntitysAroundCamera(), 0) << "nothing spawns inside the player's car";
  parked.SetActive(false);
  Run(1.5f);
  EXPECT_EQ(controller->EntitysAroundCamera(), 1) << "the spot is taken once it is clear";
}

TEST_F(TrafficControllerTest, EntitiesFarFromTheCameraGoBackToTheirPool) {
  Spot({0, 0, 10});
  controller->Owner().SetActive(true);
  Run(1.5f);
  ASSERT_EQ(controller->EntitysAroundCamera(), 1);
  engine::Transform& car = *container.transform.GetChild(0);
  // Some 310 m from the car, far enough for it to be taken back.
  camera->SetPosition({0, 0, -300});
  Run(1.5f);
  EXPECT_EQ(controller->EntitysAroundCamera(), 0);
  EXPECT_FALSE(car.Owner().ActiveSelf());
  camera->SetPosition({0, 0, 0});
  Run(1.5f);
  EXPECT_EQ(controller->EntitysAroundCamera(), 1) << "the spot is sensed again and reuses the car";
  // Still one child: a second car would mean that the pooled one was not reused.
  EXPECT_EQ(Live(), 1);
}

TEST_F(TrafficControllerTest, NoTemplatesSpawnsNothing) {
  controller->entityTemplates.clear();
  Spot({0, 0, 10});
  controller->Owner().SetActive(true);
  Run(1.5f);
  EXPECT_EQ(controller->EntitysAroundCamera(), 0);
}

}  // namespace
}  // namespace game
