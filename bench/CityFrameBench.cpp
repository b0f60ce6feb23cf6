// One headless frame of the game's own city, stepped on one core (thread CPU time): the
// player's car driving a fixed circle, N traffic-like cars (a kinematic body and four wheels on
// a navigation agent, the wheels turned and one ray cast down each frame) and N pedestrians (each
// on a navigation agent, with a ragdoll), for N = 0, 20, 40, 80. Beside it, in the same run, bare
// Bullet and a bare Detour crowd
// do the same physics and navigation work: a mirror of the same bodies, shapes and joints, the
// same pair rule, the same rays (wheels, traffic, the walker's ground probe) and agents. Prints
// the engine's and the raw libraries' cost per frame (mean and p99), their ratio, and the
// engine's cost per added agent (one car and one person) over the empty city. The city's own
// traffic is suspended, so N counts every car on the streets. The walking mesh comes from the
// game's cache beside a scratch progress store (baked by the first run only). A ratio above 1.3
// at N = 20 is reported as an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/baselines/CityFrameBaseline.h"
#include "content/ContentRegistry.h"
#include "content/parts/Layers.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityNavigation.h"
#include "content/scenes/CityPedestrians.h"
#include "content/scenes/CityScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/population/Civilian.h"
#include "game/population/TrafficController.h"
#include "kits/character/CharacterMotor.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WheelCollider.h"

namespace {

using namespace engine;

// The thread's own CPU time: the machine may be busy with other work, the frame's cost is what
// this core spent on it.
double CpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

constexpr float STEP = TimeState::FIXED_STEP_SECONDS;  // one physics step per frame
// Long enough for the city to settle after loading (the pumps' hoses come to rest).
constexpr int WARM_UP_FRAMES = 400;
constexpr int MEASURED_FRAMES = 400;
constexpr int RETARGET_FRAMES = 50;
constexpr float CAR_SPEED = 8;  // m/s of the traffic agents
constexpr float CAR_RADIUS = 1;
constexpr float RAY_HEIGHT = 1;  // the chassis ray: from 1 m above, 2 m down
constexpr float RAY_LENGTH = 2;
constexpr float GAS = 0.5f;
constexpr float STEER = 0.2f;
constexpr double GOAL_RATIO = 1.3;
constexpr int GOAL_AGENTS = 20;

const uint32_t ROAD_AREAS = NavArea::Mask(content::CityNavigation::ROAD_AREA) |
                            NavArea::Mask(content::CityNavigation::CROSSING_AREA);

// A traffic car's own frame work: the wheels turned and the chassis-height ray.
class TrafficLike final : public Component {
 public:
  CITYDRIVE_COMPONENT(TrafficLike)
  std::array<Transform*, 4> wheels{};
  int hits = 0;

 protected:
  void OnFrame() override {
    spin_ += 720 * Time::DeltaTime();
    for (Transform* w : wheels) {
      w->SetLocalRotation(Quaternion::Euler({spin_, 0, 0}));
    }
    Vector3 from = OwnerTransform().Position() + Vector3{0, RAY_HEIGHT, 0};
    hits += PhysicsWorld::Current()
                .Raycast(from, Vector3::Down(), RAY_LENGTH, LayerMask::Of(content::layers::GROUND),
                         QueryTriggers::IGNORE)
                .has_value();
  }

 private:
  float spin_ = 0;
};

struct Figures {
  double meanUs = 0;
  double p99Us = 0;
};

Figures Summarise(std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  Figures f;
  for (double u : us) {
    f.meanUs += u;
  }
  f.meanUs /= static_cast<double>(us.size());
  f.p99Us = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  return f;
}

struct CityFrame {
  explicit CityFrame(int n) : count(n) {
    content::CityScene::AddWiring(std::string(content::CityPedestrians::NAME),
                                  [n](Scene& scene, const content::CityLayout& layout) {
                                    content::CityPedestrians::Populate(scene, layout, n);
                                  });
    SceneManager::Current().LoadScene(1);
    engine.Step(2, STEP);
    if (auto* traffic = engine.FindComponent<game::TrafficController>()) {
      traffic->Suspend();
    }
    layout = content::CityLayoutAsset::Get();
    mesh = NavigationSystem::Current().SharedMesh();
    car = engine.FindComponent<kits::CarController>();
    if (!layout || !mesh || !car) {
      return;
    }
    car->aiControlled = true;
    car->maxSpeedKmh = 30;
    car->RecomputeTorqueCurve();
    car->inputs.gas = GAS;
    car->inputs.steer = STEER;
    // Room for the traffic, the pedestrians and a few more.
    raw = std::make_unique<bench::CityFrameBaseline>(mesh, 2 * count + 8);
    walkers = engine.FindComponents<kits::CharacterMotor>();
    AddTraffic();
  }

