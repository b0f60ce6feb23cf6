/*
 * Forwards an agent's path and movement requests to the crowd it has joined, and answers questions
 * about its state from the record it shares with that crowd. Enabling registers the agent and
 * disabling takes it out. In between, a call first looks up the crowd and, for live motion, the
 * agent's Detour slot; when either is absent it falls back to the object's own position, zero,
 * false or an empty result. Settings can be changed at any time, and the area mask is the one
 * whose setter notifies the crowd.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

using navigation_internal::FromDetour;

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

// `record_` is not among the copied fields, so it starts null: the copy belongs to no crowd until
// its own OnEnabled runs.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other) : Component(other) {
  CopyFields(*this, other);
}

void NavMeshAgent::OnEnabled() {
  NavigationSystem::Current().Crowd().Register(*this);
}

void NavMeshAgent::OnDisabled() {
  // Leaves through the crowd held in the record, not through NavigationSystem::Current(), so the
  // agent is removed from the crowd it actually joined. Without a record or a crowd there is
  // nothing to undo.
  if (record_ && record_->crowd) {
    record_->crowd->Unregister(*this);
  }
}

namespace {
// The crowd an agent belongs to, while it is enabled.
navigation_internal::NavCrowd* CrowdOf(
    const std::unique_ptr<navigation_internal::AgentRecord>& record) {
  // Null covers both an agent with no record yet and one whose record is not registered. A
  // non-null result therefore also proves that `record_` can be dereferenced, which the methods
  // below rely on.
  return record ? record->crowd : nullptr;
}
}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
  auto* crowd = CrowdOf(record_);
  return crowd && crowd->SetDestination(*this, target, false);
}

Vector3 NavMeshAgent::Destination() const {
  return record_ && record_->hasDestination ? record_->destination : OwnerTransform().Position();
}

void NavMeshAgent::ResetPath() {
  if (auto* crowd = CrowdOf(record_)) {
    crowd->ResetPath(*this);
  }
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (auto* crowd = CrowdOf(record_)) {
    return crowd->Warp(*this, position);
  }
  // Outside a crowd only the object moves. The result is false even if the mesh lies there,
  // because no mesh was consulted.
  OwnerTransform().SetPosition(position);
  return false;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
  auto* crowd = CrowdOf(record_);
  if (!crowd) {
    path.Clear();
    return false;
  }
  return crowd->CalculatePath(*this, target, path);
}

NavMeshPath NavMeshAgent::Path() const {
  auto* crowd = CrowdOf(record_);
  return crowd ? crowd->Path(*this) : NavMeshPath{};
}

bool NavMeshAgent::HasPath() const {
  return CrowdOf(record_) && record_->hasPath;
}

NavPathStatus NavMeshAgent::PathStatus() const {
  if (!HasPath()) {
    return NavPathStatus::INVALID;
  }
  return record_->partial ? NavPathStatus::PARTIAL : NavPathStatus::COMPLETE;
}

bool NavMeshAgent::IsPathStale() const {
  auto* crowd = CrowdOf(record_);
  const dtCrowdAgent* slot = crowd ? crowd->Slot(*record_) : nullptr;
  return slot && record_->hasPath && slot->targetReplan;
}

float NavMeshAgent::RemainingDistance() const {
  auto* crowd = CrowdOf(record_);
  return crowd ? crowd->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::IsOnNavMesh() const {
  auto* crowd = CrowdOf(record_);
  return crowd && crowd->Slot(*record_) != nullptr;
}

bool NavMeshAgent::IsOnOffMeshLink() const {
  return IsOnNavMesh() && record_->onLink;
}

Vector3 NavMeshAgent::Velocity() const {
  auto* crowd = CrowdOf(record_);
  const dtCrowdAgent* slot = crowd ? crowd->Slot(*record_) : nullptr;
  return slot ? FromDetour(slot->vel) : Vector3{};
}

Vector3 NavMeshAgent::DesiredVelocity() const {
  auto* crowd = CrowdOf(record_);
  const dtCrowdAgent* slot = crowd ? crowd->Slot(*record_) : nullptr;
  // A held agent or one without a path reports zero, whatever velocity its slot still carries.
  if (!slot || !record_->hasPath || record_->held) {
    return {};
  }
  return FromDetour(slot->dvel);
}

Vector3 NavMeshAgent::SteeringTarget() const {
  auto* crowd = CrowdOf(record_);
  const dtCrowdAgent* slot = crowd ? crowd->Slot(*record_) : nullptr;
  if (!slot) {
    return OwnerTransform().Position();
  }
  // Tested before the corners because the crowd's corridor stops short of the link, so its corners
  // cannot describe the crossing.
  if (record_->onLink) {
    return FromDetour(record_->linkEnd);
  }
  return record_->hasPath && slot->ncorners > 0 ? FromDetour(slot->cornerVerts)
                                                : FromDetour(slot->npos);
}

Vector3 NavMeshAgent::NextPosition() const {
  auto* crowd = CrowdOf(record_);
  const dtCrowdAgent* slot = crowd ? crowd->Slot(*record_) : nullptr;
  return slot ? FromDetour(slot->npos) : OwnerTransform().Position();
}

bool NavMeshAgent::Accept(float value, const char* what, float minimum) {
  if (std::isfinite(value) && value >= minimum) {
    return true;
  }
  Log::Warning("NavMeshAgent on '" + Owner().Name() + "': " + what + " " + std::to_string(value) +
               " refused (at least " + std::to_string(minimum) + ")");
  return false;
}

void NavMeshAgent::SetSpeed(float metresPerSecond) {
  // The very low minimum lets zero and negative speeds through, since they are a valid way to hold
  // the agent still.
  if (Accept(metresPerSecond, "speed", -1e9f)) {
    settings_.speed = metresPerSecond;
  }
}

void NavMeshAgent::SetAcceleration(float metresPerSecondSquared) {
  if (Accept(metresPerSecondSquared, "acceleration", 0)) {
    settings_.acceleration = metresPerSecondSquared;
  }
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  if (Accept(degreesPerSecond, "angular speed", 0)) {
    settings_.angularSpeed = degreesPerSecond;
  }
}

void NavMeshAgent::SetStoppingDistance(float metres) {
  if (Accept(metres, "stopping distance", 0)) {
    settings_.stoppingDistance = metres;
  }
}

void NavMeshAgent::SetRadius(float metres) {
  if (Accept(metres, "radius", 0.01f)) {
    settings_.radius = metres;
  }
}

void NavMeshAgent::SetHeight(float metres) {
  if (Accept(metres, "height", 0.01f)) {
    settings_.height = metres;
  }
}

void NavMeshAgent::SetBaseOffset(float metres) {
  if (Accept(metres, "base offset", -1e9f)) {
    settings_.baseOffset = metres;
  }
}

void NavMeshAgent::SetSeparationWeight(float weight) {
  if (Accept(weight, "separation weight", 0)) {
    settings_.separationWeight = weight;
  }
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
  // Out-of-range priorities are clamped without a log line, unlike the values that go through
  // Accept: 150 becomes 99 and -5 becomes 0.
  settings_.avoidancePriority = std::clamp(priority, 0, 99);
}

void NavMeshAgent::SetAreaMask(uint32_t mask) {
  if (mask == settings_.areaMask) {
    return;
  }
  // Stored before the crowd is told, because AreaMaskChanged is handed the agent and not the mask.
  settings_.areaMask = mask;
  if (auto* crowd = CrowdOf(record_)) {
    crowd->AreaMaskChanged(*this);
  }
}

}  // namespace engine
