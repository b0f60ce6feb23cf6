// Navigation on the game's own city scene: the bake of what the scene marks for it, the cached
// load, path queries (p50/p99), and crowd steps of 25/100/300 agents through the engine layer
// beside a bare Detour crowd with the same agents in the same run (counters raw_us and ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "bench/baselines/NavCrowdBaseline.h"
#include "content/ContentRegistry.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityNavigation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSourceCollector.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;
using bench::NavCrowdBaseline;
using Clock = std::chrono::steady_clock;

// What the benchmarks need of the city once its scene is gone. A null mesh means the city could
// not be loaded, and each benchmark tests for that before using the rest.
struct City {
  NavMeshBuildInput input;
  std::shared_ptr<NavMesh> mesh;
  std::vector<Vector3> walkPoints;
  std::vector<Vector3> trafficPoints;
};

// The city scene loaded once as the game loads it: its marked objects collected, and the mesh
// the scene's navigation made of them.
const City& TheCity() {
  // Runs on the first call only, and every benchmark then shares the result. The engine is local
  // to the lambda and ends with it, so whatever is kept must be collected before the return; the
  // shared pointer keeps the mesh alive afterwards.
  static City city = [] {
    City c;
    Log::SetConsoleEnabled(false);
    content::RegisterAll();
    Engine engine;
    SceneManager::Current().LoadScene(1);
    // Two frames are stepped before the navigation component is looked up and asked whether it has
    // loaded.
    engine.Step(2, 1.0f / 60.0f);
    const content::CityLayout* layout = content::CityLayoutAsset::Get();
    auto* navigation = engine.FindComponent<content::CityNavigation>();
    if (!layout || !navigation || !navigation->Loaded()) {
      // Leaves the mesh null. The failure is kept as well, since the static is not initialised a
      // second time.
      return c;
    }
    c.input = NavMeshSourceCollector::Collect(navigation->Owner().GetScene());
    c.mesh = NavigationSystem::Current().SharedMesh();
    for (const auto& p : layout->walkPoints) {
      c.walkPoints.push_back({p.position.x, p.position.y, p.position.z});
    }
    for (const auto& p : layout->trafficPoints) {
      c.trafficPoints.push_back({p.position.x, p.position.y, p.position.z});
    }
    return c;
  }();
  return city;
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_CityBake(benchmark::State& state) {
  const City& city = TheCity();
  if (!city.mesh) {
    state.SkipWithError("no city scene or walking mesh");
    return;
  }
  for (auto _ : state) {
    auto mesh = NavMeshBaker::Bake(city.input);
    benchmark::DoNotOptimize(mesh);
  }
  // These counts describe the shared input and the mesh the scene loaded, not the meshes baked in
  // the loop, which are dropped after each iteration.
  state.counters["triangles"] = city.input.TriangleCount();
  state.counters["tiles"] = city.mesh->TileCount();
  state.counters["polygons"] = city.mesh->PolygonCount();
}
BENCHMARK(BM_CityBake)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CityCachedLoad(benchmark::State& state) {
  const City& city = TheCity();
  if (!city.mesh) {
    state.SkipWithError("no city scene or walking mesh");
    return;
  }
  auto file = std::filesystem::temp_directory_path() / "citydrive-bench-city.navmesh";
  // Written before the loop, so even the first timed load has a file to read.
  NavMeshCache::Write(file, *city.mesh);
  for (auto _ : state) {
    // What loading the city does: hash the input, read and check the cache, add the tiles.
    auto mesh = NavMeshCache::LoadOrBake(city.input, file);
    benchmark::DoNotOptimize(mesh);
  }
  // The size must be taken before the file is removed, as file_size throws when there is no file.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_CityCachedLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CityPathQuery(benchmark::State& state) {
  const City& city = TheCity();
  if (!city.mesh || city.walkPoints.empty() || city.trafficPoints.empty()) {
    state.SkipWithError("no city scene or walking mesh");
    return;
  }
  // The fixed seed draws the same pairs of points in each run, so runs can be compared as long as
  // the layout keeps its points. Start and end are drawn in separate statements to fix their
  // order.
  std::mt19937 random(7);
  const uint32_t walker = NavArea::Mask(content::CityNavigation::PAVEMENT_AREA) |
                          NavArea::Mask(content::CityNavigation::CROSSING_AREA);
  const uint32_t driver = NavArea::Mask(content::CityNavigation::ROAD_AREA) |
                          NavArea::Mask(content::CityNavigation::CROSSING_AREA);
  std::vector<double> times;
  int found = 0;
  for (auto _ : state) {
    // The percentiles describe the last iteration only, while found keeps adding up. With the
    // single iteration registered below, both cover the same 1000 queries.
    times.clear();
    for (int i = 0; i < 1000; ++i) {
      // Odd queries go between walking points with the walker's areas, even ones between traffic
      // points with the driver's, 500 of each. This choice and the mask passed to CalculatePath
      // must use the same test.
      const auto& points = i % 2 ? city.walkPoints : city.trafficPoints;
      Vector3 from = points[random() % points.size()];
      Vector3 to = points[random() % points.size()];
      NavMeshPath path;
      auto start = Clock::now();
      found += city.mesh->CalculatePath(from, to, i % 2 ? walker : driver, path);
      times.push_back(Seconds(Clock::now() - start) * 1000.0);
    }
  }
  std::sort(times.begin(), times.end());
  // With 1000 sorted times this reads index 500, and the 99th percentile below reads 1000 * 99 /
  // 100 = 990.
  state.counters["p50_ms"] = times[times.size() / 2];
  state.counters["p99_ms"] = times[times.size() * 99 / 100];
  state.counters["max_ms"] = times.back();
  state.counters["found"] = found;
}
BENCHMARK(BM_CityPathQuery)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CityCrowd(benchmark::State& state) {
  // Fetched before this benchmark creates its own engine, so the engine that loads the city on the
  // first call is gone by then.
  const City& city = TheCity();
  if (!city.mesh || city.trafficPoints.size() < 2) {
    state.SkipWithError("no city scene or walking mesh");
    return;
  }
  int count = static_cast<int>(state.range(0));
  constexpr float STEP = 1.0f / 60.0f;
  Log::SetConsoleEnabled(false);
  Engine engine;
  Scene& scene = engine.CreateScene("CrowdBench", 1);
  engine.MakeLive(scene);
  NavigationSystem& nav = NavigationSystem::Current();
  nav.SetNavMesh(city.mesh);
  NavCrowdBaseline raw(city.mesh, count + 8);

  const auto& points = city.trafficPoints;
  // Gives both crowds the same goal for an agent and round without random numbers. Agent 3 in
  // round 2 gets index 111 + 202 + 500 = 813, wrapped to the number of points, which must not be
  // zero.
  auto goalOf = [&](int agent, int round) {
    return points[(static_cast<size_t>(agent) * 37 + static_cast<size_t>(round) * 101 + 500) %
                  points.size()];
  };
  std::vector<NavMeshAgent*> agents;
  std::vector<int> rawAgents;
  std::vector<int> rounds(static_cast<size_t>(count), 0);
  // Starts spread over the lanes; points where either side finds no mesh are passed over.
  size_t next = 0;
  // Steps 37 points at a time, so with 100 points the starts are 0, 37, 74, 11 and so on. The
  // bound allows as many tries as there are points, so the loop ends even if fewer agents than
  // asked for find a place.
  for (int i = 0; i < count && next < points.size() * 37; ++i, next += 37) {
    Vector3 start = points[next % points.size()];
    int r = raw.Add(start, 0.5f, 5.0f);
    // The raw crowd is asked first, so a refused point leaves no engine agent without a partner.
    // Taking back i cancels the loop's increment and keeps i equal to the index in both vectors,
    // while next still moves on.
    if (r < 0) {
      --i;
      continue;
    }
    SceneObject& object = scene.CreateObject("Agent");
    object.transform.SetPosition(start);
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    // The same speed as given to the raw agent above; the two must change together or the crowds
    // no longer do like work.
    agent.SetSpeed(5);
    agent.SetDestination(goalOf(i, 0));
    agents.push_back(&agent);
    raw.SetTarget(r, goalOf(i, 0));
    rawAgents.push_back(r);
  }
  // From here on count is the number of agents really placed, because the loops below index the
  // vectors with it and the walking shares divide by it.
  count = static_cast<int>(agents.size());
  double engineSeconds = 0;
  double rawSeconds = 0;
  int steps = 0;
  double engineMoving = 0;
  double rawMoving = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    nav.Step(STEP);
    auto t1 = Clock::now();
    raw.Step(STEP);
    auto t2 = Clock::now();
    engineSeconds += Seconds(t1 - t0);
    rawSeconds += Seconds(t2 - t1);
    // The reported time is the engine's step alone. The raw step appears only in the counters, and
    // the sampling and new goals below are in neither.
    state.SetIterationTime(Seconds(t1 - t0));
    // Arrived agents get their next goal, on both sides alike.
    if (++steps % 60 == 0) {
      // Sampled before new goals are handed out. Each comparison adds 1 for an agent faster than
      // 0.5 and 0 otherwise.
      for (int i = 0; i < count; ++i) {
        engineMoving += agents[static_cast<size_t>(i)]->Velocity().Length() > 0.5f;
        rawMoving += raw.Velocity(rawAgents[static_cast<size_t>(i)]).Length() > 0.5f;
      }
      for (int i = 0; i < count; ++i) {
        // The engine's agent decides for both sides: its raw partner gets the new goal at the same
        // step, wherever it stands, so the pair keeps sharing one goal.
        if (agents[static_cast<size_t>(i)]->RemainingDistance() < 2.0f) {
          int round = ++rounds[static_cast<size_t>(i)];
          agents[static_cast<size_t>(i)]->SetDestination(goalOf(i, round));
          raw.SetTarget(rawAgents[static_cast<size_t>(i)], goalOf(i, round));
        }
      }
    }
  }
  state.counters["engine_us"] = engineSeconds / steps * 1e6;
  state.counters["raw_us"] = rawSeconds / steps * 1e6;
  state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
  state.counters["agents"] = nav.AgentCount();
  // Share of agents walking, sampled every second: the two crowds should be doing alike work.
  state.counters["engine_walking"] = engineMoving / (count * (steps / 60));
  state.counters["raw_walking"] = rawMoving / (count * (steps / 60));
}
// The fixed 600 iterations give 600 / 60 = 10 samples, so 100 placed agents make the walking
// shares divide by 1000. Fewer than 60 iterations would take no sample and leave that divisor
// zero.
BENCHMARK(BM_CityCrowd)
    ->Arg(25)
    ->Arg(100)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace
