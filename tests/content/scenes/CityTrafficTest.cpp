// The city's traffic as built: a road graph that holds together and a traffic car template whose
// masks see only solid layers.
#include <gtest/gtest.h>

#include <string>

#include "content/parts/Layers.h"
#include "content/scenes/CityNavigation.h"
#include "content/scenes/CityScene.h"
#include "content/scenes/CityTraffic.h"
#include "content/templates/CarTemplates.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/population/TrafficCar.h"
#include "game/population/TrafficController.h"
#include "game/population/TrafficRoadPoint.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

// Largest straight-line distance between a road point and a successor that still counts as within
// reach. The comparison is inclusive, so a gap of exactly 30 passes.
constexpr float MAX_STEP = 30;

class CityTrafficTest : public ContentTest {
 protected:
  void SetUp() override {
    // The build index is looked up from the scene's name, so reordering the build list does not
    // break these tests.
    engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(CityScene::NAME));
    world.Step(2);
  }
};

TEST_F(CityTrafficTest, EveryRoadPointLeadsOnWithinReachAndIsSensedOnlyByItsSphere) {
  std::vector<game::TrafficRoadPoint*> points =
      engine::FindComponents<game::TrafficRoadPoint>(true);
  ASSERT_FALSE(points.empty());
  std::string faults;
  // One near successor is enough for a point to pass; its other links may be null or longer.
  // Failing names are gathered in one string, so a single run reports every bad point instead of
  // stopping at the first.
  for (game::TrafficRoadPoint* p : points) {
    const engine::SceneObject& o = p->Owner();
    bool near = false;
    for (const auto& next : p->nextPoints) {
      // The null test must come before the distance, which reads through the link. A null link
      // simply counts as not near.
      near =
          near || (next.Get() != nullptr &&
                   (next->OwnerTransform().Position() - p->OwnerTransform().Position()).Length() <=
                       MAX_STEP);
    }
    std::vector<engine::Collider*> colliders = o.GetComponents<engine::Collider>();
    // The size test stands before front(), which is undefined on an empty vector. The short
    // circuit keeps a point without colliders a reported fault rather than a crash.
    if (!near || o.Layer() != layers::ROAD_POINT || colliders.size() != 1 ||
        !colliders.front()->IsTrigger()) {
      faults += o.Name() + "\n";
    }
  }
  EXPECT_EQ(faults, "") << "road points with no successor within reach, or not a lone sphere";
  const engine::LayerCollisionMatrix& matrix = engine::PhysicsWorld::Current().Layers();
  // Covers layers 0 to 31, the road point layer included, so points must not collide with one
  // another either.
  for (int layer = 0; layer < 32; ++layer) {
    EXPECT_FALSE(matrix.Collides(layers::ROAD_POINT, layer)) << "road points touch layer " << layer;
  }
}

TEST_F(CityTrafficTest, TheTrafficCarDrivesTheRoadAndItsRaysSeeSolidLayersOnly) {
  engine::SceneObject* car =
      engine::TemplateLibrary::Get(CarTemplateName({}, CarTemplateKind::TRAFFIC));
  ASSERT_NE(car, nullptr);
  auto* traffic = car->GetComponent<game::TrafficCar>();
  ASSERT_NE(traffic, nullptr);
  EXPECT_TRUE(traffic->chasis);
  for (engine::LayerMask mask : {traffic->collisionMask, traffic->roadMask}) {
    // An empty mask would satisfy the trigger check below while sensing nothing, so it is ruled
    // out first.
    EXPECT_NE(mask.bits, 0u);
    EXPECT_EQ(mask.bits & masks::TRIGGER_ONLY.bits, 0u);
  }
  auto* agent = car->GetComponent<engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  // Equality makes this exact: an extra area fails just as a lacking one does.
  EXPECT_EQ(agent->AreaMask(), engine::NavArea::Mask(CityNavigation::ROAD_AREA) |
                                   engine::NavArea::Mask(CityNavigation::CROSSING_AREA));
  EXPECT_FALSE(agent->AutoBraking()) << "road points are passed at speed";
  auto* controller = engine::FindComponent<game::TrafficController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->mask.bits, masks::ROAD_POINTS.bits);
  EXPECT_EQ(controller->maxEntitysAroundCamera, CityTraffic::CAP);
}

}  // namespace
}  // namespace content::testing
