// Turns the marked objects of a scene into a navigation build input: the geometry under each
// NavMeshSource (in world space, with its area), every NavMeshLink and NavMeshAreaVolume.
// Works on scenes that are not live yet (a builder can bake before the scene opens); objects
// that are inactive themselves or under an inactive parent are left out.
#pragma once

#include "engine/navigation/NavMeshBuildInput.h"

namespace engine {

class Scene;
class SceneObject;

class NavMeshSourceCollector {
 public:
  static NavMeshBuildInput Collect(const Scene& scene, const NavMeshBuildSettings& settings = {});
  // Adds one object's subtree to `input` (as if it were a scene root).
  static void CollectSubtree(const SceneObject& root, NavMeshBuildInput& input);
};

}  // namespace engine
