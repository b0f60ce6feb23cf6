// An agent that walks its object over the navigation mesh: enabled, it binds to the mesh point
// nearest its object (within BIND_SEARCH, else it is off the mesh) and joins the shared crowd,
// which steers it along its path with local avoidance; disabled, it leaves the crowd. Paths
// are planned at once when a destination is set. Each frame it moves and turns its object;
// moving the object by code warps the agent there and keeps its destination. A speed at or
// below zero, or IsStopped, holds it still.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

namespace navigation_internal {
class NavCrowd;
struct AgentRecord;
}  // namespace navigation_internal

class NavMeshAgent final : public Component {
 public:
  CITYDRIVE_COMPONENT(NavMeshAgent)
  // Half extents (metres) of the box searched for the mesh around the agent's feet.
  static constexpr Vector3 BIND_SEARCH{1.0f, 2.0f, 1.0f};

  NavMeshAgent();
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("settings", &NavMeshAgent::settings_);
  }
  // Out of line: the copy needs the complete record type.
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  // Plans from where the agent stands to the mesh point nearest `target`; an unreachable
  // target gives a PARTIAL path to the nearest reachable point. False (path unchanged) while
  // the agent is disabled or off the mesh, or when no mesh lies near `target`. On an off-mesh
  // link the new destination applies once the link is crossed. The same destination again
  // keeps the current path.
  bool SetDestination(Vector3 target);
  Vector3 Destination() const;
  // Drops the path; the agent stops where it is.
  void ResetPath();
  // Moves the object to `position` and the agent with it (as moving the object by code does);
  // true when it is on the mesh there.
  bool Warp(Vector3 position);
  // A path from the agent to `target` over its areas, without following it.
  bool CalculatePath(Vector3 target, NavMeshPath& path) const;
  // The corners from the agent to the end of its path (empty without a path).
  NavMeshPath Path() const;

  bool HasPath() const;
  NavPathStatus PathStatus() const;
  bool IsPathStale() const;
  // Paths are planned at once, so none is ever pending.
  bool PathPending() const { return false; }
  // Metres along the path to its end; 0 without a path.
  float RemainingDistance() const;
  bool IsOnNavMesh() const;
  bool IsOnOffMeshLink() const;
  Vector3 Velocity() const;
  // The velocity the agent wants toward its next corner, before avoidance; zero at the end.
  Vector3 DesiredVelocity() const;
  // The next corner of the path (the agent's own position without one).
  Vector3 SteeringTarget() const;
  // Where the agent stands on the mesh (its object's position when off the mesh).
  Vector3 NextPosition() const;

  float Speed() const { return settings_.speed; }
  void SetSpeed(float metresPerSecond);
  float Acceleration() const { return settings_.acceleration; }
  void SetAcceleration(float metresPerSecondSquared);
  float AngularSpeed() const { return settings_.angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond);
  float StoppingDistance() const { return settings_.stoppingDistance; }
  void SetStoppingDistance(float metres);
  float Radius() const { return settings_.radius; }
  void SetRadius(float metres);
  float Height() const { return settings_.height; }
  void SetHeight(float metres);
  // Metres from the mesh surface up to the object's position.
  float BaseOffset() const { return settings_.baseOffset; }
  void SetBaseOffset(float metres);
  // 0-99, lower is more important: others give way to it more.
  int AvoidancePriority() const { return settings_.avoidancePriority; }
  void SetAvoidancePriority(int priority);
  uint32_t AreaMask() const { return settings_.areaMask; }
  // Replans at once when a destination is set.
  void SetAreaMask(uint32_t mask);
  // How hard the agent keeps off its neighbours and obstacles (default 2). A strong push back
  // from one standing in its way can hold it still before its avoidance steers it round.
  float SeparationWeight() const { return settings_.separationWeight; }
  void SetSeparationWeight(float weight);
  // On (the default), the crowd slows the agent over the last two radii before its destination;
  // off, it keeps its speed up to it (an agent handed its next point before arriving, as
  // traffic is, drives through).
  bool AutoBraking() const { return settings_.autoBraking; }
  void SetAutoBraking(bool on) { settings_.autoBraking = on; }
  bool IsStopped() const { return settings_.stopped; }
  void SetIsStopped(bool stopped) { settings_.stopped = stopped; }
  // Whether the agent writes its position / turns its object (else code moves the object and
  // the agent follows it).
  bool UpdatePosition() const { return settings_.updatePosition; }
  void SetUpdatePosition(bool update) { settings_.updatePosition = update; }
  bool UpdateRotation() const { return settings_.updateRotation; }
  void SetUpdateRotation(bool update) { settings_.updateRotation = update; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class navigation_internal::NavCrowd;
  struct Settings {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    int avoidancePriority = 50;
    float separationWeight = 2.0f;
    uint32_t areaMask = NavArea::ALL_AREAS;
    bool stopped = false;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
  };
  bool Accept(float value, const char* what, float minimum);

  Settings settings_;
  std::unique_ptr<navigation_internal::AgentRecord> record_;
};

}  // namespace engine
