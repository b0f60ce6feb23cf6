// Triangle geometry for mesh colliders (the city's static surfaces): vertex positions in the
// collider object's local space and three vertex indices per triangle. Shared between clones;
// treat it as immutable once a collider uses it (build a new mesh to change the shape).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;  // a multiple of 3; out-of-range indices drop the triangle

  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
