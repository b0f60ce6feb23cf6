/*
 * Drives SceneLoader through a build list of three small scenes and checks which scene becomes
 * active, what the loading events report and what remains of the handed-over value. With the
 * preloader, LoadScene leaves a request in SceneLoader::Storage while the loading scene opens, and
 * the loader in that scene then takes the request and loads the target. Without it the target is
 * loaded directly. Background loads move on as the world is stepped, so the tests wait in loops
 * with a frame limit.
 */
#include "game/core/SceneLoader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/ProcessState.h"
#include "game/core/SceneLoaderCanvas.h"
#include "game/core/SceneTransaction.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// These indices are positions in the build list made in SetUp, so the two must be changed
// together. With three entries, 3 is the first index out of range.
constexpr int MENU = 0;
constexpr int CITY = 1;
constexpr int LOADING = 2;

// Reads the hand-over value when the city is created.
class LevelReader final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(LevelReader)
  static inline int level = -1;

 protected:
  void OnCreated() override {
    // Pop reads and removes in one step, which is why the key is gone once the city exists. The
    // fallback -1 tells a missing value from a real level such as 7.
    level = SceneTransaction::Instance().Pop<int>(SceneTransaction::LOADING_LEVEL_TAG, -1);
  }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::SetBuildList({
        {"Menu", [](engine::Scene& s) { s.CreateObject("MenuRoot"); }},
        {"City", [](engine::Scene& s) { s.CreateObject("CityRoot").AddComponent<LevelReader>(); }},
        {"Loading",
         [](engine::Scene& s) {
           engine::SceneObject& root = s.CreateObject("LoadingRoot");
           root.AddComponent<SceneLoader>();
           engine::SceneObject& label = s.CreateObject("Progress", &root.transform);
           auto& text = label.AddComponent<engine::Text>();
           root.AddComponent<SceneLoaderCanvas>().progressText = &text;
         }},
    });
    // Storage is static, so a request from an earlier test could otherwise still be pending when a
    // loading scene opens.
    SceneLoader::Storage::clear();
    SceneLoader::onSceneLoadingStateChanged.Add([this](bool l) { states.push_back(l); });
    SceneLoader::onSceneLoadingProgressChanged.Add([this](float p) { progress.push_back(p); });
    LevelReader::level = -1;
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so world is still there for the
    // reset and for emptying the build list.
    ProcessState::Reset();
    engine::SceneManager::SetBuildList({});
  }
  int Active() { return engine::SceneManager::Current().ActiveSceneIndex(); }

  engine::testing::HeadlessWorld world;
  std::vector<bool> states;
  std::vector<float> progress;
};

TEST_F(SceneLoaderTest, ThePreloaderShowsTheLoadingSceneThenLoadsTheTargetOnce) {
  SceneTransaction::Instance().Put(SceneTransaction::LOADING_LEVEL_TAG, 7);
  // The async flag plays no part with the preloader.
  SceneLoader::LoadScene(CITY, true, false, engine::LoadMode::SINGLE);
  EXPECT_TRUE(SceneLoader::Storage::Instance().loadScene);
  EXPECT_EQ(SceneLoader::Storage::Instance().sceneIndex, CITY);
  int frames = 0;
  // The frame limit makes a stalled load end in the failed assertion below instead of an endless
  // loop.
  while (Active() != LOADING && frames < 20) {
    world.Step();
    ++frames;
  }
  ASSERT_EQ(Active(), LOADING);
  EXPECT_GT(frames, 1) << "the loading scene itself loads in the background";
  // One more frame lets the loader in the newly opened scene pick up the request. By then the
  // request is cleared and a single true has been reported.
  world.Step();
  EXPECT_FALSE(SceneLoader::Storage::Instance().loadScene) << "cleared once the load began";
  EXPECT_EQ(states, std::vector<bool>{true});
  for (int i = 0; i < 20 && Active() != CITY; ++i) {
    world.Step();
  }
  ASSERT_EQ(Active(), CITY);
  EXPECT_EQ(LevelReader::level, 7);
  EXPECT_FALSE(SceneTransaction::Instance().HasKey(SceneTransaction::LOADING_LEVEL_TAG));
  ASSERT_FALSE(progress.empty());
  // Equal neighbours are allowed, since a frame may pass without progress, but a step back is not.
  // The emptiness check above also keeps back() valid.
  for (size_t i = 1; i < progress.size(); ++i) {
    EXPECT_LE(progress[i - 1], progress[i]);
  }
  EXPECT_LE(progress.back(), 1.0f);
  EXPECT_EQ(engine::SceneManager::Current().LoadedSceneCount(), 1);
  world.Step(5);
  EXPECT_EQ(Active(), CITY) << "the request ran once";
}

