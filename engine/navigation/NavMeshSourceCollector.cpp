#include "engine/navigation/NavMeshSourceCollector.h"

#include <array>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAreaVolume.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {

// The eight corners of a local box, index bit 0 = +x, bit 1 = +y, bit 2 = +z.
std::array<Vector3, 8> BoxCorners(const Matrix4x4& toWorld, Vector3 center, Vector3 size) {
  std::array<Vector3, 8> corners;
  Vector3 half = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                  (i & 4) ? half.z : -half.z};
    corners[static_cast<size_t>(i)] = toWorld.MultiplyPoint3x4(center + local);
  }
  return corners;
}

// A closed box whose faces all point outward (so its top is a floor and its bottom is not).
void AddBox(NavMeshBuildSource& source, const std::array<Vector3, 8>& corners) {
  static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  Vector3 center;
  for (Vector3 c : corners) {
    center += c * 0.125f;
  }
  for (const auto& face : FACES) {
    auto base = static_cast<uint32_t>(source.vertices.size());
    Vector3 faceCenter;
    for (int k : face) {
      source.vertices.push_back(corners[static_cast<size_t>(k)]);
      faceCenter += corners[static_cast<size_t>(k)] * 0.25f;
    }
    const Vector3* q = &source.vertices[base];
    bool outward = Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), faceCenter - center) >= 0;
    if (outward) {
      source.indices.insert(source.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
      source.indices.insert(source.indices.end(),
                            {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  }
}

void AddTriangles(NavMeshBuildSource& source, const Matrix4x4& toWorld,
                  const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices) {
  source.vertices.reserve(vertices.size());
  for (Vector3 v : vertices) {
    source.vertices.push_back(toWorld.MultiplyPoint3x4(v));
  }
  source.indices = indices;
}

void AddCollider(NavMeshBuildSource& source, const Matrix4x4& toWorld, const ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::BOX:
      AddBox(source, BoxCorners(toWorld, g.center, g.size));
      break;
    case ColliderGeometry::Kind::SPHERE:
      AddBox(source, BoxCorners(toWorld, g.center, Vector3::One() * (2 * g.radius)));
      break;
    case ColliderGeometry::Kind::CAPSULE: {
      Vector3 size = Vector3::One() * (2 * g.radius);
      float length = std::max(g.height, 2 * g.radius);
      (g.direction == 0 ? size.x : g.direction == 2 ? size.z : size.y) = length;
      AddBox(source, BoxCorners(toWorld, g.center, size));
      break;
    }
    case ColliderGeometry::Kind::MESH:
      if (g.mesh) {
        AddTriangles(source, toWorld, g.mesh->vertices, g.mesh->indices);
      }
      break;
  }
}

void AddGeometry(const SceneObject& object, const NavMeshSource& marker, NavMeshBuildInput& input) {
  const Matrix4x4 toWorld = object.transform.LocalToWorldMatrix();
  auto fresh = [&]() -> NavMeshBuildSource& {
    NavMeshBuildSource& source = input.sources.emplace_back();
    source.name = object.Name();
    source.area = marker.Area();
    return source;
  };
  if (marker.Geometry() == NavMeshSourceGeometry::COLLIDERS) {
    for (const Collider* collider : object.GetComponents<Collider>()) {
      if (collider->Enabled() && !collider->IsTrigger()) {
        AddCollider(fresh(), toWorld, collider->Geometry());
      }
    }
  } else if (const MeshFilter* filter = object.GetComponent<MeshFilter>(); filter && filter->mesh) {
    AddTriangles(fresh(), toWorld, filter->mesh->Vertices(), filter->mesh->Indices());
  }
}

void Visit(const SceneObject& object, const NavMeshSource* inherited, NavMeshBuildInput& input) {
  if (!object.ActiveSelf()) {
    return;
  }
  const NavMeshSource* marker = inherited;
  if (const NavMeshSource* own = object.GetComponent<NavMeshSource>(); own && own->Enabled()) {
    marker = own;
  }
  if (marker) {
    AddGeometry(object, *marker, input);
  }
  for (const NavMeshLink* link : object.GetComponents<NavMeshLink>()) {
    if (link->Enabled()) {
      input.links.push_back({object.transform.TransformPoint(link->Start()),
                             object.transform.TransformPoint(link->End()), link->Radius(),
                             link->Bidirectional(), link->Area()});
    }
  }
  for (const NavMeshAreaVolume* volume : object.GetComponents<NavMeshAreaVolume>()) {
    if (!volume->Enabled()) {
      continue;
    }
    auto corners =
        BoxCorners(object.transform.LocalToWorldMatrix(), volume->Center(), volume->Size());
    NavMeshAreaVolumeSource& out = input.volumes.emplace_back();
    // The bottom face in winding order: corners 0, 1, 5, 4 (x then z).
    out.footprint = {corners[0], corners[1], corners[5], corners[4]};
    out.minY = out.maxY = corners[0].y;
    for (Vector3 c : corners) {
      out.minY = std::min(out.minY, c.y);
      out.maxY = std::max(out.maxY, c.y);
    }
    out.area = volume->Area();
  }
  const NavMeshSource* passed = marker && marker->IncludeChildren() ? marker : nullptr;
  for (const Transform* child : object.transform.Children()) {
    Visit(child->Owner(), passed, input);
  }
}

}  // namespace

NavMeshBuildInput NavMeshSourceCollector::Collect(const Scene& scene,
                                                  const NavMeshBuildSettings& settings) {
  NavMeshBuildInput input;
  input.settings = settings;
  for (const SceneObject* root : scene.Roots()) {
    CollectSubtree(*root, input);
  }
  return input;
}

void NavMeshSourceCollector::CollectSubtree(const SceneObject& root, NavMeshBuildInput& input) {
  Visit(root, nullptr, input);
}

}  // namespace engine
