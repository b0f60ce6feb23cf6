// The settings panel of a scene (one per scene, the static Instance while enabled) and the three
// on/off options the game reads: car damage, manual transmission and inverted look, each read
// from the store on every access. Hiding the panel raises onClose, then onSettingsClosed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ProcessState.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/SettingsToggle.h"

namespace game {

class GameSettings final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GameSettings)

  // The panel; optional.
  engine::Ref<GUIGroup> ui;
  engine::Ref<SettingsToggle> damage;
  engine::Ref<SettingsToggle> transmission;
  engine::Ref<SettingsToggle> inverse;
  engine::Event<> onClose;
  static inline ProcessWideDelegate<> onSettingsClosed;

  // The enabled settings of the scene, or null.
  static GameSettings* Instance();
  static void ShowSettings();

  void Show();
  void Hide();

  // False for an option without its toggle.
  bool DamageEnabled() const;
  bool ManualTransmission() const;
  bool InverseControl() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace game
