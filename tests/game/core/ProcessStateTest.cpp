/*
 * Checks how long event listeners and scene transaction values last: past a scene change, until
 * one reset, and apart for each engine. The tests add a counting listener and put a value, then
 * raise the event and read the value back. The calls look static, but what they reach depends on
 * which HeadlessWorld is current.
 */
#include "game/core/ProcessState.h"

#include <gtest/gtest.h>

#include "game/core/GlobalEvents.h"
#include "game/core/SceneTransaction.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class ProcessStateTest : public ::testing::Test {
 protected:
  // A destructor body runs before the members are destroyed, so the listeners that captured this
  // are dropped while restarts and world still exist.
  ~ProcessStateTest() override { ProcessState::Reset(); }

  int restarts = 0;
  engine::testing::HeadlessWorld world;
};

TEST_F(ProcessStateTest, TheBusAndTheTransactionOutliveTheScene) {
  GlobalEvents::onRestartPressed.Add([this] { ++restarts; });
  SceneTransaction::Instance().Put(SceneTransaction::LOADING_LEVEL_TAG, 3);
  world.engine.CloseScene(world.scene);
  world.engine.MakeLive(world.engine.CreateScene("Next", 2));
  GlobalEvents::OnRestartPressed();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(SceneTransaction::Instance().GetInt(SceneTransaction::LOADING_LEVEL_TAG, 0), 3);
}

TEST_F(ProcessStateTest, OneResetForgetsEveryListenerAndValue) {
  GlobalEvents::onRestartPressed.Add([this] { ++restarts; });
  GlobalEvents::onIntentToSwitchScene.Add([this](int) { ++restarts; });
  SceneTransaction::Instance().Put(SceneTransaction::LOADING_LEVEL_TAG, 3);
  ProcessState::Reset();
  GlobalEvents::OnRestartPressed();
  GlobalEvents::OnIntentToSwitchScene(1);
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(GlobalEvents::onRestartPressed.Empty());
  EXPECT_FALSE(SceneTransaction::Instance().HasKey(SceneTransaction::LOADING_LEVEL_TAG));
}

TEST_F(ProcessStateTest, ASecondEngineSharesNothingWithTheFirst) {
  GlobalEvents::onRestartPressed.Add([this] { ++restarts; });
  SceneTransaction::Instance().Put(SceneTransaction::LOADING_LEVEL_TAG, 3);
  {
    // The inner scope sets the lifetime of the second engine. Once it is destroyed the first is
    // current again, so the final read gives 3 and not the 7 put here.
    engine::testing::HeadlessWorld second;
    int secondRestarts = 0;
    GlobalEvents::onRestartPressed.Add([&] { ++secondRestarts; });
    EXPECT_FALSE(SceneTransaction::Instance().HasKey(SceneTransaction::LOADING_LEVEL_TAG));
    SceneTransaction::Instance().Put(SceneTransaction::LOADING_LEVEL_TAG, 7);
    GlobalEvents::OnRestartPressed();
    EXPECT_EQ(restarts, 0) << "the first engine's listener is not called from the second";
    EXPECT_EQ(secondRestarts, 1);
  }
  GlobalEvents::OnRestartPressed();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(SceneTransaction::Instance().GetInt(SceneTransaction::LOADING_LEVEL_TAG, 0), 3);
}

}  // namespace
}  // namespace game
