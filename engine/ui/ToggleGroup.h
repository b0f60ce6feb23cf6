// Makes its toggles mutually exclusive: at most one is on, and unless allowSwitchOff exactly
// one once the group has started (the first toggle is switched on when none is, extra ones
// off). Toggles join a group by pointing at it (Toggle::SetGroup) and count while enabled.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace engine {

class ToggleGroup final : public Component {
 public:
  CITYDRIVE_COMPONENT(ToggleGroup)

  bool allowSwitchOff = false;

  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> Toggles() const;
  // Every toggle off, even when switching off is not allowed.
  void SetAllTogglesOff(bool notify = true);
  void EnsureValidState();

 protected:
  void OnStart() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