  Vector3 Goal(int agent, int round) const {
    const auto& points = layout->trafficPoints;
    const auto& p =
        points[(static_cast<size_t>(agent) * 37 + static_cast<size_t>(round) * 101 + 500) %
               points.size()]
            .position;
    return {p.x, p.y, p.z};
  }

  void AddTraffic() {
    const auto& points = layout->trafficPoints;
    Scene& scene = *engine.ActiveScene();
    SceneObject& group = scene.CreateObject("BenchTraffic");
    for (size_t next = 0; static_cast<int>(agents.size()) < count && next < points.size() * 37;
         next += 37) {
      const auto& p = points[next % points.size()].position;
      Vector3 start{p.x, p.y, p.z};
      int r = raw->Crowd().Add(start, CAR_RADIUS, CAR_SPEED, ROAD_AREAS);
      if (r < 0) {
        continue;
      }
      int index = static_cast<int>(agents.size());
      SceneObject& o = scene.CreateObject("TrafficCar", &group.transform);
      o.SetLayer(content::layers::TRAFFIC_CAR);
      o.transform.SetPosition(start);
      o.AddComponent<RigidBody>().SetIsKinematic(true);
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize({1.8f, 1.3f, 4.2f});
      box.SetCenter({0, 0.85f, 0});
      auto& traffic = o.AddComponent<TrafficLike>();
      const std::array<Vector3, 4> mounts = {
          {{-0.8f, 0.35f, 1.3f}, {0.8f, 0.35f, 1.3f}, {-0.8f, 0.35f, -1.3f}, {0.8f, 0.35f, -1.3f}}};
      for (size_t w = 0; w < mounts.size(); ++w) {
        SceneObject& wheel = scene.CreateObject("Wheel", &o.transform);
        wheel.transform.SetLocalPosition(mounts[w]);
        traffic.wheels[w] = &wheel.transform;
      }
      auto& agent = o.AddComponent<NavMeshAgent>();
      agent.SetAreaMask(ROAD_AREAS);
      agent.SetRadius(CAR_RADIUS);
      agent.SetHeight(2);
      agent.SetSpeed(CAR_SPEED);
      agent.SetAcceleration(8);
      agent.SetDestination(Goal(index, 0));
      raw->Crowd().SetTarget(r, Goal(index, 0));
      agents.push_back(&agent);
      rawAgents.push_back(r);
      trafficBodies.push_back(o.GetComponent<RigidBody>());
    }
    rounds.assign(agents.size(), 0);
  }

  // After the warm-up, so the mirror holds every body the frames make.
  void MirrorPhysics() {
    std::vector<bench::CityWheel> wheels;
    for (kits::WheelCollider* w : car->Wheels()) {
      if (!w) {
        continue;
      }
      Vector3 mount = car->OwnerTransform().InverseTransformPoint(w->OwnerTransform().Position());
      wheels.push_back({mount, w->radius, w->suspensionDistance, w->suspensionSpring.spring,
                        w->suspensionSpring.damper, w->groundLayers.bits});
    }
    const RigidBody* body = car->Rigid();
    std::vector<const RigidBody*> casters(trafficBodies.begin(), trafficBodies.end());
    raw->Mirror(*body, wheels, car->engineTorque * GAS / 0.34f / 2, 30 / 3.6f, casters, RAY_HEIGHT,
                RAY_LENGTH, LayerMask::Of(content::layers::GROUND).bits);
  }

  // Every pedestrian's agent joins the raw crowd where it stands, bound for the same point.
  void MirrorPedestrians() {
    for (game::Civilian* c : engine.FindComponents<game::Civilian>()) {
      auto* agent = c->Owner().GetComponent<NavMeshAgent>();
      if (agent == nullptr || !agent->IsActiveAndEnabled() || !agent->IsOnNavMesh()) {
        continue;
      }
      int r = raw->Crowd().Add(agent->NextPosition(), agent->Radius(), agent->Speed(),
                               agent->AreaMask(), agent->SeparationWeight());
      if (r >= 0) {
        raw->Crowd().SetTarget(r, agent->Destination());
        pedestrians.push_back({agent, r, agent->Destination()});
      }
    }
  }

  // A pedestrian that chose a new walking point sends its mirror there too.
  void FollowPedestrians() {
    for (MirroredAgent& p : pedestrians) {
      Vector3 target = p.agent->Destination();
      if (Vector3::Distance(target, p.target) > 0.01f) {
        p.target = target;
        raw->Crowd().SetTarget(p.raw, target);
      }
    }
  }

