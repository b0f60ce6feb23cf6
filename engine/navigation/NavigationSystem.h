// The navigation of the current engine: the loaded mesh and the crowd every enabled agent and
// obstacle belongs to. At the start of each frame it steps the crowd by the frame's game time,
// so agents have moved before physics and frame hooks run; with no mesh, agents are off it.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildInput.h"

namespace engine {

class Scene;

namespace navigation_internal {
class NavCrowd;
}  // namespace navigation_internal

class NavigationSystem final : public EngineSystem {
 public:
  // Crowd places: each agent takes one, each obstacle one per circle.
  static constexpr int CROWD_CAPACITY = 1024;

  NavigationSystem();
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // The current engine's navigation, added on first use.
  static NavigationSystem& Current();

  // Null while no mesh is loaded.
  NavMesh* Mesh() const;
  const std::shared_ptr<NavMesh>& SharedMesh() const;
  // Replaces the mesh; every enabled agent and obstacle is placed again where it stands.
  void SetNavMesh(std::shared_ptr<NavMesh> mesh);
  // Collects the scene's marked objects, loads `cacheFile` or bakes (and writes it), and makes
  // the result the mesh. Returns it (null when the scene has nothing walkable).
  std::shared_ptr<NavMesh> LoadSceneMesh(const Scene& scene, const NavMeshBuildSettings& settings,
                                         const std::filesystem::path& cacheFile);

  int AgentCount() const;
  int ObstacleCount() const;

  // One crowd step of `seconds` (the frame does this; benchmarks and tools call it directly).
  void Step(float seconds);
  void OnInput() override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  navigation_internal::NavCrowd& Crowd() { return *crowd_; }

  std::unique_ptr<navigation_internal::NavCrowd> crowd_;
};

}  // namespace engine
