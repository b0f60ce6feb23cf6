/*
 * Draws real frames with OpenGL and judges them by the colour of a few pixels. The fixture opens
 * an off-screen surface, makes the renderer the backend of the render system and builds a small
 * scene; without a usable context the tests are skipped. Most tests change that scene and call
 * Shoot, which steps the world, reads the pixels back and passes them through a PNG file. The UI
 * tests draw over the scene, one with a hand-made draw list and one through a real canvas. Colours
 * are compared with wide margins instead of exact values.
 */
#include "engine/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/gl/AtlasTextMeasurer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// Surface, input system and read-back all use this size, so a pixel position means the same in
// each of them.
constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;

// A lit red box in front of a camera under a procedural sky, drawn off-screen.
class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = GlSurface::Create({"test", WIDTH, HEIGHT, false, false, false, false});
    if (!surface) {
      GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    // The renderer needs the context of the surface, so it is created second.
    renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->IsValid());
    InputSystem::Current().SetScreenSize(WIDTH, HEIGHT);
    RenderSystem::Current().SetBackend(renderer.get());

    SceneObject& cameraObject = world.Create("Camera");
    // Same height as the box and straight in front of it, which puts the box at the centre of the
    // picture.
    cameraObject.transform.SetPosition({0, 1, -4});
    camera = &cameraObject.AddComponent<Camera>();

    SceneObject& sunObject = world.Create("Sun");
    sunObject.transform.SetEulerAngles({50, 30, 0});
    sun = &sunObject.AddComponent<Light>();
    sun->intensity = 1.0f;

    RenderSettings& settings = RenderSettings::Current();
    settings.skybox = Material::Create("Sky/Procedural");
    settings.skybox->SetFloat("_AtmosphereThickness", 0.4f);
    settings.ambientColor = {0.3f, 0.3f, 0.3f, 1};
    settings.fog = true;
    settings.fogDensity = 0.002f;

    box = &world.Create("Box");
    box->transform.SetPosition({0, 1, 0});
    box->transform.SetEulerAngles({0, 25, 0});
    MeshRenderer::Attach(*box, MeshFactory::Box({1.5f, 1.5f, 1.5f}),
                         Material::Colored(Color::Red()));
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too, when no backend was set. Otherwise the backend must
    // be taken out here, because the render system was given a plain pointer to a renderer that
    // dies with the fixture.
    if (surface) {
      RenderSystem::Current().SetBackend(nullptr);
    }
  }

  // One frame drawn, read back through a PNG file as a screenshot would be.
  std::shared_ptr<Texture> Shoot(const std::string& name) {
    // The step draws the frame, so it has to come before the pixels are read.
    world.Step();
    auto pixels = renderer->ReadPixels(WIDTH, HEIGHT);
    auto path = std::filesystem::temp_directory_path() / ("citydrive_" + name + ".png");
    EXPECT_TRUE(pixels->SavePng(path.string()));
    auto loaded = Texture::LoadFile(path.string());
    EXPECT_EQ(loaded->Width(), WIDTH);
    EXPECT_EQ(loaded->Height(), HEIGHT);
    return loaded;
  }

  // Members are destroyed from the last to the first: the renderer goes while its surface still
  // exists, and the world outlives both.
  testing::HeadlessWorld world;
  std::unique_ptr<GlSurface> surface;
  std::unique_ptr<GlRenderer> renderer;
  Camera* camera = nullptr;
  Light* sun = nullptr;
  SceneObject* box = nullptr;
};

