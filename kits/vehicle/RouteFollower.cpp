/*
 * Drives a car along a route or after a chase target, one physics step at a time. Each step first
 * advances the route counters, then, if driving is allowed, refreshes the navigation path and
 * turns the next steering point and the feeler rays into steering, gas and brake. Counting comes
 * first so that planning and steering already use the new target. The agent supplies only path
 * corners; the car moves through the inputs written to its controller. Without a usable path,
 * distance and steering fall back to a straight line.
 */
#include "kits/vehicle/RouteFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "kits/common/RaycastIgnoring.h"

namespace kits {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float WIDE_RAY_DEGREES = 25;
constexpr float SIDE_RAY_DEGREES = 80;
constexpr float FEELER_HEIGHT = 0.5f;
// A turn this sharp (degrees) takes the gas down to gasInTurn.
constexpr float FULL_TURN_DEGREES = 45;
constexpr float BRAKING_TURN_DEGREES = 35;

}  // namespace

RouteFollower& RouteFollower::AddTo(engine::SceneObject& car) {
  return *car.GetOrAddComponent<RouteFollower>();
}

void RouteFollower::OnCreated() {
  car_ = Owner().GetComponent<CarController>();
}

bool RouteFollower::HasDestination() const {
  if (mode == FollowMode::CHASE) {
    return chaseTarget.Get() != nullptr;
  }
  const RouteContainer* r = route.Get();
  return r && r->PointCount() > 0;
}

// Without a destination this is the car's own position, so callers that need a real goal check
// HasDestination first.
Vector3 RouteFollower::Destination() const {
  if (mode == FollowMode::CHASE) {
    const engine::SceneObject* target = chaseTarget.Get();
    return target ? target->transform.Position() : OwnerTransform().Position();
  }
  const RouteContainer* r = route.Get();
  return r && r->PointCount() > 0 ? r->PointPosition(targetIndex) : OwnerTransform().Position();
}

bool RouteFollower::HasPath() const {
  const engine::NavMeshAgent* agent = agent_.Get();
  return agent && agent->IsActiveAndEnabled() && agent->IsOnNavMesh() && agent->HasPath();
}

PathStatus RouteFollower::GetPathStatus() const {
  if (!HasDestination()) {
    return PathStatus::INVALID;
  }
  if (!HasPath()) {
    return PathStatus::COMPLETE;
  }
  switch (agent_->PathStatus()) {
    case engine::NavPathStatus::COMPLETE:
      return PathStatus::COMPLETE;
    case engine::NavPathStatus::PARTIAL:
      return PathStatus::PARTIAL;
    case engine::NavPathStatus::INVALID:
      break;
  }
  return PathStatus::INVALID;
}

float RouteFollower::RemainingDistance() const {
  if (!HasDestination()) {
    return 0.0f;
  }
  return HasPath() ? agent_->RemainingDistance()
                   : Vector3::Distance(OwnerTransform().Position(), Destination());
}

Vector3 RouteFollower::SteeringPoint() const {
  if (!HasPath()) {
    return Destination();
  }
  const Vector3 here = OwnerTransform().Position();
  const std::vector<Vector3> corners = agent_->Path().corners;
  for (const Vector3& corner : corners) {
    // Height is ignored, so a corner directly above or below the car still counts as reached.
    Vector3 flat = corner - here;
    flat.y = 0;
    if (flat.Length() > CORNER_REACHED) {
      return corner;
    }
  }
  return Destination();
}

// The agent only plans: the car moves it, and it never moves or turns the car.
void RouteFollower::Plan() {
  if (!agent_) {
    engine::SceneObject& holder = engine::CreateObject("FollowerAgent", &Owner().transform);
    auto& agent = holder.AddComponent<engine::NavMeshAgent>();
    agent.SetUpdatePosition(false);
    agent.SetUpdateRotation(false);
    agent.SetSpeed(0);
    agent_ = &agent;
    hasPlan_ = false;
  }
  engine::NavMeshAgent& agent = *agent_;
  const uint32_t mask = static_cast<uint32_t>(navAreaMask);
  if (agent.AreaMask() != mask) {
    agent.SetAreaMask(mask);
    hasPlan_ = false;
  }
  const Vector3 destination = Destination();
  // The distance is taken from the last planned destination, not from the previous step, so a
  // slowly moving target still triggers a new plan once its drift adds up to REPLAN_DISTANCE.
  if (hasPlan_ && agent.HasPath() && Vector3::Distance(destination, planned_) < REPLAN_DISTANCE) {
    return;
  }
  // A refused destination leaves hasPlan_ false, so the next driving step tries again.
  hasPlan_ = agent.SetDestination(destination);
  planned_ = destination;
}

void RouteFollower::OnPhysicsStep() {
  if (!route) {
    route = engine::FindComponent<RouteContainer>();
  }
  if (!car_) {
    car_ = Owner().GetComponent<CarController>();
  }
  if (mode == FollowMode::FOLLOW_ROUTE) {
    Count();
  }
  CarController* car = car_.Get();
  if (drive && car && car->canControl && HasDestination()) {
    car->aiControlled = true;
    Plan();
    Steer(*car, engine::Time::FixedDeltaTime());
  }
}

