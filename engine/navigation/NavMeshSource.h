// Marks an object's geometry as input of the navigation bake, with an area. With
// includeChildren (the default) its whole subtree counts too, except children with a source of
// their own, which override it. Only active objects and enabled sources are collected.
#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavArea.h"

namespace engine {

enum class NavMeshSourceGeometry {
  COLLIDERS,      // non-trigger colliders (spheres and capsules as their boxes)
  RENDER_MESHES,  // the MeshFilter's mesh
};

class NavMeshSource final : public Component {
 public:
  CITYDRIVE_COMPONENT(NavMeshSource)

  int Area() const { return area_; }
  // An area outside 0-14 is refused and logged.
  void SetArea(int area);
  bool IncludeChildren() const { return includeChildren_; }
  void SetIncludeChildren(bool include) { includeChildren_ = include; }
  NavMeshSourceGeometry Geometry() const { return geometry_; }
  void SetGeometry(NavMeshSourceGeometry geometry) { geometry_ = geometry; }

 private:
  int area_ = NavArea::WALKABLE;
  bool includeChildren_ = true;
  NavMeshSourceGeometry geometry_ = NavMeshSourceGeometry::COLLIDERS;
};

}  // namespace engine
