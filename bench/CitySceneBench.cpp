// Building the city scene headless from its layout (what a load of the city costs before the
// first frame), and one headless frame of the built city.
#include <benchmark/benchmark.h>

#include "content/ContentRegistry.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

void BM_BuildCityScene(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  content::RegisterAll();
  engine::Engine engine;
  const content::CityLayout* layout = content::CityLayoutAsset::Get();
  if (!layout) {
    state.SkipWithError("no city layout");
    return;
  }
  for (auto _ : state) {
    engine::Scene& scene = engine.CreateScene("City", 1);
    content::CityScene::Build(scene, *layout);
    engine.MakeLive(scene);
    benchmark::DoNotOptimize(scene.ObjectCount());
    state.PauseTiming();
    engine.CloseScene(scene);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildCityScene)->Unit(benchmark::kMillisecond);

void BM_CityFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  content::RegisterAll();
  engine::Engine engine;
  engine::SceneManager::Current().LoadScene(1);
  engine.Step(2);
  for (auto _ : state) {
    engine.Step(1);
  }
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond);

}  // namespace
