// The walker at the bench by the garage, drawn for real: the bat on the bench with its touch
// control, then the bat in hand with the fire button, then mid-swing. Three pictures in the
// temporary folder; the bat in hand shows in the lower right of the view, where it was not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/wiring/CityWeaponsSetup.h"
#include "game/city/GameController.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/WeaponHolder.h"
#include "game/ownership/WeaponThumb.h"
#include "game/ownership/WeaponUI.h"
#include "game/ui/GUIGroup.h"
#include "kits/character/CharacterMotor.h"
#include "tests/content/gl/GlCity.h"
#include "tests/testing/HeadlessWorld.h"

namespace content {
namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 360;

// How far two pictures differ over a box of the frame (fractions of its size), per channel.
float Difference(const engine::Texture& a, const engine::Texture& b, float x0, float y0, float x1,
                 float y1) {
  double sum = 0;
  int count = 0;
  for (int y = static_cast<int>(y0 * HEIGHT); y < static_cast<int>(y1 * HEIGHT); ++y) {
    for (int x = static_cast<int>(x0 * WIDTH); x < static_cast<int>(x1 * WIDTH); ++x) {
      const engine::Color32 p = a.GetPixel(x, y);
      const engine::Color32 q = b.GetPixel(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      ++count;
    }
  }
  return count ? static_cast<float>(sum / (3.0 * count)) : 0.0f;
}

TEST(WeaponScreenshotTest, TheBatOnTheBenchThenInHandThenSwung) {
  engine::testing::HeadlessWorld world;
  testing::GlCity city(world, "weapon", WIDTH, HEIGHT);
  if (!city.HasContext()) {
    GTEST_SKIP() << "no OpenGL 3.3 context here";
  }
  ASSERT_TRUE(city.Renderer().IsValid());
  city.LoadCity();
  auto* controller = engine::FindComponent<game::GameController>();
  engine::SceneObject* pickup = world.engine.FindObject(game::CityWeaponsSetup::PickupName("bat"));
  ASSERT_TRUE(controller && controller->player && pickup);
  // Two steps before the bench, facing it.
  engine::Transform& walker = controller->player->OwnerTransform();
  const engine::Vector3 bench = pickup->transform.Position();
  walker.SetPositionAndRotation(
      bench + pickup->transform.Forward() * 1.6f + engine::Vector3{0, -0.45f, 0},
      engine::Quaternion::LookRotation(-pickup->transform.Forward()));
  world.Step(30);
  auto onBench = city.Save("weapon_bench");

  auto* thumb = engine::FindComponent<game::WeaponThumb>();
  for (game::WeaponThumb* t : engine::FindComponents<game::WeaponThumb>()) {
    if (t->weapon.Get() == pickup->GetComponent<game::PickupWeapon>()) {
      thumb = t;
    }
  }
  ASSERT_TRUE(thumb && thumb->thumbObject) << "the bat's touch control shows by the bench";
  thumb->OnInteract();
  world.Step(20);
  auto inHand = city.Save("weapon_held");
  auto* holder = game::WeaponHolder::Find();
  ASSERT_TRUE(holder && holder->IsWeaponShown());
  EXPECT_TRUE(engine::FindComponent<game::WeaponUI>()->ui->Owner().ActiveInHierarchy());
  EXPECT_GT(Difference(*onBench, *inHand, 0.5f, 0.0f, 0.8f, 0.5f), 10.0f)
      << "the bat in hand shows low on the right";

  holder->Fire();
  world.Step(8);
  city.Save("weapon_swing");
}

}  // namespace
}  // namespace content
