/*
 * Keeps a toggle and a stored preference in step. OnCreated finds the toggle and starts listening;
 * the later steps do nothing without a toggle. Enabling copies the store into the toggle, while
 * changes and disabling copy the toggle back.
 */
#include "game/ui/SettingsToggle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Toggle.h"

namespace game {

bool SettingsToggle::Enabled() const {
  return engine::Prefs::Current()->GetInt(prefsTag, enabledByDefault ? 1 : 0) == 1;
}

void SettingsToggle::SetEnabled(bool enabled) {
  try {
    engine::Prefs::Current()->SetInt(prefsTag, enabled ? 1 : 0);
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Warning("SettingsToggle: could not store " + prefsTag + ": " + e.what());
  }
}

void SettingsToggle::OnCreated() {
  if (!toggle) {
    toggle = Owner().GetComponent<engine::Toggle>();
  }
  if (engine::Toggle* t = toggle.Get()) {
    t->onValueChanged.AddListener(this, &SettingsToggle::HandleToggleChanged);
  }
}

void SettingsToggle::OnEnabled() {
  if (engine::Toggle* t = toggle.Get()) {
    t->SetIsOnWithoutNotify(Enabled());
    // Raised by hand because the silent set skips it. Our own listener hears it too, so even an
    // authored default is written to the store.
    t->onValueChanged(t->IsOn());
  }
}

void SettingsToggle::OnStart() {
  if (engine::Toggle* t = toggle.Get()) {
    t->onValueChanged(t->IsOn());
  }
}

void SettingsToggle::OnDisabled() {
  if (engine::Toggle* t = toggle.Get()) {
    SetEnabled(t->IsOn());
  }
}

void SettingsToggle::HandleToggleChanged(bool isOn) {
  SetEnabled(isOn);
}

}  // namespace game
