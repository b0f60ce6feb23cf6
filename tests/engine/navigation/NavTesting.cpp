/*
 * Builds a small fixed scene out of box colliders marked with navigation areas, turns it into bake
 * input and bakes that into one mesh for the tests. Data flows one way: the scene builder fills a
 * scene, the input function collects it from an engine that lives only for that call, and the mesh
 * function bakes the result on its first call and hands out the same pointer afterwards. Because
 * the pointer is shared, a change one test makes to the mesh is seen by the tests that follow. A
 * separate helper type owns a randomly named scratch folder for as long as it lives.
 */
#include "tests/engine/navigation/NavTesting.h"

#include <random>

#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSourceCollector.h"
#include "engine/physics/BoxCollider.h"

namespace engine::testing {

namespace {
void Block(Scene& scene, const char* name, Vector3 min, Vector3 max, int area) {
  SceneObject& object = scene.CreateObject(name);
  object.transform.SetPosition((min + max) * 0.5f);
  object.AddComponent<BoxCollider>().SetSize(max - min);
  object.AddComponent<NavMeshSource>().SetArea(area);
}
}  // namespace

void BuildNavFixture(Scene& scene) {
  Block(scene, "Road", {-5, -0.5f, -30}, {5, 0, 30}, ROAD);
  Block(scene, "PavementWest", {-15, -0.5f, -30}, {-5, KERB, 30}, PAVEMENT);
  Block(scene, "PavementEast", {5, -0.5f, -30}, {15, KERB, 30}, PAVEMENT);
  // Lies over the road with its top at 0.01 against the road's 0, so on this strip the crossing's
  // face is the upper one.
  Block(scene, "Crossing", {-5, -0.49f, 10}, {5, 0.01f, 14}, CROSSING);
  Block(scene, "Wall", {5, KERB, -0.5f}, {15, 3, 0.5f}, NavArea::NOT_WALKABLE);
  // The building stands on a lawn, which it must carve: Recast sees only a box's faces.
  Block(scene, "Lawn", {15, -0.5f, -30}, {25, 0, 30}, NavArea::WALKABLE);
  Block(scene, "Building", {15, 0, -10}, {25, 8, 10}, NavArea::NOT_WALKABLE);
  // A courtyard of 7 x 10 m inside four walls: an island nothing reaches.
  Block(scene, "Courtyard", {-24, -0.5f, -6}, {-15, 0, 6}, PAVEMENT);
  Block(scene, "CourtWallN", {-24, 0, 5}, {-15, 6, 6}, NavArea::NOT_WALKABLE);
  Block(scene, "CourtWallS", {-24, 0, -6}, {-15, 6, -5}, NavArea::NOT_WALKABLE);
  Block(scene, "CourtWallW", {-24, 0, -6}, {-23, 6, 6}, NavArea::NOT_WALKABLE);
  Block(scene, "CourtWallE", {-16, 0, -6}, {-15, 6, 6}, NavArea::NOT_WALKABLE);

  SceneObject& link = scene.CreateObject("CrossingLink");
  link.transform.SetPosition({0, KERB, -20});
  auto& component = link.AddComponent<NavMeshLink>();
  component.SetStart({-6, 0, 0});
  component.SetEnd({6, 0, 0});
  component.SetArea(CROSSING);
}

NavMeshBuildInput NavFixtureInput(NavMeshBuildSettings settings) {
  // A scene that is never made live: the collector reads builders' scenes before they open.
  Engine engine;
  Scene& scene = engine.CreateScene("NavFixture");
  BuildNavFixture(scene);
  return NavMeshSourceCollector::Collect(scene, settings);
}

std::shared_ptr<NavMesh> NavFixtureMesh() {
  static std::shared_ptr<NavMesh> mesh = NavMeshBaker::Bake(NavFixtureInput());
  return mesh;
}

TempDir::TempDir() {
  std::random_device seed;
  path_ = std::filesystem::temp_directory_path() /
          ("citydrive-nav-" + std::to_string(seed()) + "-" + std::to_string(seed()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code error;
  // This overload reports a failure through `error` instead of throwing, which would end the
  // program if it left a destructor.
  std::filesystem::remove_all(path_, error);
}

}  // namespace engine::testing
