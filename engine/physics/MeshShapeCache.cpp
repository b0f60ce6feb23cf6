/*
 * Builds a Bullet triangle tree for a collision mesh once and returns the same shape while some
 * caller still holds it. The map has weak pointers keyed by the mesh's address; the shape holds
 * the mesh itself, so the address of a live entry can't be reused. The valid triangles' indices
 * are copied, but the vertices stay in the mesh.
 */
#include "engine/physics/MeshShapeCache.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::physics_internal {
namespace {

// Bullet reads the vertices in place: three packed floats each.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(btScalar) == sizeof(float));

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::shared_ptr<MeshShape> MeshShapeCache::Get(const std::shared_ptr<const CollisionMesh>& mesh,
                                               const std::string& where) {
  if (!mesh) {
    return nullptr;
  }
  auto found = shapes_.find(mesh.get());
  if (found != shapes_.end()) {
    if (auto shape = found->second.lock()) {
      return shape;
    }
    // The last holder has let go, so this address may now belong to a different mesh and the shape
    // is built afresh.
    shapes_.erase(found);
  }
  auto shape = std::make_shared<MeshShape>();
  shape->source = mesh;
  const size_t vertexCount = mesh->vertices.size();
  size_t dropped = 0;
  // Leftover indices form no triangle: 7 indices give two triangles and the seventh is ignored.
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
    bool valid = a < vertexCount && b < vertexCount && c < vertexCount &&
                 Finite(mesh->vertices[a]) && Finite(mesh->vertices[b]) &&
                 Finite(mesh->vertices[c]);
    if (!valid) {
      ++dropped;
      continue;
    }
    shape->indices.insert(shape->indices.end(),
                          {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
  }
  if (dropped > 0 || mesh->indices.size() % 3 != 0) {
    Log::Warning("Mesh collider on '" + where + "': dropped " + std::to_string(dropped) +
                 " triangles with bad indices or vertices");
  }
  if (shape->indices.empty()) {
    Log::Warning("Mesh collider on '" + where +
                 "' has no valid triangle: it collides with nothing");
    // Nothing is cached on this path, so a later Get for the same mesh scans and warns again.
    return nullptr;
  }
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(shape->indices.size() / 3);
  // Bullet keeps this pointer instead of copying, so the index vector must not change from here
  // on.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(shape->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  // All vertices count, even unused ones, because the kept indices still use the mesh's own
  // numbering.
  part.m_numVertices = static_cast<int>(vertexCount);
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  shape->triangles.addIndexedMesh(part, PHY_INTEGER);
  shape->tree = std::make_unique<btBvhTriangleMeshShape>(&shape->triangles, true);
  shapes_[mesh.get()] = shape;
  return shape;
}

}  // namespace engine::physics_internal
