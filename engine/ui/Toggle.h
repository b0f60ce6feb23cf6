// An on/off control: a tap flips it while interactable; its check-mark graphic shows exactly
// while it is on; onValueChanged reports each change. SetIsOn notifies, SetIsOnWithoutNotify
// does not (user input always notifies). In a toggle group turning one on turns the others off
// (with the same notification choice), and the last one on cannot be turned off unless the
// group allows switching off.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  CITYDRIVE_COMPONENT(Toggle)

  // The check mark, shown while on.
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return group_.Get(); }
  // Moves the toggle into `group` (null: none).
  void SetGroup(ToggleGroup* group);

  void UpdateVisualState() override;
  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
