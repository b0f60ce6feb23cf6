// A walker of the city drawn for real as it walks, after a hard hit knocks it down as a ragdoll,
// and after it got up again: three pictures in the temporary folder, with the walker's head low
// while it lies and at standing height before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ContentRegistry.h"
#include "content/scenes/CityPeople.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBone.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/SceneManager.h"
#include "game/city/Stroller.h"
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

TEST(PeopleScreenshotTest, AWalkerWalksIsKnockedDownAndGetsUp) {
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
  engine::SceneObject* people = world.engine.FindObject(CityPeople::GROUP);
  ASSERT_TRUE(people);
  engine::SceneObject& walker = people->transform.Children()[1]->Owner();
  auto* animator = walker.GetComponent<engine::Animator>();
  ASSERT_TRUE(animator && walker.GetComponent<game::Stroller>());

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

  engine::SceneObject& crate = world.engine.CreateObject("Crate");
  crate.transform.SetPosition(walker.transform.Position() + engine::Vector3{3, 1, 0});
  crate.AddComponent<engine::BoxCollider>();
  auto& body = crate.AddComponent<engine::RigidBody>();
  body.SetMass(800);
  body.SetUseGravity(false);
  body.SetVelocity(engine::Vector3{-12, 0, 0});
  for (int frame = 0; frame < 60 && animator->Enabled(); ++frame) {
    world.Step();
  }
  ASSERT_FALSE(animator->Enabled()) << "the hit knocks the walker down";
  Destroy(crate);
  world.Step(60);
  Save(renderer, "fallen");
  EXPECT_LT(head->Position().y - ground, 0.8f) << "knocked down, the head is near the ground";

  world.Step(static_cast<int>(game::Stroller::LIE_SECONDS * 60));
  ASSERT_TRUE(animator->Enabled()) << "the walker got up";
  look();
  world.Step(30);
  Save(renderer, "up");
  EXPECT_GT(head->Position().y - ground, 1.3f) << "up again, the head is at standing height";
}

}  // namespace
}  // namespace content
