// An on/off setting on a UI toggle, kept under its own plain key: 1 on, anything else off, the
// authored default when nothing is stored. Every toggle change is stored at once; enabling sets
// the toggle from the store and raises its change event so authored listeners run.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace game {

class SettingsToggle final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(SettingsToggle)

  std::string prefsTag = "toggle";
  bool enabledByDefault = false;
  engine::Ref<engine::Toggle> toggle;

  // Read from the store each time.
  bool Enabled() const;
  void SetEnabled(bool enabled);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  void HandleToggleChanged(bool isOn);
};

}  // namespace game
