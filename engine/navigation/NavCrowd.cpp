/*
 * Keeps agents and obstacles in a Detour crowd and copies its results back to their transforms. A
 * path is planned whole into the agent's record, then handed to the crowd's corridor in pieces
 * that end at a link, at the size limit or at the path's end. Update runs one step in a fixed
 * order: area costs, changes from the transforms, obstacles, the crowd itself, then link
 * crossings, further path pieces and poses. Records hold slot numbers of the current crowd, so a
 * new mesh means a new crowd, fresh slots and fresh plans. A slot of -1 marks an agent that is off
 * the mesh.
 */
#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine::navigation_internal {

namespace {

// Handed to the crowd's init, which sizes its neighbour grid and its placement search from it.
// Nothing here clamps an agent's own radius to it.
constexpr float MAX_AGENT_RADIUS = 2.0f;
// The crowd's corridor holds 256 polygons; longer paths are fed in pieces of this many.
constexpr int CORRIDOR_POLYS = 200;
// With fewer polygons than this left in the corridor, AfterStep appends the next piece, so the
// agent does not reach the end of a piece before more path is there.
constexpr int EXTEND_BELOW = 48;
// Each band has its own set of avoidance weights, and AgentParams maps a priority to a band.
constexpr int PRIORITY_BANDS = 4;
constexpr float LINK_TRIGGER_RADII = 2.25f;  // as the crowd itself would trigger a link
constexpr float SMALL_MOVE = 3.0f;           // metres a code move may slide along the surface
constexpr unsigned char UPDATE_FLAGS = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                       DT_CROWD_OPTIMIZE_TOPO;

// The agent's position on the ground: WritePose adds the base offset back when it goes the other
// way.
Vector3 Feet(const NavMeshAgent& agent) {
  return agent.OwnerTransform().Position() - Vector3::Up() * agent.BaseOffset();
}

float Distance(const float* a, const float* b) {
  return dtVdist(a, b);
}

}  // namespace

// Slot 0 stays at ALL_AREAS for good, since FilterFor writes only to slots from 1 up. That makes
// it the fallback when the others run out.
NavCrowd::NavCrowd() {
  filterMasks_.fill(NavArea::ALL_AREAS);
  filterUsers_.fill(0);
}

// The records belong to the agents and obstacles and outlive the crowd, so they are detached here
// and keep neither a dangling crowd pointer nor a slot number.
NavCrowd::~NavCrowd() {
  for (NavMeshAgent* agent : agents_) {
    agent->record_->crowd = nullptr;
    agent->record_->slot = -1;
  }
  for (NavMeshObstacle* obstacle : obstacles_) {
    obstacle->record_->crowd = nullptr;
    obstacle->record_->slots.clear();
  }
  dtFreeCrowd(crowd_);
}

// Null when there is no crowd or the agent has no place in it. The pointer leads into the crowd's
// own storage, so it must not be kept across SetMesh.
const dtCrowdAgent* NavCrowd::Slot(const AgentRecord& record) const {
  return crowd_ && record.slot >= 0 ? crowd_->getAgent(record.slot) : nullptr;
}

dtCrowdAgent* NavCrowd::EditableSlot(const AgentRecord& record) {
  return crowd_ && record.slot >= 0 ? crowd_->getEditableAgent(record.slot) : nullptr;
}

// Swaps the mesh and rebuilds everything that refers to it. The agents leave first, while their
// old crowd still exists, and the crowd is freed before the mesh it points to may be released.
// Unbind drops paths but keeps destinations, so each agent that finds a place on the new mesh is
// planned again. With a null mesh there is no crowd and all slots stay at -1.
void NavCrowd::SetMesh(std::shared_ptr<NavMesh> mesh) {
  for (NavMeshAgent* agent : agents_) {
    Unbind(*agent->record_);
  }
  // These slot numbers belong to the crowd about to be freed, so they are just forgotten. The
  // dirty flag forces a new placement even though the transform has not changed.
  for (NavMeshObstacle* obstacle : obstacles_) {
    obstacle->record_->slots.clear();
    obstacle->record_->dirty = true;
  }
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  mesh_ = std::move(mesh);
  if (mesh_) {
    crowd_ = CreateCrowd(*mesh_, NavigationSystem::CROWD_CAPACITY);
    if (!crowd_) {
      Log::Error(
          "NavigationSystem: the crowd could not be set up (out of memory); agents stay off the "
          "mesh");
    }
  }
  // Filters live inside the crowd. Refilling them from filterMasks_ under the same numbers keeps
  // each record.filter valid.
  if (crowd_) {
    for (size_t i = 0; i < filterMasks_.size(); ++i) {
      *crowd_->getEditableFilter(static_cast<int>(i)) =
          MakeFilter(filterMasks_[i], mesh_->AreaCosts(), true);
    }
  }
  for (NavMeshAgent* agent : agents_) {
    AgentRecord& record = *agent->record_;
    record.poseKnown = false;
    Bind(*agent, Feet(*agent));
    if (record.hasDestination && record.slot >= 0) {
      Plan(*agent, record.destination);
    }
  }
  // Zero seconds, so that no velocity is derived from this placement.
  for (NavMeshObstacle* obstacle : obstacles_) {
    PlaceObstacle(*obstacle, 0);
  }
}

