/*
 * Keeps a list of toggles and enforces the one-on rule by calling back into their setters. A
 * toggle must already be on when it calls NotifyToggleOn: each other toggle's Set then finds one
 * on and accepts being switched off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  for (Toggle* other : Toggles()) {
    if (other != &toggle) {
      if (notify) {
        other->SetIsOn(false);
      } else {
        other->SetIsOnWithoutNotify(false);
      }
    }
  }
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end()) {
    toggles_.emplace_back(&toggle);
  }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

// Skips refs whose toggle is gone; these stay in toggles_ until the next UnregisterToggle.
std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_) {
    if (t) {
      out.push_back(t.Get());
    }
  }
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles()) {
    if (t->IsOn()) {
      out.push_back(t);
    }
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool allowed = allowSwitchOff;
  // Without this, Toggle::Set would turn the last toggle straight back on. The group's own setting
  // returns after the loop.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) {
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
  std::vector<Toggle*> on = ActiveToggles();
  if (!allowSwitchOff && on.empty() && !toggles_.empty()) {
    if (Toggle* first = Toggles().empty() ? nullptr : Toggles().front()) {
      first->SetIsOn(true);
    }
  } else if (on.size() > 1) {
    // The first in registration order wins: with A off and B and C on, B stays on and C goes off.
    NotifyToggleOn(*on.front());
  }
}

}  // namespace engine
