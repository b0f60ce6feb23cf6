// The city drawn for real: the walker's view of the player's car at its garage place, and,
// standing on a street, the road at the bottom of the picture and the sky at the top, shadows
// drawn by day and lit windows at night, neither picture a flat fill.
#include <gtest/gtest.h>

#include <cmath>

#include "content/layout/CityPalette.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityLighting.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "tests/content/gl/GlCity.h"
#include "tests/testing/HeadlessWorld.h"

namespace content {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 320;

struct Spread {
  float mean = 0, deviation = 0;
};

// The brightness of the picture's pixels: its mean and how far they stray from it.
Spread BrightnessSpread(const engine::Texture& picture) {
  double sum = 0, squares = 0;
  for (const engine::Color32& p : picture.Pixels()) {
    double v = (p.r + p.g + p.b) / 3.0;
    sum += v;
    squares += v * v;
  }
  double n = static_cast<double>(picture.Pixels().size());
  double mean = sum / n;
  return {static_cast<float>(mean), static_cast<float>(std::sqrt(squares / n - mean * mean))};
}

// Warm, bright pixels in the upper part of the picture: windows lit from inside.
int LitWindowPixels(const engine::Texture& picture) {
  int lit = 0;
  for (int y = HEIGHT / 3; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      engine::Color32 c = picture.GetPixel(x, y);
      lit += c.r > 120 && c.r >= c.b && c.g > 90;
    }
  }
  return lit;
}

TEST(CityScreenshotTest, TheCarBesideTheWalkerThenAStreetWithRoadBelowAndSkyAbove) {
  engine::testing::HeadlessWorld world;
  testing::GlCity drawn(world, "city", WIDTH, HEIGHT);
  if (!drawn.HasContext()) {
    GTEST_SKIP() << "no OpenGL 3.3 context here";
  }
  engine::GlRenderer& renderer = drawn.Renderer();
  ASSERT_TRUE(renderer.IsValid());
  renderer.ForceLevel(engine::QualitySettings::Levels()[2]);
  drawn.LoadCity();

  // First the walker's view: the player starts beside the current car at its garage place, its
  // painted body in the lower middle of the picture.
  {
    auto behind = drawn.Save("city_car");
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

  auto pixels = drawn.Save("city_street");
  engine::Color32 sky = pixels->GetPixel(WIDTH / 2, HEIGHT - 4);
  EXPECT_GT(sky.b, sky.r) << "sky " << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
  EXPECT_GT(sky.b, 110);
  // Just below the middle of the bottom edge: the road ahead, dark and grey.
  engine::Color32 road = pixels->GetPixel(WIDTH / 2 + WIDTH / 10, 6);
  EXPECT_LT(road.r, 110) << "road " << int(road.r) << "," << int(road.g) << "," << int(road.b);
  EXPECT_LT(std::abs(int(road.r) - int(road.b)), 25) << "grey, not grass or sky";
  EXPECT_LT(std::abs(int(road.g) - int(road.b)), 25);
  EXPECT_GT(renderer.ShadowCasterCount(), 0) << "no shadow pass under the afternoon sun";
  Spread day = BrightnessSpread(*pixels);
  EXPECT_GT(day.deviation, 12) << "a flat picture by day";
  int litByDay = LitWindowPixels(*pixels);

  // The same street at night: the sun is down (no shadow pass), windows glow.
  ASSERT_TRUE(CityLighting::SetTime(22.5f));
  world.Step();
  auto night = drawn.Save("city_night");
  EXPECT_EQ(renderer.ShadowCasterCount(), 0);
  Spread dark = BrightnessSpread(*night);
  EXPECT_LT(dark.mean, day.mean * 0.5f);
  EXPECT_GT(dark.deviation, 6) << "a flat picture at night";
  EXPECT_GT(LitWindowPixels(*night), 40) << "no lit windows at night (" << litByDay << " by day)";
  CityLighting::SetTime(CityLighting::DEFAULT_HOURS);
}

}  // namespace
}  // namespace content
