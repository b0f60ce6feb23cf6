// A pedestrian of the city drawn for real as it walks, after a hit knocks it down as a ragdoll,
// and after it got up again: three pictures in the temporary folder, with its head low while it
// lies and at standing height before and after.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBone.h"
#include "engine/render/Camera.h"
#include "game/population/Civilian.h"
#include "tests/content/gl/GlCity.h"
#include "tests/testing/HeadlessWorld.h"

namespace content {
namespace {

// Takes one walker through a single run in which each part starts from the state the last one
// left. The world moves on just when it is stepped, so the camera is placed first and a step then
// draws the frame that Save reads back. The Animator's enabled flag tells the parts apart: off
// while the body is a ragdoll, on again once the walker is up. One ground height, taken while
// walking, serves all three head checks.
constexpr int WIDTH = 480;
constexpr int HEIGHT = 320;

// The first pedestrian the population put near the player's start.
game::Civilian* FirstPedestrian(engine::testing::HeadlessWorld& world) {
  for (int frame = 0; frame < 240; ++frame) {
    world.Step();
    for (game::Civilian* c : world.engine.FindComponents<game::Civilian>()) {
      if (c->Owner().ActiveInHierarchy()) {
        return c;
      }
    }
  }
  return nullptr;
}

TEST(PeopleScreenshotTest, APedestrianWalksIsKnockedDownAndGetsUp) {
  engine::testing::HeadlessWorld world;
  testing::GlCity city(world, "people", WIDTH, HEIGHT);
  if (!city.HasContext()) {
    GTEST_SKIP() << "no OpenGL 3.3 context here";
  }
  ASSERT_TRUE(city.Renderer().IsValid());
  city.LoadCity();
  game::Civilian* civilian = FirstPedestrian(world);
  ASSERT_TRUE(civilian) << "pedestrians come out round the player";
  engine::SceneObject& walker = civilian->Owner();
  auto* animator = walker.GetComponentInChildren<engine::Animator>();
  ASSERT_TRUE(animator);

  engine::SceneObject& eye = world.engine.CreateObject("Eye");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.depth = 100;
  auto look = [&] {
    engine::Vector3 at = walker.transform.Position();
    eye.transform.SetPosition(at + engine::Vector3{0, 1.4f, 5});
    eye.transform.LookAt(at + engine::Vector3{0, 0.9f, 0});
  };
  look();
  world.Step(20);
  look();
  world.Step();
  engine::Transform* head = animator->GetBoneTransform(engine::HumanBone::HEAD);
  ASSERT_TRUE(head);
  const float ground = walker.transform.Position().y;
  city.Save("people_walk");
  EXPECT_GT(head->Position().y - ground, 1.3f) << "walking, the head is at standing height";

  // Hit as by a car at walking pace: down for a few seconds.
  civilian->OnHit(nullptr, engine::Vector3{-300, 0, 0});
  ASSERT_TRUE(civilian->IsKnockedOut());
  world.Step(60);
  city.Save("people_fallen");
  EXPECT_LT(head->Position().y - ground, 0.8f) << "knocked down, the head is near the ground";

  for (int frame = 0; frame < 400 && civilian->IsKnockedOut(); ++frame) {
    world.Step();
  }
  ASSERT_FALSE(civilian->IsKnockedOut()) << "the pedestrian got up";
  // Through the get-up clip (1.8 s) to the walk.
  look();
  world.Step(150);
  look();
  world.Step();
  city.Save("people_up");
  EXPECT_GT(head->Position().y - walker.transform.Position().y, 1.3f)
      << "up again, the head is at standing height";
}

}  // namespace
}  // namespace content