TEST_F(GlRendererTest, SkyAtTheTopBoxInTheMiddle) {
  auto shot = Shoot("scene");
  // Rows count from the bottom, so HEIGHT - 3 is close to the top edge.
  Color32 top = shot->GetPixel(WIDTH / 2, HEIGHT - 3);
  EXPECT_GT(top.b, top.r) << "sky " << int(top.r) << "," << int(top.g) << "," << int(top.b);
  EXPECT_GT(top.b, 120);
  Color32 middle = shot->GetPixel(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(middle.r, 90) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
  EXPECT_LT(middle.g, 40);
  EXPECT_LT(middle.b, 40);
}

TEST_F(GlRendererTest, NightSkyIsDarkAndEmissionGlowsWithoutLight) {
  sun->OwnerTransform().SetEulerAngles({-60, 0, 0});  // below the horizon
  RenderSettings::Current().ambientColor = Color::Black();
  RenderSettings::Current().fogColor = {0.02f, 0.02f, 0.04f, 1};  // night fog, as the sun sets it
  auto day = box->GetComponent<MeshRenderer>()->GetMaterial(0);
  // With a black main colour and no ambient light, the green in the middle can come only from
  // emission.
  day->SetMainColor(Color::Black());
  day->SetColor(Material::EMISSION_COLOR, {0, 0.8f, 0, 1});
  auto shot = Shoot("night");
  Color32 top = shot->GetPixel(WIDTH / 2, HEIGHT - 3);
  EXPECT_LT(top.r + top.g + top.b, 60);
  Color32 middle = shot->GetPixel(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(middle.g, 150);
  EXPECT_LT(middle.r, 20);
}

TEST_F(GlRendererTest, PaintShaderTintsByItsMaskColour) {
  auto paint = Material::Create("Velt/MaskedStandart(Specular setup)");
  // Only the mask colour is set, so a blue box shows that this shader tints by it.
  paint->SetColor("_MaskColor", Color::Blue());
  box->GetComponent<MeshRenderer>()->SetSharedMaterial(paint);
  Color32 middle = Shoot("paint")->GetPixel(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(middle.b, 90);
  EXPECT_LT(middle.r, 40);
}

TEST_F(GlRendererTest, CulledLayerLeavesTheSkyBehind) {
  box->SetLayer(9);
  Camera::LayerDistances distances{};
  distances[9] = 2.0f;  // the box is four metres away
  camera->SetLayerCullDistances(distances);
  Color32 middle = Shoot("culled")->GetPixel(WIDTH / 2, HEIGHT / 2);
  // More blue than red means that the sky shows where the red box would have been.
  EXPECT_LT(middle.r, middle.b);
}

TEST_F(GlRendererTest, LensFlareBrightensItsSpot) {
  SceneObject& lamp = world.Create("Lamp");
  lamp.transform.SetPosition({-1.8f, 1.8f, 0});
  LensFlare& flare = lamp.AddComponent<LensFlare>();
  // Brightness 0 gives a picture of the same scene without the glow, to compare with the second
  // shot.
  flare.brightness = 0;
  // The screen point is in pixels from the bottom left, like GetPixel, so it can be used directly
  // to find the spot.
  Vector3 at = camera->WorldToScreenPoint(lamp.transform.Position());
  Color32 before = Shoot("noflare")->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  flare.brightness = 1.5f;
  Color32 after = Shoot("flare")->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(after.r + after.g + after.b, before.r + before.g + before.b + 60);
}

// A lamp behind the box shines through nothing; the same lamp in front of it shines.
TEST_F(GlRendererTest, ALensFlareBehindAWallIsHidden) {
  SceneObject& lamp = world.Create("Lamp");
  // On the camera's axis, so the box lies exactly between the two. Turned by 25 degrees, the box
  // reaches about 1 metre from its centre along Z, which leaves z = 3 behind it and z = -2 in
  // front.
  lamp.transform.SetPosition({0, 1, 3});
  lamp.AddComponent<LensFlare>().brightness = 1.5f;
  Vector3 at = camera->WorldToScreenPoint(lamp.transform.Position());
  Color32 behind = Shoot("flare_behind")->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  lamp.transform.SetPosition({0, 1, -2});
  // The lamp has moved, so its place on the screen is worked out again.
  at = camera->WorldToScreenPoint(lamp.transform.Position());
  Color32 before = Shoot("flare_before")->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(before.r + before.g + before.b, behind.r + behind.g + behind.b + 60);
  EXPECT_GT(behind.r, behind.b) << "the red box shows where the lamp hides";
}

TEST_F(GlRendererTest, UiImageAndTextDrawOverTheScene) {
  // Draws the scene first, so that the UI goes on top of a finished frame.
  world.Step();
  UiDrawList list;
  UiDrawItem image;
  image.kind = UiDrawKind::MESH;
  Color green = Color::Green();
  // A quad from (10, 10) to (110, 60) in screen pixels; its middle, (60, 35), is the pixel read
  // below.
  image.vertices = {{{10, 10, 0}, {0, 0}, green},
                    {{10, 60, 0}, {0, 1}, green},
                    {{110, 60, 0}, {1, 1}, green},
                    {{110, 10, 0}, {1, 0}, green}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  image.indices = {0, 1, 2, 0, 2, 3};
  list.items.push_back(image);
  UiDrawItem text;
  text.kind = UiDrawKind::TEXT;
  text.color = Color::White();
  text.fontSize = 32;
  text.lines.push_back({"Hello", {150, 180, 0}, 0});
  list.items.push_back(text);
  // The list goes straight to the renderer, so this test does not depend on canvas layout.
  renderer->DrawUi({list}, camera);
  auto shot = renderer->ReadPixels(WIDTH, HEIGHT);
  shot->SavePng((std::filesystem::temp_directory_path() / "citydrive_ui.png").string());

  Color32 inImage = shot->GetPixel(60, 35);
  EXPECT_GT(inImage.g, 240);
  EXPECT_LT(inImage.r, 10);
  int white = 0;
  // The text starts at (150, 180); the search begins a little below that and ends above the
  // capitals. Counting bright pixels avoids relying on the exact shape of the letters.
  for (int y = 175; y < 210; ++y) {
    for (int x = 150; x < 240; ++x) {
      Color32 p = shot->GetPixel(x, y);
      white += p.r > 230 && p.g > 230 && p.b > 230;
    }
  }
  EXPECT_GT(white, 40) << "no text pixels";
}

TEST_F(GlRendererTest, CanvasImageAndTextComeThroughTheUiSystem) {
  // Text is measured with the atlas measurer before the canvas is laid out and drawn.
  UiSystem::Current().SetTextMeasurer(std::make_shared<AtlasTextMeasurer>());
  auto picture = std::make_shared<Texture>(2, 2, Color32{255, 255, 0, 255});
  // The sprite below finds its picture by this name, so it must be registered before the frame is
  // drawn.
  TextureLibrary::Register("test/yellow", picture);
  SceneObject& canvas = world.Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto element = [&](const char* name, Rect rect) -> SceneObject& {
    SceneObject& o = world.Create(name, &canvas.transform);
    RectLayout l;
    // With anchors and pivot all in the lower left corner, the rectangle's position and size are
    // plain pixels from that corner. The icon at (200, 20), 100 by 60, therefore has its middle at
    // (250, 50).
    l.anchorMin = l.anchorMax = l.pivot = {0, 0};
    l.sizeDelta = rect.Size();
    l.anchoredPosition = rect.Position();
    o.AddComponent<RectTransform>().SetLayout(l);
    return o;
  };
  Image& image = element("Icon", {200, 20, 100, 60}).AddComponent<Image>();
  image.sprite = Sprite::Whole("test/yellow", 2, 2);
  Text& label = element("Label", {10, 180, 200, 50}).AddComponent<Text>();
  label.text = "Score";
  label.fontSize = 30;
  label.color = Color::Black();

  // The step inside Shoot carries the canvas through the UI system to the renderer.
  auto shot = Shoot("canvas");
  Color32 inImage = shot->GetPixel(250, 50);
  EXPECT_GT(inImage.r, 240);
  EXPECT_GT(inImage.g, 240);
  EXPECT_LT(inImage.b, 20);
  int ink = 0;
  for (int y = 180; y < 230; ++y) {
    for (int x = 10; x < 210; ++x) {
      Color32 p = shot->GetPixel(x, y);
      // Counts nearly black pixels inside the label's rectangle, which is x 10 to 210 and y 180 to
      // 230.
      ink += p.r < 40 && p.g < 40 && p.b < 60;
    }
  }
  EXPECT_GT(ink, 60) << "no text pixels";
  // The library is shared by the whole program, so the name is removed to keep it from reaching
  // other tests.
  TextureLibrary::Unregister("test/yellow");
}

}  // namespace
}  // namespace engine
