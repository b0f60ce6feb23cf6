/*
 * Runs agents on a bare Detour crowd: each is snapped to the mesh when added, handed one whole
 * corridor per target, and moved with the others by each step. Add comes first, since its index is
 * what SetTarget, Position and Velocity take. SetTarget plans from the agent's current polygon
 * with the filter Add chose for it, and the following Step calls walk that plan. Without a crowd
 * Add and SetTarget report failure, while the other calls need one.
 */
#include "bench/baselines/NavCrowdBaseline.h"

#include <DetourCommon.h>
#include <cstdio>

#include <algorithm>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshAgent.h"

namespace bench {

using namespace engine;

using namespace engine::navigation_internal;

namespace {
constexpr int MAX_CORRIDOR = 255;  // the crowd's corridor holds 256
}  // namespace

struct NavCrowdBaseline::State {
  std::shared_ptr<NavMesh> mesh;
  dtCrowd* crowd = nullptr;
  std::vector<uint32_t> masks;  // filter index -> area mask
  // The crowd is freed in the body, before the members go, so the mesh it was built on is still
  // there.
  ~State() { dtFreeCrowd(crowd); }
};

NavCrowdBaseline::NavCrowdBaseline(std::shared_ptr<NavMesh> mesh, int capacity)
    : state_(std::make_unique<State>()) {
  state_->mesh = std::move(mesh);
  state_->crowd = CreateCrowd(*state_->mesh, capacity);
}

NavCrowdBaseline::~NavCrowdBaseline() = default;

int NavCrowdBaseline::Add(Vector3 position, float radius, float speed, uint32_t areaMask,
                          float separationWeight) {
  State& s = *state_;
  if (!s.crowd) {
    return -1;
  }
  int filter = 0;
  while (filter < static_cast<int>(s.masks.size()) &&
         s.masks[static_cast<size_t>(filter)] != areaMask) {
    ++filter;
  }
  // Agents with equal masks share a filter. With one mask stored and a different one asked for,
  // the search ends at 1, the size, so filter 1 is set up, unless the crowd's filter slots are
  // used up.
  if (filter == static_cast<int>(s.masks.size())) {
    if (filter >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
      return -1;
    }
    s.masks.push_back(areaMask);
    *s.crowd->getEditableFilter(filter) = MakeFilter(areaMask, s.mesh->AreaCosts(), true);
  }
  float nearest[3];
  if (!NearestPoly(*s.mesh, *s.crowd->getFilter(filter), position, NavMeshAgent::BIND_SEARCH,
                   nearest)) {
    return -1;
  }
  dtCrowdAgentParams params = AgentParams(radius, 2.0f, speed, 8.0f, 50, filter);
  params.separationWeight = separationWeight;
  return s.crowd->addAgent(nearest, &params);
}

bool NavCrowdBaseline::SetTarget(int agent, Vector3 target) {
  State& s = *state_;
  if (!s.crowd || agent < 0 || agent >= s.crowd->getAgentCount()) {
    return false;
  }
  // The same plan the engine makes, handed to the crowd with plain Detour calls.
  dtCrowdAgent& a = *s.crowd->getEditableAgent(agent);
  PolyPath path;
  if (!PlanPolyPath(*s.mesh, *s.crowd->getFilter(a.params.queryFilterType),
                    a.corridor.getFirstPoly(), a.npos, target, path)) {
    return false;
  }
  // A path of 300 polygons is cut to its first 255. Its end then lies beyond the last one kept, so
  // the target becomes the point of polygon 254 closest to it.
  int count = std::min(static_cast<int>(path.polys.size()), MAX_CORRIDOR);
  float end[3];
  dtVcopy(end, path.end);
  if (count < static_cast<int>(path.polys.size())) {
    NavMeshAccess::Query(*s.mesh).closestPointOnPoly(path.polys[static_cast<size_t>(count - 1)],
                                                     path.end, end, nullptr);
  }
  SteerAlong(a, path.polys.data(), count, end, path.partial);
  return true;
}

Vector3 NavCrowdBaseline::Position(int agent) const {
  return FromDetour(state_->crowd->getAgent(agent)->npos);
}

Vector3 NavCrowdBaseline::Velocity(int agent) const {
  return FromDetour(state_->crowd->getAgent(agent)->vel);
}

void NavCrowdBaseline::Step(float seconds) {
  state_->crowd->update(seconds, nullptr);
}

}  // namespace bench
