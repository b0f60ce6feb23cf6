/*
 * Walks scene objects depth first and gathers bake geometry, links and area volumes in world
 * space. Visit settles which NavMeshSource governs an object, and AddGeometry turns that object's
 * colliders or mesh into build sources. Collect starts at each scene root, while CollectSubtree
 * appends one subtree to an input the caller already holds. The order of the walk sets the order
 * of the lists that the input's hash runs over.
 */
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

void AddCollider(NavMeshBuildSource& source, const Matrix4x4& toWorld, const ColliderGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::BOX:
      source.AddBox(toWorld, g.center, g.size);
      break;
    case ColliderGeometry::Kind::SPHERE:
      source.AddBox(toWorld, g.center, Vector3::One() * (2 * g.radius));
      break;
    case ColliderGeometry::Kind::CAPSULE: {
      Vector3 size = Vector3::One() * (2 * g.radius);
      // A capsule is at least as long as its diameter. Radius 0.5 and height 2 along direction 0
      // give a box of (2, 1, 1); height 0.6 gives a cube of side 1.
      float length = std::max(g.height, 2 * g.radius);
      (g.direction == 0 ? size.x : g.direction == 2 ? size.z : size.y) = length;
      source.AddBox(toWorld, g.center, size);
      break;
    }
    case ColliderGeometry::Kind::MESH:
      // Without a mesh nothing is added, and the source already made for this collider stays
      // empty.
      if (g.mesh) {
        source.AddTriangles(toWorld, g.mesh->vertices, g.mesh->indices);
      }
      break;
  }
}

void AddGeometry(const SceneObject& object, const NavMeshSource& marker, NavMeshBuildInput& input) {
  const Matrix4x4 toWorld = object.transform.LocalToWorldMatrix();
  // The reference points into input.sources and holds only until the next source is added, so each
  // caller uses it at once. Every accepted collider gets a source of its own.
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
    fresh().AddTriangles(toWorld, filter->mesh->Vertices(), filter->mesh->Indices());
  }
}

void Visit(const SceneObject& object, const NavMeshSource* inherited, NavMeshBuildInput& input) {
  // An inactive object ends the walk here, so its children, links and volumes are skipped as well.
  if (!object.ActiveSelf()) {
    return;
  }
  const NavMeshSource* marker = inherited;
  // A disabled source counts as absent, so the inherited one still applies.
  if (const NavMeshSource* own = object.GetComponent<NavMeshSource>(); own && own->Enabled()) {
    marker = own;
  }
  if (marker) {
    AddGeometry(object, *marker, input);
  }
  // Links and volumes are taken whether or not a source governs the object.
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
        NavBoxCorners(object.transform.LocalToWorldMatrix(), volume->Center(), volume->Size());
    NavMeshAreaVolumeSource& out = input.volumes.emplace_back();
    // The bottom face in winding order: corners 0, 1, 5, 4 (x then z).
    out.footprint = {corners[0], corners[1], corners[5], corners[4]};
    out.minY = out.maxY = corners[0].y;
    // Rotation can tilt the box, so the height range spans all eight corners and not just the
    // bottom and top faces.
    for (Vector3 c : corners) {
      out.minY = std::min(out.minY, c.y);
      out.maxY = std::max(out.maxY, c.y);
    }
    out.area = volume->Area();
  }
  // An object's own source replaces the inherited one for its subtree even when it excludes
  // children: if A includes children and its child B does not, B's children get no source from
  // either.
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
  // Starts with no inherited source, so markers and inactive objects above root have no effect.
  Visit(root, nullptr, input);
}

}  // namespace engine
