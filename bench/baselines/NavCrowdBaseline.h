// A bare Detour crowd on a navigation mesh with none of the engine layer around it, for the
// navigation benchmark: the same crowd set-up, agent parameters and planned corridors as
// NavigationSystem, with no components, transforms, warps, links or piecewise feeding. The
// benchmark runs the same agents through both, so the difference is the engine layer's cost.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace bench {

class NavCrowdBaseline {
 public:
  NavCrowdBaseline(std::shared_ptr<engine::NavMesh> mesh, int capacity);
  ~NavCrowdBaseline();
  NavCrowdBaseline(const NavCrowdBaseline&) = delete;
  NavCrowdBaseline& operator=(const NavCrowdBaseline&) = delete;

  // The new agent's index, or -1 when it is off the mesh or the crowd is full.
  int Add(engine::Vector3 position, float radius, float speed,
          uint32_t areaMask = engine::NavArea::ALL_AREAS, float separationWeight = 2.0f);
  bool SetTarget(int agent, engine::Vector3 target);
  engine::Vector3 Position(int agent) const;
  engine::Vector3 Velocity(int agent) const;
  void Step(float seconds);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace bench
