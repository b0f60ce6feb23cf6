// A point found on the navigation mesh by a query: where, the surface or edge normal there,
// how far from the query's origin, and the area of the polygon it lies on.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
  Vector3 position;
  Vector3 normal;
  float distance = 0;
  int area = 0;
};

}  // namespace engine
