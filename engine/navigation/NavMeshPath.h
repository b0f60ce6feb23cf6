// A path over the navigation mesh: its corner points from start to end and whether it reaches
// the requested end (COMPLETE), stops at the reachable point nearest to it (PARTIAL), or could
// not be found at all (INVALID, no corners).
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavPathStatus { COMPLETE, PARTIAL, INVALID };

struct NavMeshPath {
  std::vector<Vector3> corners;
  NavPathStatus status = NavPathStatus::INVALID;

  // Metres along the corners; 0 with fewer than two.
  float Length() const {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
      length += Vector3::Distance(corners[i - 1], corners[i]);
    }
    return length;
  }
  void Clear() {
    corners.clear();
    status = NavPathStatus::INVALID;
  }
};

}  // namespace engine
