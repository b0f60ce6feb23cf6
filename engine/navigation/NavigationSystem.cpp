/*
 * Passes the system's calls on to one NavCrowd, which holds the mesh as well as the agents and
 * obstacles, so no second mesh pointer has to be kept in step here. The frame reaches the crowd
 * through OnInput and Step, while LoadSceneMesh collects, loads or bakes, and then installs the
 * result.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSourceCollector.h"

namespace engine {

NavigationSystem::NavigationSystem() : crowd_(std::make_unique<navigation_internal::NavCrowd>()) {}
// Defined here because unique_ptr needs the complete NavCrowd type to delete it.
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Current() {
  return Engine::Current().GetOrAddSystem<NavigationSystem>();
}

NavMesh* NavigationSystem::Mesh() const {
  return crowd_->Mesh().get();
}

const std::shared_ptr<NavMesh>& NavigationSystem::SharedMesh() const {
  return crowd_->Mesh();
}

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
  crowd_->SetMesh(std::move(mesh));
}

std::shared_ptr<NavMesh> NavigationSystem::LoadSceneMesh(const Scene& scene,
                                                         const NavMeshBuildSettings& settings,
                                                         const std::filesystem::path& cacheFile) {
  NavMeshBuildInput input = NavMeshSourceCollector::Collect(scene, settings);
  std::shared_ptr<NavMesh> mesh = NavMeshCache::LoadOrBake(input, cacheFile);
  // Set even when null, so a scene with nothing walkable does not keep the previous mesh.
  SetNavMesh(mesh);
  return mesh;
}

int NavigationSystem::AgentCount() const {
  return crowd_->AgentCount();
}
int NavigationSystem::ObstacleCount() const {
  return crowd_->ObstacleCount();
}

void NavigationSystem::Step(float seconds) {
  crowd_->Update(seconds);
}

void NavigationSystem::OnInput() {
  Step(Time::DeltaTime());
}

}  // namespace engine
