// `--start-at` in the real city: before every kind of place the walker stands on walkable city
// ground, its capsule free of buildings, props and cars, facing the place; and it stays there.
// The player's car, when out of sight, is brought ahead of it.
// Before the dealer it stands on the first car for sale's place, so its dialog is up.
#include "app/StartPlace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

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
#include "game/ownership/DealerCarDialogUI.h"
#include "kits/character/CharacterMotor.h"
#include "tests/testing/HeadlessWorld.h"

namespace {

using engine::Vector3;

class StartPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::SetCurrent(std::make_shared<engine::MemoryPreferenceStore>());
    content::RegisterAll();
    engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf("City"));
    world.Step(5);
    auto* controller = engine::FindComponent<game::GameController>();
    ASSERT_NE(controller, nullptr);
    walker = controller->player.Get();
    ASSERT_NE(walker, nullptr);
  }
  void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

  // What is wrong with where the walker stands now; empty when nothing.
  std::string Fault(Vector3 place) const {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
    const Vector3 feet = walker->OwnerTransform().Position();
    auto ground = physics.Raycast(feet + Vector3{0, 1, 0}, Vector3::Down(), 1.5f,
                                  content::masks::GROUND, engine::QueryTriggers::IGNORE);
    if (!ground) {
      return "no ground under the feet";
    }
    const auto* surface = ground->collider->Owner().GetComponent<game::CitySurface>();
    if (!surface || surface->kind == content::surface::LAKEBED) {
      return "stands on " + ground->collider->Owner().Name();
    }
    if (!walker->IsGrounded()) {
      return "not grounded";
    }
    const engine::LayerMask solid{content::masks::OBSTACLES.bits & ~content::masks::PLAYER.bits};
    auto touching = physics.OverlapCapsule(
        feet + Vector3{0, walker->height / 2 + 0.05f, 0}, walker->radius, walker->height,
        engine::Quaternion::Identity(), solid, engine::QueryTriggers::IGNORE);
    if (!touching.empty()) {
      return "inside " + touching.front()->Owner().Name();
    }
    Vector3 forward = walker->OwnerTransform().Forward();
    Vector3 to{place.x - feet.x, 0, place.z - feet.z};
    if (to.Length() > 0.5f && Vector3::Dot(forward, to.Normalized()) < 0.95f) {
      return "does not face the place";
    }
    return "";
  }

  engine::LogCapture log;
  engine::testing::HeadlessWorld world;
  kits::CharacterMotor* walker = nullptr;
};

TEST_F(StartPlaceTest,
       BeforeEveryKindOfPlaceTheWalkerStandsFreeWithTheCarInSightAndAnUnknownKindIsRefused) {
  std::set<std::string> kinds;
  for (game::CityPlace* place : engine::FindComponents<game::CityPlace>()) {
    kinds.insert(place->kind);
  }
  ASSERT_GE(kinds.size(), 8u);
  for (const std::string& kind : kinds) {
    ASSERT_TRUE(app::StartPlace::PutWalker(*walker, kind)) << kind;
    world.Step(30);
    const Vector3 place = game::CityPlace::FindAll(kind).front()->OwnerTransform().Position();
    EXPECT_EQ(Fault(place), "") << kind;
  }

  // Far from the garage the player's car is brought beside the walker (ahead where traffic leaves
  // room), at rest and facing its way; at the garage it stays where it stands.
  auto* controller = engine::FindComponent<game::GameController>();
  ASSERT_TRUE(controller->CurrentCar() && controller->CurrentCar()->controller);
  engine::Transform& car = controller->CurrentCar()->controller->OwnerTransform();

  ASSERT_TRUE(app::StartPlace::PutWalker(*walker, "garage"));
  const Vector3 parked = car.Position();
  app::StartPlace::BringCar(*walker);
  EXPECT_EQ(car.Position(), parked) << "in sight at the garage";

  ASSERT_TRUE(app::StartPlace::PutWalker(*walker, "race_start"));
  app::StartPlace::BringCar(*walker);
  world.Step(50);
  const engine::Transform& body = walker->OwnerTransform();
  const Vector3 to = car.Position() - body.Position();
  EXPECT_LT(to.Length(), 12.0f);
  EXPECT_GT(Vector3::Dot(car.Forward(), body.Forward()), 0.95f) << "facing the walker's way";
  EXPECT_GT(Vector3::Dot(car.Up(), Vector3::Up()), 0.95f) << "on its wheels";
  EXPECT_EQ(Fault(game::CityPlace::FindAll("race_start").front()->OwnerTransform().Position()), "")
      << "the walker still stands free";

  ASSERT_TRUE(app::StartPlace::PutWalker(*walker, "dealer"));
  world.Step(10);
  auto* dialog = engine::FindComponent<game::DealerCarDialogUI>();
  ASSERT_NE(dialog, nullptr) << "the dialog of the car in front is up";
  ASSERT_TRUE(dialog->lastCar);
  EXPECT_EQ(dialog->lastCar->lockType, game::LockType::MONEY);

  // One city load serves both: an unknown kind is refused and names the kinds there are.
  const Vector3 before = walker->OwnerTransform().Position();
  EXPECT_FALSE(app::StartPlace::PutWalker(*walker, "gas_statoin"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "gas_statoin"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "gas_station, "));
  EXPECT_EQ(walker->OwnerTransform().Position(), before);
}

}  // namespace
