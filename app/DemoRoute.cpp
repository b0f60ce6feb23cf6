#include "app/DemoRoute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "content/parts/Layers.h"
#include "content/scenes/CityNavigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/vehicle/CarController.h"

namespace app {
namespace {

using engine::Vector3;

constexpr float CRUISE_KMH = 40;
constexpr float CORNER_KMH = 15;
constexpr float CORNER_LOOK_METRES = 20;  // a turn within this far slows the car
constexpr float CORNER_DEGREES = 35;
constexpr float LOOK_AHEAD_METRES = 5;
constexpr float STEER_DEAD_DEGREES = 4;
constexpr float STOP_METRES = 5;
constexpr float STOPPED_KMH = 0.5f;
constexpr size_t SEGMENTS_SEARCHED = 6;
constexpr int YIELD_FRAMES = 240;  // how long the car waits for someone in its way

// Cost per metre of each area while the route is planned: a pavement is crossed only where
// nothing else joins two places.
struct AreaCost {
  int area;
  float cost;
};
constexpr std::array<AreaCost, 4> ROUTE_COSTS = {{{content::CityNavigation::ROAD_AREA, 1},
                                                  {content::CityNavigation::CROSSING_AREA, 1},
                                                  {engine::NavArea::WALKABLE, 4},
                                                  {content::CityNavigation::PAVEMENT_AREA, 500}}};
// Where a car's body may be: the route keeps CLEAR_METRES from the edges of these.
constexpr uint32_t DRIVING_AREAS = engine::NavArea::Mask(content::CityNavigation::ROAD_AREA) |
                                   engine::NavArea::Mask(content::CityNavigation::CROSSING_AREA) |
                                   engine::NavArea::Mask(engine::NavArea::WALKABLE);
constexpr float STEP_METRES = 2;
constexpr float CLEAR_METRES = 2.5f;
constexpr float PUSH_METRES = 0.5f;
constexpr int PUSH_PASSES = 5;
constexpr float ON_MESH_METRES = 0.3f;
// The box before the car in which a person makes it wait: centre ahead, half extents.
constexpr float YIELD_AHEAD_METRES = 4;
constexpr Vector3 YIELD_HALF_EXTENTS{1.3f, 1, 2};

bool SomeoneAhead(const engine::Transform& car) {
  Vector3 centre = car.Position() + car.Forward() * YIELD_AHEAD_METRES + Vector3{0, 1, 0};
  return !engine::PhysicsWorld::Current()
              .OverlapBox(centre, YIELD_HALF_EXTENTS, car.Rotation(),
                          engine::LayerMask::Of(content::layers::PEDESTRIAN),
                          engine::QueryTriggers::IGNORE)
              .empty();
}

float Yaw(Vector3 v) {
  return std::atan2(v.x, v.z) * 180.0f / 3.14159265f;
}

// Degrees to turn right (negative: left) from `from` to `to`, in (-180, 180].
float Turn(float from, float to) {
  return std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
}

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

Vector3 NearestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float t =
      ab.SqrLength() > 0 ? std::clamp(Vector3::Dot(p - a, ab) / ab.SqrLength(), 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

bool OnDrivingArea(const engine::NavMesh& mesh, Vector3 point) {
  auto hit = mesh.SamplePosition(point, 2 * ON_MESH_METRES, DRIVING_AREAS);
  return hit && Vector3::Distance(Flat(hit->position), Flat(point)) < ON_MESH_METRES;
}

// The route in steps of a few metres, each point moved away from an edge of the driving areas
// (a kerb, a lot's end) that lies within CLEAR_METRES to one side of it: the planned line runs
// along the edges it turns round, and a car's body there would catch the kerb.
std::vector<Vector3> KeepOffEdges(const engine::NavMesh& mesh,
                                  const std::vector<Vector3>& corners) {
  std::vector<Vector3> points{corners.front()};
  for (size_t i = 1; i < corners.size(); ++i) {
    Vector3 from = corners[i - 1];
    Vector3 along = corners[i] - from;
    const int steps = std::max(1, static_cast<int>(along.Length() / STEP_METRES));
    Vector3 right = Flat(Vector3{along.z, 0, -along.x}).Normalized();
    for (int k = 1; k <= steps; ++k) {
      Vector3 p = from + along * (static_cast<float>(k) / static_cast<float>(steps));
      const bool last = i + 1 == corners.size() && k == steps;
      for (int pass = 0; pass < PUSH_PASSES && !last; ++pass) {
        const bool left = OnDrivingArea(mesh, p - right * CLEAR_METRES);
        const bool rightFree = OnDrivingArea(mesh, p + right * CLEAR_METRES);
        Vector3 pushed = p + right * (left == rightFree ? 0.0f : left ? -PUSH_METRES : PUSH_METRES);
        if (left == rightFree || !OnDrivingArea(mesh, pushed)) {
          break;
        }
        p = pushed;
      }
      points.push_back(p);
    }
  }
  return points;
}

}  // namespace

std::optional<DemoRoute> DemoRoute::Plan(Vector3 from, Vector3 to) {
  engine::NavMesh* mesh = engine::NavigationSystem::Current().Mesh();
  if (!mesh) {
    return std::nullopt;
  }
  // Costs are the mesh's own: set for this one query and put back at once.
  std::array<float, ROUTE_COSTS.size()> saved{};
  uint32_t mask = 0;
  for (size_t i = 0; i < ROUTE_COSTS.size(); ++i) {
    saved[i] = mesh->AreaCost(ROUTE_COSTS[i].area);
    mesh->SetAreaCost(ROUTE_COSTS[i].area, ROUTE_COSTS[i].cost);
    mask |= engine::NavArea::Mask(ROUTE_COSTS[i].area);
  }
  engine::NavMeshPath path;
  bool found = mesh->CalculatePath(from, to, mask, path);
  for (size_t i = 0; i < ROUTE_COSTS.size(); ++i) {
    mesh->SetAreaCost(ROUTE_COSTS[i].area, saved[i]);
  }
  if (!found || path.status != engine::NavPathStatus::COMPLETE || path.corners.size() < 2) {
    return std::nullopt;
  }
  return DemoRoute(KeepOffEdges(*mesh, path.corners));
}

float DemoRoute::Length() const {
  float length = 0;
  for (size_t i = 1; i < points_.size(); ++i) {
    length += Vector3::Distance(points_[i - 1], points_[i]);
  }
  return length;
}

Vector3 DemoRoute::LookAhead(Vector3 position, float ahead) {
  // The nearest of the next few segments: the car never goes back along the route.
  const Vector3 p = Flat(position);
  float best = std::numeric_limits<float>::infinity();
  Vector3 at;
  const size_t last = std::min(passed_ + SEGMENTS_SEARCHED, points_.size() - 1);
  for (size_t i = passed_; i < last; ++i) {
    Vector3 onIt = NearestOnSegment(Flat(points_[i]), Flat(points_[i + 1]), p);
    if (float d = Vector3::Distance(onIt, p); d < best) {
      best = d;
      at = onIt;
      passed_ = i;
    }
  }
  for (size_t i = passed_ + 1; i < points_.size(); ++i) {
    Vector3 next = Flat(points_[i]);
    float step = Vector3::Distance(at, next);
    if (step >= ahead) {
      return at + (next - at) * (ahead / step);
    }
    ahead -= step;
    at = next;
  }
  return at;
}

float DemoRoute::RemainingFrom(Vector3 position) const {
  float remaining = Vector3::Distance(Flat(position), Flat(points_[passed_ + 1]));
  for (size_t i = passed_ + 2; i < points_.size(); ++i) {
    remaining += Vector3::Distance(points_[i - 1], points_[i]);
  }
  return remaining;
}

DemoRoute::Keys DemoRoute::Steer(const kits::CarController& car) {
  const engine::Transform& body = car.OwnerTransform();
  const Vector3 position = body.Position();
  const float speed = car.Speed();
  Keys keys;
  if (arrived_ || RemainingFrom(position) < STOP_METRES) {
    arrived_ = arrived_ || speed < STOPPED_KMH;
    keys.handbrake = true;
    keys.brake = speed > CORNER_KMH;  // the brake pedal at a crawl would start reversing
    return keys;
  }
  const float heading = Yaw(body.Forward());
  const float turn = Turn(heading, Yaw(LookAhead(position, LOOK_AHEAD_METRES) - Flat(position)));
  if (std::fabs(turn) > STEER_DEAD_DEGREES) {
    keys.steer = turn > 0 ? 1 : -1;
  }
  const Vector3 far = LookAhead(position, CORNER_LOOK_METRES);
  const float corner = std::fabs(Turn(heading, Yaw(far - Flat(position))));
  waited_ = SomeoneAhead(body) ? waited_ + 1 : 0;
  if (waited_ > 0 && waited_ < YIELD_FRAMES) {
    keys.gas = false;
    keys.handbrake = true;
    keys.brake = speed > CORNER_KMH;
    return keys;
  }
  const float wanted = corner > CORNER_DEGREES ? CORNER_KMH : CRUISE_KMH;
  keys.gas = speed < wanted;
  keys.brake = speed > wanted + 6;
  return keys;
}

}  // namespace app
