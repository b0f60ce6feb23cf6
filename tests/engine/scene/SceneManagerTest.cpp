/*
 * Drives scene loading frame by frame through a real engine and checks when scenes open, close and
 * become active. Load requests only take effect as the engine steps, so each test asks for a load,
 * steps, and then looks at the result. A marker component writes its lifecycle hooks to a static
 * journal, which is how the tests see the order of events across scenes.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The journal outlives each component and scene, so the destroyed hook of an old scene and the
// created hooks of its successor end up in one sequence. SetUp must clear it, or entries from the
// previous test would remain.
class Marker : public Component {
 public:
  CITYDRIVE_COMPONENT(Marker)
  static inline std::vector<std::string> journal;
  // Overwritten by each created hook, so it holds the number of markers that the latest one could
  // find.
  static inline int findsInCreated = 0;
  std::string tag;

 protected:
  void OnCreated() override {
    findsInCreated = static_cast<int>(FindComponents<Marker>().size());
    journal.push_back(tag + ".created");
  }
  void OnStart() override { journal.push_back(tag + ".start"); }
  void OnDestroyed() override { journal.push_back(tag + ".destroyed"); }
};

void Build(Scene& scene, const std::string& tag, int objects) {
  for (int i = 0; i < objects; ++i) {
    // The tag is set after AddComponent returns, so journal entries carry it only for hooks that
    // run later than that.
    scene.CreateObject(tag + std::to_string(i)).AddComponent<Marker>().tag = tag;
  }
}

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Marker::journal.clear();
    // A scene's position in this list is its build index: Menu 0, City 1, Zone 2, Loading 3.
    SceneManager::SetBuildList({{"Menu", [](Scene& s) { Build(s, "menu", 1); }},
                                {"City", [](Scene& s) { Build(s, "city", 3); }},
                                {"Zone", [](Scene& s) { Build(s, "zone", 1); }},
                                {"Loading", [](Scene& s) { Build(s, "loading", 1); }}});
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Engine engine;
};

TEST_F(SceneManagerTest, SingleLoadReplacesOpenScenesBeforeTheNewSceneIsCreated) {
  SceneManager& scenes = SceneManager::Current();
  scenes.LoadScene(0);
  engine.Step(2);
  EXPECT_TRUE(scenes.IsLoaded(0));
  // Drops the menu's own start-up entries, so that index 0 is the first event of the switch.
  Marker::journal.clear();
  scenes.LoadScene(1);
  EXPECT_TRUE(scenes.IsLoaded(0));  // nothing changes until the end of the frame
  engine.Step();
  EXPECT_FALSE(scenes.IsLoaded(0));
  EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
  // One destroyed entry from the menu plus three created entries from the city.
  ASSERT_GE(Marker::journal.size(), 4u);
  EXPECT_EQ(Marker::journal[0], "menu.destroyed");
  EXPECT_EQ(Marker::findsInCreated, 3);  // the whole scene existed before any created hook
  engine.Step();
  EXPECT_EQ(Marker::journal.back(), "city.start");
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressOverSeveralFramesThenCompletes) {
  SceneManager& scenes = SceneManager::Current();
  scenes.LoadScene(1);
  engine.Step();
  auto op = scenes.LoadSceneAsync(2, LoadMode::ADDITIVE);
  ASSERT_TRUE(op);
  std::vector<float> progress;
  // The cap of 20 frames turns a load that never finishes into a failed check instead of an
  // endless loop.
  while (!op->IsDone() && progress.size() < 20) {
    engine.Step();
    progress.push_back(op->Progress());
  }
  EXPECT_TRUE(op->IsDone());
  EXPECT_GE(progress.size(), 3u);
  EXPECT_LT(progress.front(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(scenes.IsLoaded(1));
  EXPECT_TRUE(scenes.IsLoaded(2));
  // An additive load leaves the earlier scene open and active.
  EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
  auto unload = scenes.UnloadSceneAsync(2);
  engine.Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(scenes.IsLoaded(2));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveSingleLoadsAndBadIndicesAreRefused) {
  SceneManager& scenes = SceneManager::Current();
  scenes.LoadScene(1);
  engine.Step();
  SceneObject& music = engine.CreateObject("Music");
  // Must be marked before the single load below, which closes the open scenes.
  engine.KeepAcrossLoads(music);
  Ref<SceneObject> ref(music);
  scenes.LoadScene(0);
  engine.Step();
  EXPECT_TRUE(ref);
  // Comparing addresses shows it is the same object and not a rebuilt one with the same name.
  EXPECT_EQ(engine.FindObject("Music"), &music);
  LogCapture log;
  scenes.LoadScene(9);
  EXPECT_TRUE(log.Contains("no scene with build index 9"));
  EXPECT_EQ(scenes.LoadSceneAsync(-1), nullptr);
}

}  // namespace
}  // namespace engine