// Shares the crowd's few filters by reference count. The first agent with mask 0x5 may get slot 1
// with count 1; a second agent with the same mask gets slot 1 with count 2, and the slot is free
// again after two releases. Each call must be paired with one ReleaseFilter.
int NavCrowd::FilterFor(uint32_t mask) {
  if (mask == NavArea::ALL_AREAS) {
    ++filterUsers_[0];
    return 0;
  }
  for (size_t i = 1; i < filterMasks_.size(); ++i) {
    if (filterUsers_[i] > 0 && filterMasks_[i] == mask) {
      ++filterUsers_[i];
      return static_cast<int>(i);
    }
  }
  for (size_t i = 1; i < filterMasks_.size(); ++i) {
    if (filterUsers_[i] == 0) {
      filterMasks_[i] = mask;
      filterUsers_[i] = 1;
      if (crowd_) {
        *crowd_->getEditableFilter(static_cast<int>(i)) =
            MakeFilter(mask, mesh_->AreaCosts(), true);
      }
      return static_cast<int>(i);
    }
  }
  // The warning is given once, not per agent. The fallback is counted as a user of slot 0, so the
  // later release balances. Plan builds its own filter from the agent's mask, so planned paths
  // still respect that mask.
  if (!filtersFullLogged_) {
    Log::Warning("NavigationSystem: more than " + std::to_string(filterMasks_.size() - 1) +
                 " different area masks at once; further agents use all areas");
    filtersFullLogged_ = true;
  }
  ++filterUsers_[0];
  return 0;
}

// The mask is left behind; a count of 0 is what marks the slot as free. A negative number turns
// into a huge index and fails the range check.
void NavCrowd::ReleaseFilter(int filter) {
  auto i = static_cast<size_t>(filter);
  if (i < filterUsers_.size() && filterUsers_[i] > 0) {
    --filterUsers_[i];
  }
}

// Priority picks the avoidance band by integer division: 0 to 24 gives 0, 50 gives 50 * 4 / 100 =
// 2, and 100 would give 4 but is capped at 3. A negative speed becomes 0.
dtCrowdAgentParams AgentParams(float radius, float height, float speed, float acceleration,
                               int priority, int filter) {
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = std::max(speed, 0.0f);
  params.collisionQueryRange = radius * 12.0f;
  params.pathOptimizationRange = radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = UPDATE_FLAGS;
  params.obstacleAvoidanceType =
      static_cast<unsigned char>(std::min(PRIORITY_BANDS - 1, priority * PRIORITY_BANDS / 100));
  params.queryFilterType = static_cast<unsigned char>(filter);
  return params;
}

// Puts a ready path straight into the crowd's agent, without the crowd's own path queue. The count
// must be at least 1. Setting a corridor leaves its position alone, so polys[0] has to be the
// polygon the agent stands in. The boundary is reset so that nearby walls are gathered afresh.
void SteerAlong(dtCrowdAgent& agent, const dtPolyRef* polys, int count, const float* target,
                bool partial) {
  agent.corridor.setCorridor(target, polys, count);
  // A target the crowd regards as reached by its own planning: it never replans this piece.
  agent.targetRef = polys[count - 1];
  dtVcopy(agent.targetPos, target);
  agent.targetPathqRef = DT_PATHQ_INVALID;
  agent.targetReplan = false;
  agent.targetReplanTime = 0;
  agent.targetState = DT_CROWDAGENT_TARGET_VALID;
  agent.partial = partial;
  agent.boundary.reset();
}

// Returns null when allocation or init fails, after freeing what was made. Otherwise the caller
// owns the crowd and must release it with dtFreeCrowd.
dtCrowd* CreateCrowd(const NavMesh& mesh, int capacity) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, MAX_AGENT_RADIUS, &NavMeshAccess::Mesh(mesh))) {
    dtFreeCrowd(crowd);
    return nullptr;
  }
  // Important agents (low priority numbers) hold their course and barely weigh the time to a
  // collision; the others weigh it more and give way. Band 2 (priority 50) is Detour's default.
  static constexpr float WEIGHTS[PRIORITY_BANDS][3] = {
      {6.0f, 0.25f, 0.5f}, {3.0f, 0.5f, 1.5f}, {2.0f, 0.75f, 2.5f}, {1.5f, 1.0f, 3.5f}};
  // Each set is read first and only three weights are replaced, so the remaining values keep the
  // crowd's defaults.
  for (int band = 0; band < PRIORITY_BANDS; ++band) {
    dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(band);
    params.weightDesVel = WEIGHTS[band][0];
    params.weightSide = WEIGHTS[band][1];
    params.weightToi = WEIGHTS[band][2];
    crowd->setObstacleAvoidanceParams(band, &params);
  }
  return crowd;
}

// A held agent gets a maximum speed of 0 while its path stays in place, so it can go on later
// without a new plan.
dtCrowdAgentParams NavCrowd::ParamsFor(const NavMeshAgent& agent, const AgentRecord& record) const {
  const auto& s = agent.settings_;
  dtCrowdAgentParams params = AgentParams(s.radius, s.height, record.held ? 0.0f : s.speed,
                                          s.acceleration, s.avoidancePriority, record.filter);
  params.separationWeight = s.separationWeight;
  return params;
}

// Starts from a fresh record even if the agent was registered before. The filter is chosen before
// Bind, because Bind searches the mesh with it.
void NavCrowd::Register(NavMeshAgent& agent) {
  if (!agent.record_) {
    agent.record_ = std::make_unique<AgentRecord>();
  }
  AgentRecord& record = *agent.record_;
  record = AgentRecord{};
  record.crowd = this;
  record.listIndex = agents_.size();
  record.filter = FilterFor(agent.settings_.areaMask);
  agents_.push_back(&agent);
  Bind(agent, Feet(agent));
}

// Removes in constant time by moving the last agent into the gap: with five agents, removing index
// 1 puts agent 4 there and corrects its listIndex. If the agent is itself the last, the
// assignments change nothing. The order of agents_ is therefore not stable.
void NavCrowd::Unregister(NavMeshAgent& agent) {
  AgentRecord& record = *agent.record_;
  Unbind(record);
  ReleaseFilter(record.filter);
  NavMeshAgent* last = agents_.back();
  agents_[record.listIndex] = last;
  last->record_->listIndex = record.listIndex;
  agents_.pop_back();
  record.crowd = nullptr;
  record.hasDestination = false;
}

