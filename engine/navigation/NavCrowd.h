// The Detour crowd behind NavigationSystem and what the module adds around it: paths planned at
// once and fed to the crowd in pieces that stop before each off-mesh link (the crowd never
// plans over links; the module walks agents across them at their own speed), agents held
// still, warps when code moves an object, and obstacles as frozen circles. Internal.
#pragma once

#include <DetourCrowd.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavDetour.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace engine

namespace engine::navigation_internal {

class NavCrowd;

struct AgentRecord {
  NavCrowd* crowd = nullptr;  // set while registered
  size_t listIndex = 0;
  int slot = -1;  // place in the Detour crowd; -1 while off the mesh
  int filter = 0;

  bool hasDestination = false;
  Vector3 destination;
  bool hasPath = false;
  bool partial = false;
  std::vector<dtPolyRef> path;  // the whole planned path
  size_t segmentEnd = 0;        // index in `path` of the crowd corridor's last polygon
  float pathEnd[3] = {0, 0, 0};

  bool onLink = false;
  float linkFrom[3] = {0, 0, 0};
  float linkStart[3] = {0, 0, 0};
  float linkEnd[3] = {0, 0, 0};
  float linkTravelled = 0;
  size_t linkExit = 0;  // index in `path` of the polygon the link lands on
  bool destinationAfterLink = false;

  // The path's corners from some point on, with the length from each to the end.
  std::vector<Vector3> corners;
  std::vector<float> cornerSuffix;

  bool held = false;
  float heldAt[3] = {0, 0, 0};
  bool poseKnown = false;
  uint64_t poseVersion = 0;
  Vector3 written;
};

struct ObstacleRecord {
  NavCrowd* crowd = nullptr;
  size_t listIndex = 0;
  std::vector<int> slots;
  bool dirty = true;
  uint64_t poseVersion = 0;
};

// An agent's crowd parameters and a crowd set up as the module's; shared with the bare crowd
// the benchmark compares against.
dtCrowdAgentParams AgentParams(float radius, float height, float speed, float acceleration,
                               int priority, int filter);
// Null when out of memory.
dtCrowd* CreateCrowd(const NavMesh& mesh, int capacity);
// Hands the crowd a corridor (fewer than 256 polygons, the first the agent's own) to `target`.
void SteerAlong(dtCrowdAgent& agent, const dtPolyRef* polys, int count, const float* target,
                bool partial);

class NavCrowd {
 public:
  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  const std::shared_ptr<NavMesh>& Mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<NavMesh> mesh);

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Register(NavMeshObstacle& obstacle);
  void Unregister(NavMeshObstacle& obstacle);
  int AgentCount() const { return static_cast<int>(agents_.size()); }
  int ObstacleCount() const { return static_cast<int>(obstacles_.size()); }

  void Update(float seconds);

  bool SetDestination(NavMeshAgent& agent, Vector3 target, bool force);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, Vector3 position);
  void AreaMaskChanged(NavMeshAgent& agent);
  bool CalculatePath(const NavMeshAgent& agent, Vector3 target, NavMeshPath& path) const;
  NavMeshPath Path(const NavMeshAgent& agent);
  float RemainingDistance(const NavMeshAgent& agent);
  const dtCrowdAgent* Slot(const AgentRecord& record) const;

 private:
  dtCrowdAgent* EditableSlot(const AgentRecord& record);
  int FilterFor(uint32_t mask);
  void ReleaseFilter(int filter);
  dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent, const AgentRecord& record) const;

  void Bind(NavMeshAgent& agent, Vector3 feet);
  void Unbind(AgentRecord& record);
  void Relocate(NavMeshAgent& agent, Vector3 feet);
  bool Plan(NavMeshAgent& agent, Vector3 target);
  void Feed(AgentRecord& record, dtCrowdAgent& slot, const dtPolyRef* prefix, int prefixCount,
            size_t from);
  void RefreshCorners(AgentRecord& record, dtCrowdAgent& slot);
  void CacheCorners(AgentRecord& record, const float* from, size_t fromIndex);
  bool IsLink(dtPolyRef ref) const;

  void BeforeStep(NavMeshAgent& agent, float seconds);
  // What the top speed handed to the crowd is raised by so that its slow-down before the end
  // of the corridor cancels out; 1 when it would not slow down this step.
  float BrakingCancel(AgentRecord& record, dtCrowdAgent& slot, float radius, float speed,
                      float seconds);
  void AfterStep(NavMeshAgent& agent, float seconds);
  void StartLink(AgentRecord& record, dtCrowdAgent& slot);
  void AdvanceLink(NavMeshAgent& agent, dtCrowdAgent& slot, float seconds);
  void WritePose(NavMeshAgent& agent, const dtCrowdAgent& slot, float seconds);

  void PlaceObstacle(NavMeshObstacle& obstacle, float seconds);
  void RemoveSlots(ObstacleRecord& record);

  std::shared_ptr<NavMesh> mesh_;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  std::array<uint32_t, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterMasks_{};
  std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterUsers_{};
  bool filtersFullLogged_ = false;
};

}  // namespace engine::navigation_internal