void RouteFollower::Count() {
  RouteContainer* r = route.Get();
  if (!r || r->PointCount() == 0) {
    return;
  }
  int count = r->PointCount();
  // targetIndex is public and the route can lose points, so it is brought back into range before
  // use.
  targetIndex = std::clamp(targetIndex, 0, count - 1);
  if (Vector3::Distance(OwnerTransform().Position(), r->PointPosition(targetIndex)) >
      r->passDistance) {
    return;
  }
  // At most one point is passed per step. On a route of 4 points, passing index 3 sets the index
  // to 0 and adds a lap.
  ++targetIndex;
  ++passedPoints;
  if (targetIndex >= count) {
    targetIndex = 0;
    ++lap;
  }
}

void RouteFollower::Steer(CarController& car, float dt) {
  const engine::Transform& self = OwnerTransform();
  Vector3 local = self.InverseTransformPoint(SteeringPoint());
  // Degrees from the car's nose to the steering point, positive to the right.
  float angle = std::atan2(local.x, local.z) * Mathf::RAD2DEG;
  float ahead = 0;
  obstacleSteer_ = Feel(car, ahead);
  // With a steerAngle of 30, a point 15 degrees to the right asks for half lock, before the
  // feelers add their push. The lower bound of 1 prevents division by zero.
  float command =
      Mathf::Clamp(angle / std::max(car.steerAngle, 1.0f) + obstacleSteer_, -1.0f, 1.0f);
  steer_ = smoothedSteering ? Mathf::MoveTowards(steer_, command, STEER_RATE * dt) : command;

  float turn = Mathf::Clamp01(std::fabs(angle) / FULL_TURN_DEGREES);
  // At 22.5 degrees with gasInTurn 0.5 the turn leaves 0.75 gas; an obstacle at nearness 0.4
  // scales that by 0.8, giving 0.6.
  float gas = Mathf::Lerp(1.0f, gasInTurn, turn) * (1.0f - 0.5f * ahead);
  float brake = 0;
  if (std::fabs(angle) > BRAKING_TURN_DEGREES && car.Speed() > turnBrakeSpeedKmh) {
    gas = 0;
    brake = 0.5f;
  }
  // Nearness above 0.6 means the obstacle is within the first 40% of the ray, 6 of 15 metres by
  // default. This comes after the turn check so that full braking replaces its half braking.
  if (ahead > 0.6f && car.Speed() > 20) {
    gas = 0;
    brake = 1;
  }
  if (car.ChangingGear()) {
    gas = 0;
  }

  // Held by the handbrake (a race grid before the start): no gas, and the hold is not being stuck.
  if (car.inputs.handbrake > 0) {
    stuckSeconds_ = 0;
    backUpSeconds_ = 0;
    car.direction = 1;
    car.inputs.gas = 0;
    car.inputs.brake = 0;
    car.inputs.steer = steer_;
    return;
  }
  // A car pushing against something without moving backs up for a moment, steering the other
  // way.
  if (backUpSeconds_ > 0) {
    backUpSeconds_ -= dt;
    car.direction = -1;
    car.inputs.gas = 0;
    car.inputs.brake = 1;
    car.inputs.steer = -steer_;
    return;
  }
  // The time must be unbroken: braking or a gear change sets the gas to 0 and so restarts the
  // count.
  bool pushing = gas > 0.3f && car.EngineRunning() && car.Speed() < STUCK_SPEED_KMH;
  stuckSeconds_ = pushing ? stuckSeconds_ + dt : 0.0f;
  if (stuckSeconds_ > STUCK_SECONDS) {
    // This step still drives forward; backing up starts with the next one.
    stuckSeconds_ = 0;
    backUpSeconds_ = BACK_UP_SECONDS;
  }
  car.direction = 1;
  car.inputs.gas = gas;
  car.inputs.brake = brake;
  car.inputs.steer = steer_;
}

// Returns the steering push, positive to the right, and sets ahead to the front feeler's nearness.
// Something 3 metres away on the 6 metre left diagonal alone gives +0.5, steering right; the side
// feelers count half.
float RouteFollower::Feel(CarController& car, float& ahead) {
  const engine::Transform& self = OwnerTransform();
  engine::RigidBody* body = car.Rigid();
  Vector3 origin = self.Position() + self.Up() * FEELER_HEIGHT;
  Vector3 up = self.Up();
  Vector3 forward = self.Forward();
  // Nearness 0 (nothing within reach) to 1 (touching) along a feeler turned `degrees` right.
  auto feel = [&](float degrees, float length) {
    // A length of 0 turns a feeler off and keeps the division below valid.
    if (length <= 0) {
      return 0.0f;
    }
    Vector3 direction = Quaternion::AngleAxis(degrees, up) * forward;
    auto hit = RaycastIgnoring(body, origin, direction, length, obstacleLayers);
    return hit ? 1.0f - hit->distance / length : 0.0f;
  };
  ahead = feel(0, tightRayLength);
  float wideLeft = feel(-WIDE_RAY_DEGREES, wideRayLength);
  float wideRight = feel(WIDE_RAY_DEGREES, wideRayLength);
  float sideLeft = feel(-SIDE_RAY_DEGREES, sideRayLength);
  float sideRight = feel(SIDE_RAY_DEGREES, sideRayLength);
  float offset = (wideLeft - wideRight) + 0.5f * (sideLeft - sideRight);
  if (ahead > 0 && std::fabs(offset) < 0.05f) {
    // Blocked straight ahead with both sides alike: turn toward the target's side.
    Vector3 local = self.InverseTransformPoint(SteeringPoint());
    // A target exactly in line counts as right, so the push is never zero here.
    offset = (local.x >= 0 ? 1.0f : -1.0f) * ahead;
  }
  return offset;
}

}  // namespace kits