// Adds the agent to the crowd at the mesh point nearest its feet. The slot stays -1 without a
// crowd, without a polygon within BIND_SEARCH, or when the crowd is full. The old slot number is
// overwritten, not removed, so a bound agent must go through Unbind first. Noting the pose here
// keeps BeforeStep from taking the same position for a new move.
void NavCrowd::Bind(NavMeshAgent& agent, Vector3 feet) {
  AgentRecord& record = *agent.record_;
  const Transform& transform = agent.OwnerTransform();
  record.poseKnown = true;
  record.poseVersion = transform.PoseVersion();
  record.written = transform.Position();
  record.slot = -1;
  if (!crowd_) {
    return;
  }
  float nearest[3];
  dtPolyRef ref = NearestPoly(*mesh_, *crowd_->getFilter(record.filter), feet,
                              NavMeshAgent::BIND_SEARCH, nearest);
  if (!ref) {
    return;
  }
  dtCrowdAgentParams params = ParamsFor(agent, record);
  record.slot = crowd_->addAgent(nearest, &params);
  if (record.slot < 0) {
    Log::Warning("NavMeshAgent on '" + agent.Owner().Name() + "': the crowd is full (" +
                 std::to_string(NavigationSystem::CROWD_CAPACITY) +
                 " places); it stays off the mesh");
  }
}

// Gives up the crowd place and everything tied to it. The filter and the destination stay in the
// record, which lets SetMesh and Relocate bind and plan again.
void NavCrowd::Unbind(AgentRecord& record) {
  if (crowd_ && record.slot >= 0) {
    crowd_->removeAgent(record.slot);
  }
  record.slot = -1;
  record.onLink = false;
  record.hasPath = false;
  record.held = false;
  record.path.clear();
  record.corners.clear();
  record.cornerSuffix.clear();
}

// Follows a move made from outside. A short one slides along the surface and keeps the path; a
// longer one, or one the slide cannot complete, takes the agent out, binds it again and replans.
void NavCrowd::Relocate(NavMeshAgent& agent, Vector3 feet) {
  AgentRecord& record = *agent.record_;
  dtCrowdAgent* slot = EditableSlot(record);
  if (slot && !record.onLink && slot->state == DT_CROWDAGENT_STATE_WALKING) {
    float target[3];
    ToDetour(feet, target);
    // Compared on the ground plane and squared: a move of 2 m gives 4, below 9, and tries the
    // slide, while 5 m gives 25 and binds anew.
    if (dtVdist2DSqr(slot->npos, target) < SMALL_MOVE * SMALL_MOVE) {
      slot->corridor.movePosition(target, &NavMeshAccess::Query(*mesh_),
                                  crowd_->getFilter(record.filter));
      // The slide stops at walls and mesh edges. Only if it ended within 1 cm of the wanted point,
      // and near it in height, does it count as arrived; otherwise the agent may be on the far
      // side of a wall and must be bound there.
      const float* reached = slot->corridor.getPos();
      if (dtVdist2DSqr(reached, target) < 0.01f * 0.01f &&
          std::fabs(reached[1] - target[1]) < NavMeshAgent::BIND_SEARCH.y) {
        dtVcopy(slot->npos, reached);
        RefreshCorners(record, *slot);
        return;
      }
    }
  }
  bool keep = record.hasDestination;
  Vector3 destination = record.destination;
  Unbind(record);
  Bind(agent, feet);
  // If no mesh was found the destination remains in the record, and a later Relocate that succeeds
  // plans to it.
  if (keep && record.slot >= 0) {
    Plan(agent, destination);
  }
}

// Plans from the corridor's first polygon to the target and feeds the first piece. On failure it
// returns false before the record is touched, so an earlier path goes on. It must not run while
// the agent is on a link, where the corridor does not match its position; SetDestination defers
// the plan in that case.
bool NavCrowd::Plan(NavMeshAgent& agent, Vector3 target) {
  AgentRecord& record = *agent.record_;
  dtCrowdAgent* slot = EditableSlot(record);
  if (!slot) {
    return false;
  }
  dtQueryFilter filter = MakeFilter(agent.settings_.areaMask, mesh_->AreaCosts(), false);
  PolyPath planned;
  if (!PlanPolyPath(*mesh_, filter, slot->corridor.getFirstPoly(), slot->npos, target, planned)) {
    return false;
  }
  record.path = std::move(planned.polys);
  dtVcopy(record.pathEnd, planned.end);
  record.partial = planned.partial;
  record.hasPath = true;
  record.hasDestination = true;
  record.destination = target;
  // The cached corners belong to the old path; RemainingDistance builds them again when it finds
  // no match.
  record.corners.clear();
  Feed(record, *slot, nullptr, 0, 0);
  return true;
}

// The lookup does not check the reference, so it must come from the current mesh. Stored paths
// meet this because SetMesh unbinds agents, which clears their paths.
bool NavCrowd::IsLink(dtPolyRef ref) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  NavMeshAccess::Mesh(*mesh_).getTileAndPolyByRefUnsafe(ref, &tile, &poly);
  return poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
}