  // The ground probe of every walker on its feet, as the motors cast it each step.
  std::vector<bench::CityFrameBaseline::DownRay> WalkerRays() const {
    std::vector<bench::CityFrameBaseline::DownRay> rays;
    for (kits::CharacterMotor* motor : walkers) {
      if (!motor->IsActiveAndEnabled() || !motor->Body() || motor->Body()->IsKinematic()) {
        continue;
      }
      for (const Vector3& origin : motor->GroundProbeOrigins(motor->OwnerTransform().Position())) {
        rays.push_back({origin, motor->GroundProbeReach(), motor->groundLayers.bits});
      }
    }
    return rays;
  }

  void Retarget(int frame) {
    if (frame % RETARGET_FRAMES != 0) {
      return;
    }
    for (size_t i = 0; i < agents.size(); ++i) {
      if (agents[i]->RemainingDistance() < 3.0f) {
        int round = ++rounds[i];
        agents[i]->SetDestination(Goal(static_cast<int>(i), round));
        raw->Crowd().SetTarget(rawAgents[i], Goal(static_cast<int>(i), round));
      }
    }
  }

  static bool Register() {
    Log::SetConsoleEnabled(false);
    content::RegisterAll();
    // A fresh progress store each run; the navigation cache beside it stays from run to run.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "citydrive-cityframe-bench";
    const std::filesystem::path store = folder / "progress.db";
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(store.string() + suffix, ignored);
    }
    Prefs::SetCurrent(SqlitePreferenceStore::Open(store));
    return true;
  }

  int count;
  bool registered = Register();
  Engine engine;
  const content::CityLayout* layout = nullptr;
  std::shared_ptr<NavMesh> mesh;
  kits::CarController* car = nullptr;
  std::unique_ptr<bench::CityFrameBaseline> raw;
  std::vector<NavMeshAgent*> agents;
  std::vector<int> rawAgents;
  std::vector<int> rounds;
  std::vector<RigidBody*> trafficBodies;
  std::vector<kits::CharacterMotor*> walkers;
  struct MirroredAgent {
    NavMeshAgent* agent;
    int raw;
    Vector3 target;
  };
  std::vector<MirroredAgent> pedestrians;
};

double emptyCityUs = 0;

void BM_CityFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CityFrame city(n);
  if (!city.raw) {
    state.SkipWithError("no city layout, navigation mesh or player car");
    return;
  }
  for (int f = 0; f < WARM_UP_FRAMES; ++f) {
    city.engine.Step(1, STEP);
  }
  city.MirrorPhysics();
  city.MirrorPedestrians();
  std::vector<double> engineUs, rawUs;
  int frame = 0;
  for (auto _ : state) {
    // Both sides step in one loop, alternating, so machine load hits them alike.
    double t0 = CpuMicros();
    city.engine.Step(1, STEP);
    double t1 = CpuMicros();
    city.raw->ReadPoses();
    city.raw->SetDownRays(city.WalkerRays());
    double t2 = CpuMicros();
    city.raw->Step(STEP);
    double t3 = CpuMicros();
    engineUs.push_back(t1 - t0);
    rawUs.push_back(t3 - t2);
    state.SetIterationTime((t1 - t0) * 1e-6);
    city.Retarget(++frame);
    city.FollowPedestrians();
  }
  Figures e = Summarise(engineUs);
  Figures r = Summarise(rawUs);
  if (n == 0) {
    emptyCityUs = e.meanUs;
  }
  state.counters["engine_us"] = e.meanUs;
  state.counters["engine_p99"] = e.p99Us;
  state.counters["raw_us"] = r.meanUs;
  state.counters["raw_p99"] = r.p99Us;
  state.counters["ratio"] = r.meanUs > 0 ? e.meanUs / r.meanUs : 0;
  state.counters["us_per_agent"] = n > 0 ? (e.meanUs - emptyCityUs) / n : 0;
  state.counters["cars"] = static_cast<double>(city.agents.size());
  state.counters["bodies"] = city.raw->BodyCount();
  state.counters["joints"] = city.raw->JointCount();
  state.counters["contacts"] = city.raw->ContactCount();
  const double ratio = r.meanUs > 0 ? e.meanUs / r.meanUs : 0;
  if (n == GOAL_AGENTS && ratio > GOAL_RATIO) {
    state.SkipWithError(("the city frame costs " + std::to_string(ratio) + " times the raw " +
                         "libraries at N = 20 (goal: at most 1.3): engine " +
                         std::to_string(e.meanUs) + " us, raw " + std::to_string(r.meanUs) + " us")
                            .c_str());
  }
}
BENCHMARK(BM_CityFrame)
    ->Arg(0)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES);

}  // namespace
