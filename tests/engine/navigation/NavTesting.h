// The navigation tests' small world: a road (x -5..5) between two pavements (up to x +-15, a
// kerb 0.15 m up) along z -30..30, a crossing strip over the road at z 10..14, an off-mesh link
// over the road at z -20, a wall across the east pavement at z 0, a building on a lawn east
// of it and a walled courtyard west of it (too small to keep). Baked once per test run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {

constexpr int ROAD = 3;
constexpr int PAVEMENT = 4;
constexpr int CROSSING = 5;
constexpr uint32_t PEDESTRIAN = (1u << PAVEMENT) | (1u << CROSSING);
constexpr uint32_t CAR = (1u << ROAD) | (1u << CROSSING);
constexpr float KERB = 0.15f;

// Adds the fixture's objects (marked for the bake) to a scene.
void BuildNavFixture(Scene& scene);
NavMeshBuildInput NavFixtureInput(NavMeshBuildSettings settings = {});
// The fixture baked with default settings, shared by every test.
std::shared_ptr<NavMesh> NavFixtureMesh();

// Keeps the console quiet while it lives, as HeadlessWorld does, for tests without a world.
class QuietConsole {
 public:
  QuietConsole() { Log::SetConsoleEnabled(false); }
  ~QuietConsole() { Log::SetConsoleEnabled(true); }
};

class NavQuietTest : public ::testing::Test {
 protected:
  QuietConsole quiet;
};

// A scratch folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A headless world with the fixture mesh loaded into its navigation.
class NavWorldTest : public ::testing::Test {
 protected:
  NavWorldTest() { nav.SetNavMesh(NavFixtureMesh()); }
  void Steps(int frames) { world.Step(frames); }

  HeadlessWorld world;
  NavigationSystem& nav = NavigationSystem::Current();
};

}  // namespace engine::testing