// Gives the corridor the prefix plus record.path from index from on, stopping before a link or at
// CORRIDOR_POLYS. With no prefix and 500 polygons without links, the limit is 199 and indices 0 to
// 199 are fed. With 47 polygons left over and from = 200, the limit is 352, so 153 new ones make
// 200 again.
void NavCrowd::Feed(AgentRecord& record, dtCrowdAgent& slot, const dtPolyRef* prefix,
                    int prefixCount, size_t from) {
  const std::vector<dtPolyRef>& path = record.path;
  size_t end = from;
  const size_t limit = from + static_cast<size_t>(CORRIDOR_POLYS - prefixCount) - 1;
  while (end + 1 < path.size() && end < limit && !IsLink(path[end + 1])) {
    ++end;
  }
  // What the piece aims for depends on why it ended: the path's real end if all the rest fitted,
  // the near end of the link if one comes next, or else the point of its last polygon closest to
  // the path's end.
  float target[3];
  dtVcopy(target, record.pathEnd);
  if (end + 1 < path.size()) {
    float linkEnd[3];
    dtNavMesh& mesh = NavMeshAccess::Mesh(*mesh_);
    // Naming path[end] as the polygon before the link makes Detour return the two ends in the
    // direction of travel, so target becomes the entry point.
    if (!IsLink(path[end + 1]) || dtStatusFailed(mesh.getOffMeshConnectionPolyEndPoints(
                                      path[end], path[end + 1], target, linkEnd))) {
      NavMeshAccess::Query(*mesh_).closestPointOnPoly(path[end], record.pathEnd, target, nullptr);
    }
  }
  std::vector<dtPolyRef> corridor(prefix, prefix + prefixCount);
  corridor.insert(corridor.end(), path.begin() + static_cast<ptrdiff_t>(from),
                  path.begin() + static_cast<ptrdiff_t>(end + 1));
  SteerAlong(slot, corridor.data(), static_cast<int>(corridor.size()), target, record.partial);
  // An index into record.path, not into the corridor: polygons already walked stay in record.path,
  // while the crowd trims its corridor.
  record.segmentEnd = end;
  RefreshCorners(record, slot);
}

// Looks up the next corners at once instead of waiting for the crowd's update, so that distance
// queries right after a new path or a slide do not see old ones.
void NavCrowd::RefreshCorners(AgentRecord& record, dtCrowdAgent& slot) {
  slot.ncorners = slot.corridor.findCorners(
      slot.cornerVerts, slot.cornerFlags, slot.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
      &NavMeshAccess::Query(*mesh_), crowd_->getFilter(record.filter));
}

// Builds the corners from a point to the path's end, with the distance left from each. The
// polygons are the live corridor, which starts where the agent is, plus what has not been fed yet.
// On a link the corridor is left out and only the part from fromIndex counts. Corners at 0, 3 and
// 7 m along the path give suffixes 7, 4 and 0.
void NavCrowd::CacheCorners(AgentRecord& record, const float* from, size_t fromIndex) {
  std::vector<dtPolyRef> polys;
  if (const dtCrowdAgent* slot = Slot(record); slot && !record.onLink) {
    polys.assign(slot->corridor.getPath(),
                 slot->corridor.getPath() + slot->corridor.getPathCount());
  }
  if (fromIndex < record.path.size()) {
    polys.insert(polys.end(), record.path.begin() + static_cast<ptrdiff_t>(fromIndex),
                 record.path.end());
  }
  StraightPath(*mesh_, from, record.pathEnd, polys.data(), static_cast<int>(polys.size()),
               record.corners);
  // At least one corner must exist: the loop below computes size() - 1, and callers read
  // cornerSuffix[0].
  if (record.corners.empty()) {
    record.corners.push_back(FromDetour(from));
  }
  record.cornerSuffix.assign(record.corners.size(), 0.0f);
  for (size_t i = record.corners.size() - 1; i-- > 0;) {
    record.cornerSuffix[i] =
        record.cornerSuffix[i + 1] + Vector3::Distance(record.corners[i], record.corners[i + 1]);
  }
}

