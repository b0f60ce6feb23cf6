// Frames per second drawn off-screen at 1280x720. RenderCityView: the city from the street
// before the gas station (pumps, canopy, a street with parked cars and people), drawn at each
// quality level and, as the baseline in the same run, with every effect the lit city added
// (shadows, tone mapping, sky ambient, textures) turned off ("Plain"); the `vsPlain` counter is
// the level's frame rate over the baseline's, in CPU time. Low failing to keep up with the
// baseline, or High falling under half its rate, is reported as an error.
// RenderTestScene: a lit box under a fogged sky, a UI image and a text, with N extra buildings to
// show how draw calls scale. Needs an OpenGL 3.3 context (Mesa's llvmpipe will do, under Xvfb or
// the offscreen driver).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "content/ContentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/gl/AtlasTextMeasurer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/city/CityPlace.h"

namespace engine {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// Both anchors and the pivot sit at one point, so the size and position of the rect can be copied
// into the layout as they are.
SceneObject& UiElement(Engine& engine, SceneObject& canvas, const char* name, Rect rect) {
  SceneObject& o = engine.CreateObject(name, &canvas.transform);
  RectLayout layout;
  layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
  layout.sizeDelta = rect.Size();
  layout.anchoredPosition = rect.Position();
  o.AddComponent<RectTransform>().SetLayout(layout);
  return o;
}

// Needs a live, active scene, since objects are created through the engine without naming one. The
// number of buildings may be 0, which leaves the base scene.
void BuildScene(Engine& engine, int buildings) {
  SceneObject& camera = engine.CreateObject("Camera");
  camera.transform.SetPosition({0, 3, -8});
  camera.transform.SetEulerAngles({10, 0, 0});
  camera.AddComponent<Camera>();
  engine.CreateObject("Sun").AddComponent<Light>().OwnerTransform().SetEulerAngles({50, 30, 0});
  RenderSettings& settings = RenderSettings::Current();
  settings.skybox = Material::Create("Sky/Procedural");
  settings.fog = true;
  settings.fogDensity = 0.01f;
  MeshRenderer::Attach(engine.CreateObject("Box"), MeshFactory::Box({2, 2, 2}),
                       Material::Colored(Color::Red()));
  // One material and one shared mesh serve all the buildings, so a larger count adds objects to
  // draw but no new assets.
  auto shared = Material::Colored(Color::Gray());
  for (int i = 0; i < buildings; ++i) {
    SceneObject& b = engine.CreateObject("Building");
    // Rows of 20, 12 apart and centred on x = 0: building 0 stands at x -114, z 20, building 19 at
    // x 114, and building 20 starts the next row at x -114, z 32.
    b.transform.SetPosition(
        {static_cast<float>((i % 20) * 12 - 114), 5, static_cast<float>(20 + (i / 20) * 12)});
    // The height scale repeats every seven buildings, from 10 up to 28.
    b.transform.SetLocalScale({8, 10 + static_cast<float>(i % 7) * 3, 8});
    MeshRenderer::Attach(b, MeshFactory::Shared(PrimitiveShape::BOX), shared);
  }
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // The sprite below finds the texture by this name, and its 8 by 8 size repeats the texture's.
  TextureLibrary::Register("bench/icon",
                           std::make_shared<Texture>(8, 8, Color32{255, 200, 0, 255}));
  UiElement(engine, canvas, "Icon", {20, 20, 128, 128}).AddComponent<Image>().sprite =
      Sprite::Whole("bench/icon", 8, 8);
  Text& text = UiElement(engine, canvas, "Label", {20, 600, 600, 80}).AddComponent<Text>();
  text.text = "CityDrive 1234567890";
  text.fontSize = 40;
}

void RenderTestScene(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  auto surface = GlSurface::Create({"bench", WIDTH, HEIGHT, false, false, false, false});
  if (!surface) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  {
    Engine engine;
    Scene& scene = engine.CreateScene("Bench", 1);
    engine.MakeLive(scene);
    engine.SetActiveScene(&scene);
    InputSystem::Current().SetScreenSize(WIDTH, HEIGHT);
    UiSystem::Current().SetTextMeasurer(std::make_shared<AtlasTextMeasurer>());
    GlRenderer renderer;
    RenderSystem::Current().SetBackend(&renderer);
    BuildScene(engine, static_cast<int>(state.range(0)));
    engine.Step(2);  // uploads and font atlas outside the timing
    renderer.Finish();
    for (auto _ : state) {
      engine.Frame(1.0f / 60.0f);
      renderer.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer.DrawCallCount();
    RenderSystem::Current().SetBackend(nullptr);
  }
  Log::SetConsoleEnabled(true);
}
constexpr int PLAIN = -1;

QualityLevel LevelFor(int index) {
  return index == PLAIN ? QualityLevel::Plain()
                        : QualitySettings::Levels()[static_cast<size_t>(index)];
}

// How much slower than the baseline Low may be (the machine is shared), and the share of the
// baseline's rate High must keep.
constexpr double LOW_TOLERANCE = 0.15;
constexpr double HIGH_SHARE = 0.5;

// Seconds of CPU the whole process spent (the software rasteriser's threads too): other work on
// a loaded machine does not count against a level, as wall-clock time would.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The goal a level's rate over the baseline's must meet; empty when it is met.
std::string MissedGoal(int index, double vsPlain) {
  if (index == QualitySettings::Find("Low") && vsPlain < 1 - LOW_TOLERANCE) {
    return "Low is slower than the baseline";
  }
  if (index == QualitySettings::Find("High") && vsPlain < HIGH_SHARE) {
    return "High is under half the baseline's speed";
  }
  return {};
}

// The baseline's frame rate, measured once per run before the levels.
double& PlainFps() {
  static double fps = 0;
  return fps;
}

void RenderCityView(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  int index = static_cast<int>(state.range(0));
  SurfaceOptions options{"bench", WIDTH, HEIGHT, false, false, false, false};
  options.samples = LevelFor(index).antialiasing;
  auto surface = GlSurface::Create(options);
  if (!surface) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  {
    Engine engine;
    InputSystem::Current().SetScreenSize(WIDTH, HEIGHT);
    UiSystem::Current().SetTextMeasurer(std::make_shared<AtlasTextMeasurer>());
    GlRenderer renderer;
    RenderSystem::Current().SetBackend(&renderer);
    content::RegisterAll();
    SceneManager::Current().LoadScene(SceneManager::BuildIndexOf("City"));
    engine.Step(30);  // the city's people and cars come out
    game::CityPlace* place = game::CityPlace::Find("gas_station");
    if (!place) {
      state.SkipWithError("the city has no gas station");
      return;
    }
    Transform& spot = place->OwnerTransform();
    SceneObject& eye = engine.CreateObject("BenchEye");
    eye.transform.SetPosition(spot.Position() - spot.Forward() * 24 + Vector3{0, 4, 0});
    eye.transform.LookAt(spot.Position() + Vector3{0, 1, 0});
    auto& camera = eye.AddComponent<Camera>();
    camera.depth = 1000;
    camera.farClipPlane = 1200;
    renderer.ForceLevel(LevelFor(index));
    RenderSystem& frame = RenderSystem::Current();
    frame.UpdateVisibility();
    renderer.Render(frame);  // uploads outside the timing
    renderer.Finish();
    double start = ProcessSeconds();
    for (auto _ : state) {
      renderer.Render(frame);
      renderer.Finish();
    }
    double spent = ProcessSeconds() - start;
    // Frames per second of CPU time.
    double fps = static_cast<double>(state.iterations()) / std::max(1e-9, spent);
    std::string missed;
    if (index == PLAIN) {
      PlainFps() = fps;
    } else if (PlainFps() > 0) {
      state.counters["vsPlain"] = fps / PlainFps();
      missed = MissedGoal(index, fps / PlainFps());
    }
    state.counters["fps"] = fps;
    state.counters["drawCalls"] = renderer.DrawCallCount();
    state.counters["shadowCasters"] = renderer.ShadowCasterCount();
    state.SetLabel(LevelFor(index).name);
    RenderSystem::Current().SetBackend(nullptr);
    if (!missed.empty()) {
      state.SkipWithError(missed.c_str());
    }
  }
  Log::SetConsoleEnabled(true);
}
BENCHMARK(RenderCityView)
    ->DenseRange(PLAIN, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK(RenderTestScene)
    ->Arg(0)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace engine