TEST_F(SceneLoaderTest, TheLoadingSceneOpenedDirectlyLoadsNothing) {
  // Opened without the preloader, the loading scene finds no request in Storage, so its loader
  // raises no state event.
  SceneLoader::LoadScene(LOADING, false, false, engine::LoadMode::SINGLE);
  world.Step(10);
  EXPECT_EQ(Active(), LOADING);
  EXPECT_TRUE(states.empty());
}

TEST_F(SceneLoaderTest, LoadsWithoutThePreloaderGoStraightToTheTarget) {
  SceneLoader::LoadScene(MENU, false, false, engine::LoadMode::SINGLE);
  world.Step();
  EXPECT_EQ(Active(), MENU);
  // An additive load keeps the menu loaded, and the returned operation is the way to learn when
  // the city is ready.
  auto operation = SceneLoader::LoadScene(CITY, false, true, engine::LoadMode::ADDITIVE);
  ASSERT_NE(operation, nullptr);
  for (int i = 0; i < 10 && !operation->IsDone(); ++i) {
    world.Step();
  }
  EXPECT_TRUE(operation->IsDone());
  EXPECT_TRUE(engine::SceneManager::Current().IsLoaded(MENU));
  EXPECT_TRUE(engine::SceneManager::Current().IsLoaded(CITY));
}

TEST_F(SceneLoaderTest, AnIndexOutsideTheBuildListIsLoggedAndIgnored) {
  engine::LogCapture log;
  // 3 is one past the last entry and -1 lies below the first. Both calls return null, and the
  // preloader flag on the first must not leave a request behind.
  EXPECT_EQ(SceneLoader::LoadScene(3, true, true, engine::LoadMode::SINGLE), nullptr);
  EXPECT_EQ(SceneLoader::LoadScene(-1, false, false, engine::LoadMode::SINGLE), nullptr);
  EXPECT_FALSE(SceneLoader::Storage::Instance().loadScene);
  world.Step(5);
  // This 1 is the index reported by the world's own scene. It equals CITY by number, but no city
  // was loaded.
  EXPECT_EQ(Active(), 1) << "the test scene stays";
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "SceneLoader: no scene 3"));
}

TEST_F(SceneLoaderTest, TheCanvasShowsWholePercentsAndPassesTheStateOn) {
  engine::SceneObject& root = world.Create("Canvas");
  auto& text = world.Create("Label", &root.transform).AddComponent<engine::Text>();
  auto& canvas = root.AddComponent<SceneLoaderCanvas>();
  canvas.progressText = &text;
  std::vector<bool> passed;
  canvas.onSceneLoadingStateChanged.AddListener([&](bool l) { passed.push_back(l); });
  // The percentage is cut, not rounded: 0.456 is 45.6 percent and shows as 45%, where rounding
  // would give 46%.
  SceneLoader::onSceneLoadingProgressChanged(0.456f);
  EXPECT_EQ(text.text, "45%");
  SceneLoader::onSceneLoadingProgressChanged(1.0f);
  EXPECT_EQ(text.text, "100%");
  SceneLoader::onSceneLoadingStateChanged(true);
  // An inactive canvas no longer reacts to the static events, so the text stays at 100% and the
  // false below is not passed on.
  root.SetActive(false);
  SceneLoader::onSceneLoadingProgressChanged(0.2f);
  SceneLoader::onSceneLoadingStateChanged(false);
  EXPECT_EQ(text.text, "100%");
  EXPECT_EQ(passed, std::vector<bool>{true});
}

TEST(SceneTransactionTest, TypedReadsFallBackAndPopRemovesAnyway) {
  SceneTransaction& t = SceneTransaction::Instance();
  t.Clear();
  t.Put("k", "text");
  // The stored type must match the one asked for. A string read as an int gives the fallback 5,
  // and Pop below does the same yet still removes the key.
  EXPECT_EQ(t.GetInt("k", 5), 5);
  EXPECT_EQ(t.GetString("k", ""), "text");
  EXPECT_EQ(t.Pop<int>("k", 5), 5);
  EXPECT_FALSE(t.HasKey("k"));
  t.Put("f", 2.5f);
  t.Put("f", 3.5f);
  EXPECT_EQ(t.GetFloat("f", 0), 3.5f);
  // A stored float is not converted to double, so this read falls back to 1.0 although the key
  // holds 3.5.
  EXPECT_EQ(t.Get<double>("f", 1.0), 1.0);
  EXPECT_TRUE(t.Remove("f"));
  EXPECT_FALSE(t.Remove("f"));
}

}  // namespace
}  // namespace game
