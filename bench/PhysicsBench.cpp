// Cost of one physics step through the engine layer (components, pose sync, contact reports)
// beside raw Bullet stepping the same shapes, in the same run: 20, 50 and 100 moving boxes and
// 20 trigger volumes. The engine side is the physics world's step as the frame calls it (the
// rest of the frame is the core's and measured by its own benchmarks). Goal: engine <= 1.3x
// raw ("vs_raw").
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/baselines/PhysicsBaseline.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using bench::PhysicsBaseline;

const int TRIGGERS = 20;
const int STEPS_PER_ROUND = 50;

// Counts trigger reports, so the engine side does what a game does with them.
class Counter final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Counter)
  int reports = 0;

 protected:
  void OnTriggerEnter(engine::Collider&) override { ++reports; }
  void OnTriggerStay(engine::Collider&) override { ++reports; }
  void OnTriggerExit(engine::Collider&) override { ++reports; }
};

struct EngineScene {
  explicit EngineScene(int bodies) : scene(engine.CreateScene("Bench", 1)) {
    engine::Log::SetConsoleEnabled(false);
    engine.MakeLive(scene);
    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.transform.SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize(
        {2 * PhysicsBaseline::GROUND_HALF, 1, 2 * PhysicsBaseline::GROUND_HALF});
    for (int i = 0; i < bodies; ++i) {
      engine::SceneObject& o = scene.CreateObject("Box");
      o.transform.SetPosition(PhysicsBaseline::BodyStart(i));
      o.AddComponent<engine::BoxCollider>();
      rigidBodies.push_back(&o.AddComponent<engine::RigidBody>());
    }
    for (int i = 0; i < TRIGGERS; ++i) {
      engine::SceneObject& o = scene.CreateObject("Trigger");
      o.transform.SetPosition(PhysicsBaseline::TriggerPosition(i));
      auto& box = o.AddComponent<engine::BoxCollider>();
      box.SetSize(PhysicsBaseline::TriggerSize());
      box.SetIsTrigger(true);
      counters.push_back(&o.AddComponent<Counter>());
    }
  }
  void Kick(int round) {
    for (size_t i = 0; i < rigidBodies.size(); ++i) {
      rigidBodies[i]->SetVelocity(PhysicsBaseline::KickVelocity(static_cast<int>(i), round));
    }
  }
  void Step() { world.OnPhysicsStep(engine::TimeState::FIXED_STEP_SECONDS); }

  engine::Engine engine;
  engine::Scene& scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
  std::vector<engine::RigidBody*> rigidBodies;
  std::vector<Counter*> counters;
};

// Both sides step in one loop, alternating, so machine load hits them alike; the benchmark's
// own time is the engine side's.
void BM_PhysicsStep(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  EngineScene scene(bodies);
  PhysicsBaseline raw(bodies, TRIGGERS);
  using Clock = std::chrono::steady_clock;
  Clock::duration engineTime{}, rawTime{};
  int step = 0;
  for (auto _ : state) {
    if (step % STEPS_PER_ROUND == 0) {
      scene.Kick(step / STEPS_PER_ROUND);
      raw.Kick(step / STEPS_PER_ROUND);
    }
    auto t0 = Clock::now();
    scene.Step();
    auto t1 = Clock::now();
    raw.Step(engine::TimeState::FIXED_STEP_SECONDS);
    auto t2 = Clock::now();
    engineTime += t1 - t0;
    rawTime += t2 - t1;
    ++step;
  }
  double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / step;
  double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / step;
  state.counters["engine_us"] = engineUs;
  state.counters["raw_us"] = rawUs;
  state.counters["vs_raw"] = rawUs > 0 ? engineUs / rawUs : 0;
}
BENCHMARK(BM_PhysicsStep)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
