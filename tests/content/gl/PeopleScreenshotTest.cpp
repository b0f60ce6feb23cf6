// A pedestrian of the city drawn for real as it walks, after a hit knocks it down as a ragdoll,
// and after it got up again: three pictures in the temporary folder, with its head low while it
// lies and at standing height before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ContentRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBone.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/SceneManager.h"
#include "game/population/Civilian.h"
#include "tests/testing/HeadlessWorld.h"

namespace content {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 320;

void Save(engine::GlRenderer& renderer, const std::string& name) {
  auto pixels = renderer.ReadPixels(WIDTH, HEIGHT);
  EXPECT_TRUE(pixels->SavePng(
      (std::filesystem::temp_directory_path() / ("citydrive_people_" + name + ".png")).string()));
}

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
  auto surface = engine::GlSurface::Create({"people", WIDTH, HEIGHT, false, false, false, false});
  if (!surface) {
    GTEST_SKIP() << "no OpenGL 3.3 context here";
  }
  engine::GlRenderer renderer;
  ASSERT_TRUE(renderer.IsValid());
  engine::InputSystem::Current().SetScreenSize(WIDTH, HEIGHT);
  engine::RenderSystem::Current().SetBackend(&renderer);
  RegisterAll();
  engine::SceneManager::Current().LoadScene(1);
  world.Step(3);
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
  Save(renderer, "walk");
  EXPECT_GT(head->Position().y - ground, 1.3f) << "walking, the head is at standing height";

  // Hit as by a car at walking pace: down for a few seconds.
  civilian->OnHit(nullptr, engine::Vector3{-300, 0, 0});
  ASSERT_TRUE(civilian->IsKnockedOut());
  world.Step(60);
  Save(renderer, "fallen");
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
  Save(renderer, "up");
  EXPECT_GT(head->Position().y - walker.transform.Position().y, 1.3f)
      << "up again, the head is at standing height";
}

}  // namespace
}  // namespace content
