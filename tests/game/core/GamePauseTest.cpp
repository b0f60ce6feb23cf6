/*
 * Tests that pausing sets the time scale, the sound volume and the pause panel together and raises
 * onGamePaused. The fixture records each raise in order, so a test can check how often listeners
 * were told as well as the final state. Pauses come either from SetPause or from a focus change
 * that is injected and then delivered by a world step. Going online changes one part: time keeps
 * running unless pauseInMultiplayer is set.
 */
#include "game/core/GamePause.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ProcessState.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class GamePauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Subscribed before any GamePause exists, so the raise made while one is being created is
    // recorded too.
    GamePause::onGamePaused.Add([this](bool p) { raised.push_back(p); });
  }
  void TearDown() override { ProcessState::Reset(); }

  GamePause& MakePause() {
    engine::SceneObject& panel = world.Create("PausePanel");
    auto& rect = panel.AddComponent<engine::RectTransform>();
    panel.SetActive(false);
    auto& pause = world.Create("GamePause").AddComponent<GamePause>();
    pause.pauseUI = &rect;
    pause.audioVolumeAtPause = 0.2f;
    // Creating the component already raises false, as the first test shows. Dropping that entry
    // leaves a test with only the raises it causes itself.
    raised.clear();
    return pause;
  }
  bool PanelShown() { return world.scene.FindObject("PausePanel")->ActiveSelf(); }
  // Injecting only queues the change for the input system as far as a test may assume; the step
  // gives GamePause its frame to react.
  void Focus(bool focused) {
    engine::InputSystem::Current().InjectFocus(focused);
    world.Step();
  }

  engine::testing::HeadlessWorld world;
  std::vector<bool> raised;
};

TEST_F(GamePauseTest, ANewScenesPauseStartsUnpausedWithFullVolumeAndTime) {
  // Plays the part of a previous scene that ended while paused: time stopped and sound lowered.
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetVolume(0.1f);
  auto& pause = world.Create("GamePause").AddComponent<GamePause>();
  EXPECT_FALSE(GamePause::Paused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
  // No step has run, so the reset and its raise happen as soon as the component is added.
  EXPECT_EQ(raised, std::vector<bool>{false});
  (void)pause;
}

TEST_F(GamePauseTest, PausingStopsTimeShowsThePanelAndLowersTheSound) {
  GamePause& pause = MakePause();
  pause.SetPause(true);
  EXPECT_TRUE(GamePause::Paused());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.2f);
  // The world is stepped all the same; it is the zero scale that must keep the delta at zero.
  world.Step(10);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);

  pause.SetPause(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(GamePauseTest, ThePauseIsAPlainSwitchNotACounter) {
  GamePause& pause = MakePause();
  pause.SetPause(true);
  pause.SetPause(true);
  pause.SetPause(true);
  pause.SetPause(false);
  EXPECT_FALSE(GamePause::Paused());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // SetPause raises on every call, even when nothing changes: three true, then one false that
  // undoes them all. A repeated focus loss, by contrast, raises nothing.
  EXPECT_EQ(raised, (std::vector<bool>{true, true, true, false}));
}

TEST_F(GamePauseTest, LosingFocusPausesAndRegainingItDoesNotResume) {
  MakePause();
  Focus(false);
  EXPECT_TRUE(GamePause::Paused());
  EXPECT_TRUE(PanelShown());
  Focus(true);
  EXPECT_TRUE(GamePause::Paused());
  // Already paused: a second focus loss changes nothing and raises nothing.
  Focus(false);
  EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(GamePauseTest, LosingFocusWhileTypingDoesNotPause) {
  MakePause();
  engine::InputSystem::Current().SetTextInputActive(true);
  Focus(false);
  EXPECT_FALSE(GamePause::Paused());
  EXPECT_TRUE(raised.empty());
  engine::InputSystem::Current().SetTextInputActive(false);
}

TEST_F(GamePauseTest, PausingOnlineLetsTimeRunUnlessAskedToStopIt) {
  engine::LoopbackServer server;
  engine::NetworkService& service = engine::NetworkService::Current();
  service.SetTransportFactory([&] { return server.CreateTransport(); });
  service.Connect({}, "1.0");
  // The limit of 60 steps ends the wait if the connection never comes up, and the assertion below
  // then stops the test before it checks the online rules while offline.
  for (int i = 0; i < 60 && !service.IsConnected(); ++i) {
    world.Step();
  }
  ASSERT_TRUE(service.IsConnected());

  GamePause& pause = MakePause();
  pause.SetPause(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.2f);

  pause.pauseInMultiplayer = true;
  // Pausing again while paused applies the new setting, so the time scale drops from 1 to 0
  // without a resume in between.
  pause.SetPause(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  pause.SetPause(false);
  // The server is a local and is destroyed before the fixture's world, so the service disconnects
  // and gets two steps while the server still exists.
  service.Disconnect();
  world.Step(2);
}

}  // namespace
}  // namespace game
