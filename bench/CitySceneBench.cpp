// Building the city scene headless from its layout (what a load of the city costs before the
// first frame). A frame of the city is CityFrameBench's.
#include <benchmark/benchmark.h>

#include "content/ContentRegistry.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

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

}  // namespace
