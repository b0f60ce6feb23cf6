// A small city for mission tests: a settable clock, a memory store, a wallet, a panel with its
// groups, and a mission whose hooks write down what ran.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionUI.h"
#include "game/persistence/PlayerMoney.h"
#include "tests/testing/HeadlessWorld.h"

namespace game::testing {

// Writes the name of each hook to a shared log as it runs, so a test can compare the exact order
// with a list. Add supplies the log.
class RecordingMission : public Mission {
 public:
  CITYDRIVE_COMPONENT(RecordingMission)
  std::vector<std::string>* log = nullptr;

 protected:
  // The pointer is still null while AddComponent runs, so hooks called during that time leave no
  // entry.
  void Note(const std::string& what) {
    if (log) {
      log->push_back(what);
    }
  }
  void OnMissionStart() override { Note("start"); }
  void OnMissionEnd(bool success) override { Note(success ? "end true" : "end false"); }
  // The call is noted even when there is no wallet to pay. The 100 is the sum that the tests
  // expect on top of the default money.
  void OnReward() override {
    Note("reward");
    if (money) {
      money->AddMoney(100);
    }
  }
  void OnMissionReset() override { Note("reset"); }
  void OnMissionDisable() override { Note("disable"); }
};

class MissionTest : public ::testing::Test {
 protected:
  static constexpr int64_t MINUTE = Mission::TICKS_PER_MINUTE;

  // The store becomes current before the wallet is created, so the wallet never meets another
  // store. The clock is pinned to a fixed noon, and from then on tests move it with Advance.
  MissionTest() {
    engine::Prefs::SetCurrent(store);
    engine::Clock::SetNow(engine::TicksFromDate(2026, 3, 1, 12));
    world.Create("Wallet").AddComponent<PlayerMoney>();
  }
  // This body runs before the members are destroyed. The components in the world therefore go down
  // after the system clock is back and with no current store.
  ~MissionTest() override {
    engine::Clock::UseSystem();
    engine::Prefs::SetCurrent(nullptr);
  }

  // With fading off, a test can check a group without waiting for a transition.
  GUIGroup& Group(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = world.Create(name, &parent.transform);
    auto& g = o.AddComponent<GUIGroup>();
    g.fade = false;
    return g;
  }
  // The start prompt and the locked prompt are siblings under the dialog, since they are two faces
  // of it. The other groups hang directly under the panel.
  MissionUI& Panel() {
    engine::SceneObject& root = world.Create("Panel");
    auto& ui = root.AddComponent<MissionUI>();
    ui.enterDialog = &Group(root, "EnterDialog");
    ui.enterUI = &Group(ui.enterDialog->Owner(), "EnterUI");
    ui.enterTimerUI = &Group(ui.enterDialog->Owner(), "EnterTimerUI");
    ui.mainUI = &Group(root, "MainUI");
    ui.finishUI = &Group(root, "FinishUI");
    ui.failUI = &Group(root, "FailUI");
    ui.timerUI = &Group(root, "TimerUI");
    ui.lockTimerText = &world.Create("LockTimer", &root.transform).AddComponent<engine::Text>();
    ui.timer = &world.Create("Timer", &root.transform).AddComponent<engine::Text>();
    return ui;
  }
  // Creates an object named after the mission and fills in the component. The fields are set only
  // after AddComponent, so the object is switched off and on at the end. A test that changes
  // authored fields later must do the same if the enabling hooks have to see them. The world owns
  // the result.
  template <class M = RecordingMission>
  M& Add(const std::string& id, Mission::Type type = Mission::Type::SIDE, MissionUI* ui = nullptr) {
    engine::SceneObject& o = world.Create(id);
    auto& m = o.AddComponent<M>();
    m.missionID = id;
    m.type = type;
    m.ui = ui;
    m.logs = true;
    // Missions that do not derive from RecordingMission, such as a plain timed one, have no log
    // member, so this assignment must not be compiled for them.
    if constexpr (std::is_base_of_v<RecordingMission, M>) {
      m.log = &log;
    }
    // The hooks of the authored values run again, as when the scene is loaded.
    o.SetActive(false);
    o.SetActive(true);
    return m;
  }
  // The wallet made in the constructor must still exist, as the pointer is used without a check.
  PlayerMoney& Wallet() { return *engine::FindComponent<PlayerMoney>(); }
  // Turns seconds into frames at 60 to the second. Adding 0.5 rounds to the nearest frame, so 2.45
  // s gives 147 even if the product falls just short.
  void Seconds(float s) { world.Step(static_cast<int>(s * 60 + 0.5f)); }

  // Declared ahead of the world, the store is built first and destroyed last. Tests also read it
  // directly to check what was saved.
  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
  engine::testing::HeadlessWorld world;
  std::vector<std::string> log;
};

}  // namespace game::testing