// Adds the way along the crowd's live corners to the cached distance from the last of them. With
// live corners after 2 m and another 5 m, and a cached suffix of 4, the result is 11. The full
// straight path is rebuilt only when that last corner is not in the cache, which keeps the call
// cheap enough for each step. It returns 0 without a slot or a path.
float NavCrowd::RemainingDistance(const NavMeshAgent& agent) {
  AgentRecord& record = *agent.record_;
  const dtCrowdAgent* slot = Slot(record);
  if (!slot || !record.hasPath) {
    return 0;
  }
  // Finds a cached corner within 5 cm on the ground plane. The looser 1 m in height allows for
  // differences in surface height without matching a corner on a distant floor.
  auto match = [&](Vector3 point) -> int {
    for (size_t i = 0; i < record.corners.size(); ++i) {
      Vector3 d = record.corners[i] - point;
      if (d.x * d.x + d.z * d.z < 0.05f * 0.05f && std::fabs(d.y) < 1.0f) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  // On a link, what is left of both legs is added to the way from the link's far end. StartLink
  // empties the corners, so the first call during a crossing builds them from linkEnd.
  if (record.onLink) {
    float left = Distance(record.linkFrom, record.linkStart) +
                 Distance(record.linkStart, record.linkEnd) - record.linkTravelled;
    int j = match(FromDetour(record.linkEnd));
    if (j < 0) {
      CacheCorners(record, record.linkEnd, record.linkExit);
      j = 0;
    }
    return std::max(left, 0.0f) + record.cornerSuffix[static_cast<size_t>(j)];
  }
  if (slot->ncorners == 0) {
    return record.segmentEnd + 1 >= record.path.size() ? Distance(slot->npos, record.pathEnd)
                                                       : 0.0f;
  }
  const float* last = &slot->cornerVerts[(slot->ncorners - 1) * 3];
  int j = match(FromDetour(last));
  if (j < 0) {
    CacheCorners(record, slot->npos, record.segmentEnd + 1);
    return record.cornerSuffix[0];
  }
  float length = Distance(slot->npos, slot->cornerVerts);
  for (int i = 1; i < slot->ncorners; ++i) {
    length += Distance(&slot->cornerVerts[(i - 1) * 3], &slot->cornerVerts[i * 3]);
  }
  return length + record.cornerSuffix[static_cast<size_t>(j)];
}

// Rebuilds the corners on each call, so that they begin at the agent's present position. On a link
// that position is put in front, followed by the corners from the link's far end. An agent without
// a path gets an empty result.
NavMeshPath NavCrowd::Path(const NavMeshAgent& agent) {
  NavMeshPath path;
  AgentRecord& record = *agent.record_;
  const dtCrowdAgent* slot = Slot(record);
  if (!slot || !record.hasPath) {
    return path;
  }
  if (record.onLink) {
    CacheCorners(record, record.linkEnd, record.linkExit);
    path.corners.push_back(FromDetour(slot->npos));
  } else {
    CacheCorners(record, slot->npos, record.segmentEnd + 1);
  }
  path.corners.insert(path.corners.end(), record.corners.begin(), record.corners.end());
  path.status = record.partial ? NavPathStatus::PARTIAL : NavPathStatus::COMPLETE;
  return path;
}

// Plans without changing the agent's record or its current path. It returns false if the agent is
// off the mesh or nothing could be planned; the path passed in has been cleared by then.
bool NavCrowd::CalculatePath(const NavMeshAgent& agent, Vector3 target, NavMeshPath& path) const {
  path.Clear();
  const AgentRecord& record = *agent.record_;
  const dtCrowdAgent* slot = Slot(record);
  if (!slot) {
    return false;
  }
  dtQueryFilter filter = MakeFilter(agent.settings_.areaMask, mesh_->AreaCosts(), false);
  PolyPath planned;
  // Someone on a link is not on a walkable polygon, so the plan starts where the link will set the
  // agent down. record.path is kept for the whole crossing, which makes linkExit a valid index
  // here.
  const float* start = record.onLink ? record.linkEnd : slot->npos;
  dtPolyRef startRef = record.onLink ? record.path[record.linkExit] : slot->corridor.getFirstPoly();
  if (!PlanPolyPath(*mesh_, filter, startRef, start, target, planned)) {
    return false;
  }
  StraightPath(*mesh_, planned.start, planned.end, planned.polys.data(),
               static_cast<int>(planned.polys.size()), path.corners);
  path.status = planned.partial ? NavPathStatus::PARTIAL : NavPathStatus::COMPLETE;
  return !path.corners.empty();
}

// On a link the target is only stored and AdvanceLink plans it on landing, so true does not yet
// mean that a path exists. Otherwise a target within 1 mm of the current one keeps the running
// path, unless force is set.
bool NavCrowd::SetDestination(NavMeshAgent& agent, Vector3 target, bool force) {
  AgentRecord& record = *agent.record_;
  if (record.slot < 0 || !IsFinite(target)) {
    return false;
  }
  if (record.onLink) {
    record.hasDestination = true;
    record.destination = target;
    record.destinationAfterLink = true;
    return true;
  }
  if (!force && record.hasPath && record.hasDestination &&
      (record.destination - target).SqrLength() < 1e-6f) {
    return true;
  }
  return Plan(agent, target);
}

void NavCrowd::ResetPath(NavMeshAgent& agent) {
  AgentRecord& record = *agent.record_;
  record.hasDestination = false;
  record.destinationAfterLink = false;
  record.hasPath = false;
  record.corners.clear();
  // During a crossing the path must stay, because AdvanceLink needs its exit polygon to land on.
  // It sees hasPath as false there and clears the path itself.
  if (!record.onLink) {
    record.path.clear();
    if (record.slot >= 0) {
      crowd_->resetMoveTarget(record.slot);
      EditableSlot(record)->ncorners = 0;
    }
  }
}

// Moves the transform first, because the feet are read from it. The result tells whether the agent
// is on the mesh; Relocate does not move the transform back when it is not.
bool NavCrowd::Warp(NavMeshAgent& agent, Vector3 position) {
  Transform& transform = agent.OwnerTransform();
  transform.SetPosition(position);
  AgentRecord& record = *agent.record_;
  record.onLink = false;
  if (dtCrowdAgent* slot = EditableSlot(record)) {
    slot->state = DT_CROWDAGENT_STATE_WALKING;
  }
  Relocate(agent, Feet(agent));
  // A slide in Relocate does not note the pose, so it is done here; otherwise BeforeStep would
  // take the warp for another outside move.
  record.poseVersion = transform.PoseVersion();
  record.written = transform.Position();
  return record.slot >= 0;
}

// The old filter is released before a new one is sought, so a mask used by this agent alone frees
// its slot for the new mask. On a link no new plan is made, since the crossing still depends on
// the current path.
void NavCrowd::AreaMaskChanged(NavMeshAgent& agent) {
  AgentRecord& record = *agent.record_;
  ReleaseFilter(record.filter);
  record.filter = FilterFor(agent.settings_.areaMask);
  if (crowd_ && record.slot >= 0) {
    dtCrowdAgentParams params = ParamsFor(agent, record);
    crowd_->updateAgentParameters(record.slot, &params);
    if (record.hasDestination && !record.onLink) {
      Plan(agent, record.destination);
    }
  }
}

// Brings the crowd's agent in line with its transform and settings before the step: first outside
// moves, then whether it is held, then its parameters, which depend on both.
void NavCrowd::BeforeStep(NavMeshAgent& agent, float seconds) {
  AgentRecord& record = *agent.record_;
  const Transform& transform = agent.OwnerTransform();
  Vector3 position = transform.Position();
  // A new pose version alone is not enough. The position must also differ by more than 1 mm from
  // the one last noted, so changes that leave the agent in place cost no relocation.
  bool moved = !record.poseKnown || (transform.PoseVersion() != record.poseVersion &&
                                     (position - record.written).SqrLength() > 1e-6f);
  const dtCrowdAgent* current = Slot(record);
  // Without updatePosition the transform leads. The crowd's agent has walked on by itself in the
  // last step, so it is brought back to the transform whenever the two have drifted apart.
  if (!moved && current && !agent.settings_.updatePosition && !record.onLink) {
    Vector3 onMesh = FromDetour(current->npos) + Vector3::Up() * agent.settings_.baseOffset;
    moved = (onMesh - position).SqrLength() > 1e-6f;
  }
  if (moved) {
    Relocate(agent, Feet(agent));
  }
  record.poseKnown = true;
  record.poseVersion = transform.PoseVersion();
  record.written = position;
  // Fetched again because Relocate may have given the agent another slot, or none.
  dtCrowdAgent* slot = EditableSlot(record);
  if (!slot) {
    return;
  }
  const auto& s = agent.settings_;
  // The distance is the costly part, so it is asked for last and only when a stopping distance is
  // set. An agent on a link is not held by that distance, which would leave it halfway across.
  record.held = s.speed <= 0 || s.stopped ||
                (record.hasPath && !record.onLink && s.stoppingDistance > 0 &&
                 RemainingDistance(agent) <= s.stoppingDistance);
  // AfterStep uses heldAt to undo any push the agent gets during the step.
  if (record.held) {
    dtVset(slot->vel, 0, 0, 0);
    dtVcopy(record.heldAt, slot->npos);
  }
  dtCrowdAgentParams params = ParamsFor(agent, record);
  if (!s.autoBraking && !record.held) {
    params.maxSpeed *= BrakingCancel(record, *slot, s.radius, s.speed, seconds);
  }
  crowd_->updateAgentParameters(record.slot, &params);
}

// Returns the factor on maximum speed that undoes the crowd's slowing. With radius 0.5 it begins
// at 1 m; at 0.25 m the crowd scales by 0.25 and this returns 4. Very close, step limits it: at
// speed 4 and 0.02 s the step is 0.08 m, so at 0.04 m the factor is 12.5, the speed comes to 2,
// and the agent covers exactly 0.04 m.
float NavCrowd::BrakingCancel(AgentRecord& record, dtCrowdAgent& slot, float radius, float speed,
                              float seconds) {
  // The crowd scales its desired speed by (distance to the corridor's end) / (two radii) once
  // that end is among its next corners.
  const float slowDown = radius * 2;
  const float* end = slot.corridor.getTarget();
  const float distance = dtVdist2D(slot.npos, end);
  if (record.onLink || slot.state != DT_CROWDAGENT_STATE_WALKING || distance >= slowDown ||
      slot.corridor.getPathCount() == 0) {
    return 1;
  }
  // The slowing applies only when the corridor's end is the last of the next corners, so these are
  // refreshed and checked for the end flag first.
  RefreshCorners(record, slot);
  if (slot.ncorners == 0 || (slot.cornerFlags[slot.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
    return 1;
  }
  // Within a step of the end the agent is given just what reaches it, so it stops there.
  const float step = std::max(speed, 0.01f) * std::max(seconds, 1e-3f);
  return slowDown / std::max(distance, step);
}

// Begins the crossing of the link that follows the fed piece. It needs a polygon after the link to
// land on; without one, or if the link's ends cannot be read, nothing is changed.
void NavCrowd::StartLink(AgentRecord& record, dtCrowdAgent& slot) {
  size_t link = record.segmentEnd + 1;
  if (link + 1 >= record.path.size()) {
    return;
  }
  float start[3];
  float end[3];
  if (dtStatusFailed(NavMeshAccess::Mesh(*mesh_).getOffMeshConnectionPolyEndPoints(
          record.path[record.segmentEnd], record.path[link], start, end))) {
    return;
  }
  record.onLink = true;
  // The agent is usually still short of the entry point, so the crossing has two legs: from here
  // to the link's start, then along the link.
  dtVcopy(record.linkFrom, slot.npos);
  dtVcopy(record.linkStart, start);
  dtVcopy(record.linkEnd, end);
  record.linkTravelled = 0;
  record.linkExit = link + 1;
  record.corners.clear();
  // The crowd leaves agents in this state alone; the module moves it across.
  slot.state = DT_CROWDAGENT_STATE_OFFMESH;
  slot.ncorners = 0;
}

// Moves the agent by distance over both legs and puts it back on the mesh at the end. With a first
// leg of 1 m, a link of 4 m and 3 m travelled, it is 2 m into the second leg, halfway along the
// link. A held agent has speed 0 and waits where it is.
void NavCrowd::AdvanceLink(NavMeshAgent& agent, dtCrowdAgent& slot, float seconds) {
  AgentRecord& record = *agent.record_;
  const float speed = record.held ? 0.0f : std::max(agent.settings_.speed, 0.0f);
  const float first = Distance(record.linkFrom, record.linkStart);
  const float total = first + Distance(record.linkStart, record.linkEnd);
  record.linkTravelled += speed * seconds;
  const bool onFirstLeg = record.linkTravelled < first;
  const float* a = onFirstLeg ? record.linkFrom : record.linkStart;
  const float* b = onFirstLeg ? record.linkStart : record.linkEnd;
  float direction[3];
  dtVsub(direction, b, a);
  // A leg may have no length, if the agent stands right on the entry point; normalizing that would
  // divide by zero.
  if (dtVlen(direction) > 1e-5f) {
    dtVnormalize(direction);
  }
  dtVscale(slot.vel, direction, speed);
  dtVcopy(slot.dvel, slot.vel);
  if (record.linkTravelled < total) {
    float legLength = Distance(a, b);
    float along = onFirstLeg ? record.linkTravelled : record.linkTravelled - first;
    dtVlerp(slot.npos, a, b, legLength > 1e-5f ? along / legLength : 1.0f);
    return;
  }
  // Landing puts the agent exactly on linkEnd and drops any distance beyond it. The corridor is
  // reset to the exit polygon first, because both Plan and Feed build on the corridor's position.
  record.onLink = false;
  dtVcopy(slot.npos, record.linkEnd);
  slot.state = DT_CROWDAGENT_STATE_WALKING;
  slot.corridor.reset(record.path[record.linkExit], record.linkEnd);
  slot.boundary.reset();
  record.corners.clear();
  // A destination set during the crossing replaces the rest of the old path. If it cannot be
  // planned, the path is dropped and the agent stops here.
  if (record.destinationAfterLink) {
    record.destinationAfterLink = false;
    if (!Plan(agent, record.destination)) {
      record.hasPath = false;
    }
  } else if (record.hasPath) {
    Feed(record, slot, nullptr, 0, record.linkExit);
  }
  // Also reached when ResetPath was called during the crossing and left the path for the landing.
  if (!record.hasPath) {
    record.path.clear();
    crowd_->resetMoveTarget(record.slot);
  }
}

// Takes the crowd's result for one agent: continues a crossing, puts a held agent back, starts a
// link that is near or extends the corridor, and then writes the pose.
void NavCrowd::AfterStep(NavMeshAgent& agent, float seconds) {
  AgentRecord& record = *agent.record_;
  dtCrowdAgent* slot = EditableSlot(record);
  if (!slot) {
    return;
  }
  if (record.onLink) {
    AdvanceLink(agent, *slot, seconds);
  } else if (slot->state == DT_CROWDAGENT_STATE_WALKING) {
    if (record.held && dtVdistSqr(slot->npos, record.heldAt) > 0) {
      // Others may have pushed it; a held agent stays where it was.
      slot->corridor.movePosition(record.heldAt, &NavMeshAccess::Query(*mesh_),
                                  crowd_->getFilter(record.filter));
      dtVcopy(slot->npos, slot->corridor.getPos());
      dtVset(slot->vel, 0, 0, 0);
    }
    if (record.hasPath && record.segmentEnd + 1 < record.path.size()) {
      if (IsLink(record.path[record.segmentEnd + 1])) {
        // With radius 0.5 the link starts within 1.125 m of the point Feed aimed at. The height
        // test keeps an agent from starting it while passing above or below.
        float reach = agent.settings_.radius * LINK_TRIGGER_RADII;
        if (dtVdist2DSqr(slot->npos, slot->targetPos) < reach * reach &&
            std::fabs(slot->npos[1] - slot->targetPos[1]) < agent.settings_.height) {
          StartLink(record, *slot);
          AdvanceLink(agent, *slot, 0);
        }
      } else if (slot->corridor.getPathCount() < EXTEND_BELOW) {
        // The rest of the corridor goes in front of the new piece, so that the corridor still
        // begins at the polygon the agent is in.
        std::vector<dtPolyRef> current(slot->corridor.getPath(),
                                       slot->corridor.getPath() + slot->corridor.getPathCount());
        Feed(record, *slot, current.data(), static_cast<int>(current.size()),
             record.segmentEnd + 1);
      }
    }
  }
  WritePose(agent, *slot, seconds);
}

// Heading uses only horizontal velocity, so slopes do not tilt the agent, and below 1 cm/s the
// rotation is left alone because the direction means little. The pose is noted last, so BeforeStep
// does not mistake this write for an outside move.
void NavCrowd::WritePose(NavMeshAgent& agent, const dtCrowdAgent& slot, float seconds) {
  AgentRecord& record = *agent.record_;
  Transform& transform = agent.OwnerTransform();
  const auto& s = agent.settings_;
  if (s.updatePosition) {
    transform.SetPosition(FromDetour(slot.npos) + Vector3::Up() * s.baseOffset);
  }
  if (s.updateRotation) {
    Vector3 heading{slot.vel[0], 0, slot.vel[2]};
    if (heading.SqrLength() > 1e-4f) {
      Quaternion toward = Quaternion::LookRotation(heading);
      transform.SetRotation(
          Quaternion::RotateTowards(transform.Rotation(), toward, s.angularSpeed * seconds));
    }
  }
  record.poseVersion = transform.PoseVersion();
  record.written = transform.Position();
}

void NavCrowd::RemoveSlots(ObstacleRecord& record) {
  if (crowd_) {
    for (int slot : record.slots) {
      crowd_->removeAgent(slot);
    }
  }
  record.slots.clear();
}

// Represents an obstacle by one to four crowd agents that never steer themselves. If nothing has
// changed it only zeroes their velocity, so one that has stopped no longer looks as if it were
// moving. An obstacle without slots is tried again on each update, which lets it in once a full
// crowd has room.
void NavCrowd::PlaceObstacle(NavMeshObstacle& obstacle, float seconds) {
  ObstacleRecord& record = *obstacle.record_;
  const Transform& transform = obstacle.OwnerTransform();
  if (!crowd_ ||
      (!record.dirty && record.poseVersion == transform.PoseVersion() && !record.slots.empty())) {
    if (crowd_ && !record.dirty) {
      for (int slot : record.slots) {
        dtVset(crowd_->getEditableAgent(slot)->vel, 0, 0, 0);
      }
    }
    return;
  }
  // The circles that stand in for the shape, on the ground under it.
  std::vector<Vector3> centres;
  float radius = 0;
  float height = 0;
  Vector3 base = transform.TransformPoint(obstacle.center_);
  if (obstacle.shape_ == NavObstacleShape::BOX) {
    Vector3 alongX = transform.TransformVector({obstacle.size_.x, 0, 0});
    Vector3 alongZ = transform.TransformVector({0, 0, obstacle.size_.z});
    Vector3 up = transform.TransformVector({0, obstacle.size_.y, 0});
    // Only the footprint matters for the circles, so a tilted box is measured by its sides
    // projected onto the ground.
    alongX.y = 0;
    alongZ.y = 0;
    bool xLonger = alongX.Length() >= alongZ.Length();
    Vector3 longSide = xLonger ? alongX : alongZ;
    float length = longSide.Length();
    float width = (xLonger ? alongZ : alongX).Length();
    height = std::max(up.Length(), 0.1f);
    base -= up * 0.5f;
    // Cells of about square shape, each inside one circle.
    int count = std::clamp(static_cast<int>(std::ceil(length / std::max(width, 0.1f))), 1, 4);
    // A box of 6 by 2 gives 3 cells of 2 by 2, a radius of half the diagonal, about 1.41, and
    // centres at -2, 0 and 2 along the long side. A box of 20 by 1 is capped at 4 cells of 5 by 1,
    // with a radius of about 2.55.
    float cell = length / static_cast<float>(count);
    radius = std::max(0.5f * std::sqrt(cell * cell + width * width), 0.05f);
    Vector3 direction = longSide.Normalized();
    for (int i = 0; i < count; ++i) {
      centres.push_back(base +
                        direction * (-0.5f * length + cell * (static_cast<float>(i) + 0.5f)));
    }
  } else {
    Vector3 scale = transform.LossyScale();
    // A circle cannot be stretched, so the larger horizontal scale is taken and the shape is
    // covered in both directions.
    radius = std::max(obstacle.radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z)), 0.05f);
    height = std::max(obstacle.height_ * std::fabs(scale.y), 0.1f);
    centres.push_back(base - Vector3::Up() * (height * 0.5f));
  }
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.collisionQueryRange = radius * 4;
  params.pathOptimizationRange = radius;
  // Slots are kept while the number of circles stays the same, so their last positions can give a
  // velocity below.
  if (record.slots.size() != centres.size()) {
    RemoveSlots(record);
    for (Vector3 centre : centres) {
      float p[3];
      ToDetour(centre, p);
      int slot = crowd_->addAgent(p, &params);
      if (slot < 0) {
        Log::Warning("NavMeshObstacle on '" + obstacle.Owner().Name() +
                     "': the crowd is full; agents do not see it");
        break;
      }
      record.slots.push_back(slot);
      // addAgent moves the point onto the nearest mesh surface, so the true centre is put back. It
      // also makes the first velocity computed below zero.
      dtVcopy(crowd_->getEditableAgent(slot)->npos, p);
    }
  }
  for (size_t i = 0; i < record.slots.size(); ++i) {
    dtCrowdAgent* slot = crowd_->getEditableAgent(record.slots[i]);
    float p[3];
    ToDetour(centres[i], p);
    // Velocity comes from the shift since the last placement: 0.1 m in 0.02 s is 5 m/s, which lets
    // agents avoid where the obstacle is heading. A dirty obstacle may have changed shape or mesh,
    // so its shift is not treated as motion.
    if (seconds > 0 && !record.dirty) {
      dtVsub(slot->vel, p, slot->npos);
      dtVscale(slot->vel, slot->vel, 1.0f / seconds);
    } else {
      dtVset(slot->vel, 0, 0, 0);
    }
    dtVcopy(slot->dvel, slot->vel);
    dtVcopy(slot->npos, p);
    slot->params = params;
    // Frozen: the crowd moves nothing in this state, yet others still see it as a neighbour.
    slot->state = DT_CROWDAGENT_STATE_OFFMESH;
    slot->targetState = DT_CROWDAGENT_TARGET_NONE;
  }
  record.dirty = false;
  record.poseVersion = transform.PoseVersion();
}

// A fresh record has no slots, so PlaceObstacle does the full placement here if there is a crowd,
// and otherwise leaves it to SetMesh.
void NavCrowd::Register(NavMeshObstacle& obstacle) {
  if (!obstacle.record_) {
    obstacle.record_ = std::make_unique<ObstacleRecord>();
  }
  ObstacleRecord& record = *obstacle.record_;
  record = ObstacleRecord{};
  record.crowd = this;
  record.listIndex = obstacles_.size();
  obstacles_.push_back(&obstacle);
  PlaceObstacle(obstacle, 0);
}

// Frees the crowd places first, then closes the gap in the list with the last obstacle, as for
// agents.
void NavCrowd::Unregister(NavMeshObstacle& obstacle) {
  ObstacleRecord& record = *obstacle.record_;
  RemoveSlots(record);
  NavMeshObstacle* last = obstacles_.back();
  obstacles_[record.listIndex] = last;
  last->record_->listIndex = record.listIndex;
  obstacles_.pop_back();
  record.crowd = nullptr;
}

// Runs one step for everything. Agents and obstacles are brought up to date before the crowd
// moves, so it avoids current positions and velocities, and AfterStep runs once all agents have
// moved.
void NavCrowd::Update(float seconds) {
  if (!crowd_) {
    return;
  }
  // Costs are copied on each update, so a change on the mesh takes effect without a rebuild.
  // Unused filters are skipped; FilterFor fills them when they are taken.
  for (size_t i = 0; i < filterMasks_.size(); ++i) {
    if (i == 0 || filterUsers_[i] > 0) {
      dtQueryFilter* filter = crowd_->getEditableFilter(static_cast<int>(i));
      for (int area = 0; area < NavArea::COUNT; ++area) {
        filter->setAreaCost(area, mesh_->AreaCost(area));
      }
    }
  }
  for (NavMeshAgent* agent : agents_) {
    BeforeStep(*agent, seconds);
  }
  for (NavMeshObstacle* obstacle : obstacles_) {
    PlaceObstacle(*obstacle, seconds);
  }
  // With no time passed, outside moves and settings have still been taken over, but nothing is
  // simulated.
  if (seconds <= 0) {
    return;
  }
  crowd_->update(seconds, nullptr);
  for (NavMeshAgent* agent : agents_) {
    AfterStep(*agent, seconds);
  }
}

}  // namespace engine::navigation_internal
