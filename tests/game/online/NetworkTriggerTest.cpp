// A start place's occupancy on real trigger volumes: the platform reports no exit for a collider
// destroyed or switched off inside and a second enter when it comes back, so the set must not
// keep dead entries nor need two exits.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/online/NetworkTrigger.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

constexpr int CAR_LAYER = 9;
constexpr int WALKER_LAYER = 10;

class NetworkTriggerTest : public ::testing::Test {
 protected:
  NetworkTriggerTest() {
    engine::SceneObject& volume = world.Create("Place");
    volume.SetActive(false);
    volume.AddComponent<engine::BoxCollider>().SetSize({6, 2, 6});
    place = &volume.AddComponent<NetworkTrigger>();
    place->mask = engine::LayerMask::Of(CAR_LAYER);
    volume.SetActive(true);
  }
  void Steps(int steps) { world.Step(steps, engine::TimeState::FIXED_STEP_SECONDS); }
  engine::SceneObject& Mover(const std::string& name, int layer, engine::Vector3 at) {
    engine::SceneObject& mover = world.Create(name);
    mover.SetLayer(layer);
    mover.transform.SetPosition(at);
    mover.AddComponent<engine::SphereCollider>();
    mover.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    return mover;
  }

  engine::testing::HeadlessWorld world;
  NetworkTrigger* place = nullptr;
};

TEST_F(NetworkTriggerTest, OnlyMaskLayersOccupyAndOneExitFreesEvenAfterTwoEnters) {
  engine::SceneObject& walker = Mover("Walker", WALKER_LAYER, {0, 0, 0});
  Steps(3);
  EXPECT_TRUE(place->Free()) << "a walker standing on the place does not block it";
  engine::SceneObject& car = Mover("Car", CAR_LAYER, {0, 0, 0});
  Steps(3);
  EXPECT_FALSE(place->Free()) << "a car already inside counts from its stay";
  car.SetActive(false);
  EXPECT_TRUE(place->Free()) << "switched off inside: no exit comes, the read prunes it";
  car.SetActive(true);  // a second enter of the same collider
  Steps(3);
  EXPECT_EQ(place->collisions.size(), 1u);
  car.transform.SetPosition({40, 0, 0});
  Steps(3);
  EXPECT_TRUE(place->Free()) << "one exit frees it";
  walker.transform.SetPosition({40, 0, 0});
}

TEST_F(NetworkTriggerTest, ACarDestroyedOnThePlaceFreesIt) {
  engine::SceneObject& car = Mover("Car", CAR_LAYER, {0, 0, 0});
  Steps(3);
  EXPECT_FALSE(place->Free());
  world.engine.Destroy(car);
  Steps(2);
  EXPECT_TRUE(place->Free());
  EXPECT_TRUE(place->collisions.empty());
}

}  // namespace
}  // namespace game
