// The city's walking mesh: loaded once the city has started, cached beside the progress file
// (a temporary one here), and walkable from one walking point to another across the streets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityNavigation.h"
#include "content/scenes/CityScene.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

// Checks that the city's walking mesh is baked, cached and usable for paths, with a directory and
// preference store set up for each test. The cache path follows the current store, so the store
// has to be set, or cleared, before the city is loaded.
class CityNavigationTest : public ContentTest {
 protected:
  void SetUp() override {
    // The seed is 0 unless the tests are shuffled, so the name can repeat between runs; the test's
    // name keeps the tests of one run apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("citydrive-nav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A cache left by an interrupted run would otherwise be there before the first load.
    std::filesystem::remove_all(dir_);
    engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(dir_ / "prefs.sqlite"));
  }
  void TearDown() override {
    // Detach the store first, so the current one never points into a deleted directory.
    engine::Prefs::SetCurrent(nullptr);
    std::filesystem::remove_all(dir_);
  }

  engine::NavMesh* LoadCity() {
    engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(CityScene::NAME));
    world.Step(2);
    return engine::NavigationSystem::Current().Mesh();
  }

  std::filesystem::path dir_;
};

TEST_F(CityNavigationTest, TheStartedCityHasAMeshCachedBesideTheProgressFile) {
  ASSERT_TRUE(LoadCity());
  EXPECT_EQ(CityNavigation::CacheFile(), dir_ / CityNavigation::CACHE_FILE);
  EXPECT_TRUE(std::filesystem::exists(dir_ / CityNavigation::CACHE_FILE));
  auto written = std::filesystem::last_write_time(dir_ / CityNavigation::CACHE_FILE);
  // A second start reads the cache instead of baking and writing it again.
  ASSERT_TRUE(LoadCity());
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / CityNavigation::CACHE_FILE), written);
}

TEST_F(CityNavigationTest, AWalkerFindsAPathBetweenWalkingPointsOverPavementsAndCrossings) {
  engine::NavMesh* mesh = LoadCity();
  ASSERT_TRUE(mesh);
  const CityLayout* layout = CityLayoutAsset::Get();
  ASSERT_TRUE(layout);
  ASSERT_GE(layout->walkPoints.size(), 2u);
  const LayoutPoint& a = layout->walkPoints.front().position;
  // With at least two points, half the size is never index 0: 2 points give index 1, 10 give index
  // 5.
  const LayoutPoint& b = layout->walkPoints[layout->walkPoints.size() / 2].position;
  // The road area is left out, so streets can be passed only at crossings.
  uint32_t walking = engine::NavArea::Mask(engine::NavArea::WALKABLE) |
                     engine::NavArea::Mask(CityNavigation::PAVEMENT_AREA) |
                     engine::NavArea::Mask(CityNavigation::CROSSING_AREA);
  engine::NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({a.x, a.y, a.z}, {b.x, b.y, b.z}, walking, path));
  EXPECT_EQ(path.status, engine::NavPathStatus::COMPLETE);
  // No path is shorter than the straight line; the half unit allows for ends moved onto the mesh.
  // Points 40 apart need at least 39.5.
  EXPECT_GE(path.Length(), engine::Vector3::Distance({a.x, a.y, a.z}, {b.x, b.y, b.z}) - 0.5f);
  // Plain walkable ground is left out of this mask, unlike the path's.
  auto onPavement = mesh->SamplePosition({a.x, a.y, a.z}, 1.0f,
                                         engine::NavArea::Mask(CityNavigation::PAVEMENT_AREA) |
                                             engine::NavArea::Mask(CityNavigation::CROSSING_AREA));
  EXPECT_TRUE(onPavement.has_value()) << "walking points lie on pavements or crossings";
}

TEST_F(CityNavigationTest, WithoutAProgressFileTheMeshIsBakedAndNothingIsWritten) {
  // Replaces the store from SetUp before the city loads, which leaves the cache without a path.
  engine::Prefs::SetCurrent(nullptr);
  EXPECT_TRUE(CityNavigation::CacheFile().empty());
  ASSERT_TRUE(LoadCity());
  EXPECT_FALSE(std::filesystem::exists(dir_ / CityNavigation::CACHE_FILE));
}

}  // namespace
}  // namespace content::testing
