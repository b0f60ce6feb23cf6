// The city drawn for real: the walker's view of the player's car at its garage place, and,
// standing on a street, the road at the bottom of the picture and the sky at the top.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "content/ContentRegistry.h"
#include "content/layout/CityPalette.h"
#include "content/scenes/CityLayoutAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/SceneManager.h"
#include "tests/testing/HeadlessWorld.h"

namespace content {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 320;

TEST(CityScreenshotTest, TheCarBesideTheWalkerThenAStreetWithRoadBelowAndSkyAbove) {
  engine::testing::HeadlessWorld world;
  auto surface = engine::GlSurface::Create({"city", WIDTH, HEIGHT, false, false, false, false});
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

  // First the walker's view: the player starts beside the current car at its garage place, its
  // painted body in the lower middle of the picture.
  {
    auto behind = renderer.ReadPixels(WIDTH, HEIGHT);
    behind->SavePng((std::filesystem::temp_directory_path() / "citydrive_city_car.png").string());
    int painted = 0;
    for (int y = 0; y < HEIGHT / 2; y += 4) {
      for (int x = WIDTH / 4; x < WIDTH * 3 / 4; x += 4) {
        engine::Color32 c = behind->GetPixel(x, y);
        painted += c.r > c.g + 60 && c.r > c.b + 60;
      }
    }
    EXPECT_GT(painted, 10) << "the red car of garage place 0 is not in view";
  }
  // A camera over the middle of a long street, looking along it and a little down.
  const CityLayout* city = CityLayoutAsset::Get();
  ASSERT_TRUE(city);
  const LayoutRoad* street = nullptr;
  for (const LayoutRoad& r : city->roads) {
    float length = std::hypot(r.to.x - r.from.x, r.to.z - r.from.z);
    if (!r.highway && length > 90) {
      street = &r;
      break;
    }
  }
  ASSERT_TRUE(street);
  engine::SceneObject& eye = world.engine.CreateObject("Eye");
  eye.transform.SetPosition({street->from.x, 1.7f, street->from.z});
  eye.transform.LookAt(engine::Vector3{street->to.x, 0, street->to.z} +
                       engine::Vector3{0, 1.2f, 0});
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.depth = 100;
  camera.farClipPlane = 1200;
  world.Step();
  ASSERT_EQ(engine::Camera::Main(), &camera);

  auto pixels = renderer.ReadPixels(WIDTH, HEIGHT);
  auto path = std::filesystem::temp_directory_path() / "citydrive_city_street.png";
  EXPECT_TRUE(pixels->SavePng(path.string()));
  engine::Color32 sky = pixels->GetPixel(WIDTH / 2, HEIGHT - 4);
  EXPECT_GT(sky.b, sky.r) << "sky " << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
  EXPECT_GT(sky.b, 110);
  // Just below the middle of the bottom edge: the road ahead, dark and grey.
  engine::Color32 road = pixels->GetPixel(WIDTH / 2 + WIDTH / 10, 6);
  EXPECT_LT(road.r, 110) << "road " << int(road.r) << "," << int(road.g) << "," << int(road.b);
  EXPECT_LT(std::abs(int(road.r) - int(road.b)), 25) << "grey, not grass or sky";
  EXPECT_LT(std::abs(int(road.g) - int(road.b)), 25);
  engine::RenderSystem::Current().SetBackend(nullptr);
}

}  // namespace
}  // namespace content
