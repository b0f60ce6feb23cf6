// The scripted tour, headless from the main menu: it drives from the garage to the gas station
// on the streets (every sampled point of the car over a road, a crossing or a lot, never the
// pavement, grass or a building), stops there, and leaves the walker facing the street.
#include "app/DemoTour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "content/layout/CityLayout.h"
#include "content/parts/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/city/CityPlace.h"
#include "game/city/CitySurface.h"
#include "game/city/GameController.h"
#include "kits/character/CharacterMotor.h"
#include "kits/vehicle/CarController.h"
#include "tests/testing/HeadlessWorld.h"

namespace {

using engine::Vector3;

constexpr int MAX_FRAMES = 60 * 150;
constexpr int SAMPLE_FRAMES = 10;
constexpr float ARRIVAL_METRES = 10;

// What the car's centre is over: the city surface's kind, or the name of what else is there.
std::string Under(Vector3 position) {
  auto hit = engine::PhysicsWorld::Current().Raycast(position + Vector3{0, 2, 0}, Vector3::Down(),
                                                     4, content::masks::GROUND,
                                                     engine::QueryTriggers::IGNORE);
  if (!hit) {
    return "nothing";
  }
  const auto* surface = hit->collider->Owner().GetComponent<game::CitySurface>();
  return surface ? surface->kind : hit->collider->Owner().Name();
}

bool IsDrivingSurface(const std::string& kind) {
  return kind == content::surface::ROAD || kind == content::surface::CROSSING ||
         kind == content::surface::LOT;
}

TEST(DemoTourTest, DrivesTheStreetsToTheGasStationAndLeavesTheWalkerFacingTheStreet) {
  engine::testing::HeadlessWorld world;
  engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
  content::RegisterAll();
  engine::SceneManager::Current().LoadScene(0);
  auto& tour = world.engine.AddSystem<app::DemoTour>();
  std::string offRoad;
  for (int frame = 0; frame < MAX_FRAMES && !tour.Done(); ++frame) {
    world.Step();
    auto* controller = engine::FindComponent<game::GameController>();
    if (frame % SAMPLE_FRAMES != 0 || !controller || !controller->IsPlayerInCar() ||
        tour.DrivenMetres() <= 0) {
      continue;
    }
    Vector3 at = controller->CurrentCar()->controller->OwnerTransform().Position();
    if (std::string kind = Under(at); !IsDrivingSurface(kind) && offRoad.size() < 400) {
      char where[64];
      std::snprintf(where, sizeof where, " at (%.1f, %.1f)", at.x, at.z);
      offRoad += kind + where + "\n";
    }
  }
  ASSERT_TRUE(tour.Done());
  ASSERT_TRUE(tour.Route().has_value()) << "no road was planned";
  EXPECT_EQ(offRoad, "") << "the car left the road";
  auto* controller = engine::FindComponent<game::GameController>();
  ASSERT_NE(controller, nullptr);
  const Vector3 car = controller->CurrentCar()->controller->OwnerTransform().Position();
  const Vector3 goal = game::CityPlace::Find(app::DemoTour::GOAL_KIND)->OwnerTransform().Position();
  EXPECT_LT(std::hypot(car.x - goal.x, car.z - goal.z), ARRIVAL_METRES);
  EXPECT_GT(tour.DrivenMetres(), tour.Route()->Length() * 0.8f);
  EXPECT_FALSE(controller->IsPlayerInCar());
  // The walker looks at a road, not at a wall: a building straight ahead would be close.
  const engine::Transform& walker = controller->player->OwnerTransform();
  auto ahead = engine::PhysicsWorld::Current().Raycast(
      walker.Position() + Vector3{0, 1.6f, 0}, walker.Forward(), 8,
      engine::LayerMask::Of(content::layers::BUILDINGS), engine::QueryTriggers::IGNORE);
  EXPECT_FALSE(ahead.has_value()) << "the walker faces a building";
  engine::Prefs::SetCurrent(nullptr);
}

}  // namespace
