/*
 * Checks that the settings read their on/off options from a preference store, that a toggle's
 * change reaches the store, and in which order closing is announced. The fixture makes an
 * in-memory store the current one, so a test can write a key without going through a toggle and
 * read back what a toggle saved.
 */
#include "game/ui/GameSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Toggle.h"
#include "game/core/ProcessState.h"
#include "game/ui/SettingsToggle.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  GameSettingsTest() { engine::Prefs::SetCurrent(store); }
  // The process-wide state is reset while the test's store is still the current one. The members
  // go after this body, world before store.
  ~GameSettingsTest() override {
    ProcessState::Reset();
    engine::Prefs::SetCurrent(nullptr);
  }
  // The object stays inactive until its key and default are set, because the option takes its
  // state from the store when it is enabled.
  SettingsToggle& Option(const std::string& key, bool byDefault) {
    engine::SceneObject& o = world.Create(key);
    o.SetActive(false);
    o.AddComponent<engine::Toggle>();
    auto& option = o.AddComponent<SettingsToggle>();
    option.prefsTag = key;
    option.enabledByDefault = byDefault;
    o.SetActive(true);
    return option;
  }

  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
  engine::testing::HeadlessWorld world;
};

TEST_F(GameSettingsTest, OptionsReadTheirKeysWithTheirDefaults) {
  auto& settings = world.Create("Settings").AddComponent<GameSettings>();
  EXPECT_EQ(GameSettings::Instance(), &settings);
  EXPECT_FALSE(settings.DamageEnabled()) << "no toggle: off";
  settings.damage = &Option("damage_enabled", true);
  settings.transmission = &Option("manual_transmission", false);
  EXPECT_TRUE(settings.DamageEnabled());
  EXPECT_FALSE(settings.ManualTransmission());
  // Written straight to the store, so the answer must come from the stored value and not from what
  // the toggle showed before.
  store->SetInt("manual_transmission", 1);
  EXPECT_TRUE(settings.ManualTransmission());
  store->SetInt("damage_enabled", 2);
  EXPECT_FALSE(settings.DamageEnabled()) << "only 1 is on";
  settings.SetEnabled(false);
  EXPECT_EQ(GameSettings::Instance(), nullptr);
}

TEST_F(GameSettingsTest, ATogglesChangesAreStoredAtOnce) {
  SettingsToggle& option = Option("inverse_look", false);
  engine::Toggle& toggle = *option.toggle;
  EXPECT_FALSE(toggle.IsOn()) << "set from the store when enabled";
  toggle.SetIsOn(true);
  EXPECT_EQ(store->GetInt("inverse_look"), 1);
  toggle.SetIsOn(false);
  // The fallback of 7 tells a stored 0 from a missing key.
  EXPECT_EQ(store->GetInt("inverse_look", 7), 0);
}

TEST_F(GameSettingsTest, ClosingRaisesOnCloseBeforeOnSettingsClosed) {
  auto& settings = world.Create("Settings").AddComponent<GameSettings>();
  std::vector<std::string> order;
  settings.onClose.AddListener([&] { order.push_back("onClose"); });
  GameSettings::onSettingsClosed.Add([&] { order.push_back("onSettingsClosed"); });
  settings.Hide();
  EXPECT_EQ(order, (std::vector<std::string>{"onClose", "onSettingsClosed"}));
}

}  // namespace
}  // namespace game
