/*
 * Publishes the enabled settings object in a process-wide slot and answers option queries through
 * its toggles. Enabling fills the slot and switches the panel off directly, without a fade or the
 * close events.
 */
#include "game/ui/GameSettings.h"

#include "engine/core/SceneObject.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/SettingsToggle.h"

namespace game {

namespace {

engine::Ref<GameSettings>& InstanceSlot() {
  static ProcessWide<engine::Ref<GameSettings>> instance;
  return instance.Get();
}

bool IsOn(const engine::Ref<SettingsToggle>& toggle) {
  const SettingsToggle* t = toggle.Get();
  return t != nullptr && t->Enabled();
}

}  // namespace

GameSettings* GameSettings::Instance() {
  return InstanceSlot().Get();
}

void GameSettings::ShowSettings() {
  if (GameSettings* settings = Instance()) {
    settings->Show();
  }
}

void GameSettings::Show() {
  if (GUIGroup* group = ui.Get()) {
    group->Show();
  }
}

void GameSettings::Hide() {
  if (GUIGroup* group = ui.Get()) {
    group->Hide();
  }
  // Both events are raised even when there is no panel to hide.
  onClose();
  onSettingsClosed();
}

bool GameSettings::DamageEnabled() const {
  return IsOn(damage);
}
bool GameSettings::ManualTransmission() const {
  return IsOn(transmission);
}
bool GameSettings::InverseControl() const {
  return IsOn(inverse);
}

void GameSettings::OnEnabled() {
  InstanceSlot() = this;
  if (GUIGroup* group = ui.Get()) {
    group->Owner().SetActive(false);
  }
}

void GameSettings::OnDisabled() {
  // Another settings object may have taken the slot since; its entry must survive this one being
  // disabled.
  if (InstanceSlot().Get() == this) {
    InstanceSlot() = nullptr;
  }
}

}  // namespace game
