// The language picker: while enabled, the drop-down on its object lists every offered language
// (display name and icon) with the current one chosen (the default language when the current
// one is not offered; nothing chosen when neither is). Choosing an entry sets the language.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace game {

class LanguageDropDown final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(LanguageDropDown)

  engine::Ref<engine::Dropdown> dropdown;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnValueChanged(int index);
};

}  // namespace game
