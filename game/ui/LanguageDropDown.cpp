/*
 * Fills a drop-down from the kept language settings and stores the language picked there. Options
 * are added in the order of LanguageStates, so a drop-down index serves directly as a state index
 * in both directions. Disabling empties the list and stops listening, so the next enabling does
 * not add the languages a second time.
 */
#include "game/ui/LanguageDropDown.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "game/ui/ILocalizationManager.h"
#include "game/ui/LocalizationSettings.h"

namespace game {

void LanguageDropDown::OnEnabled() {
  dropdown = Owner().GetComponent<engine::Dropdown>();
  if (!dropdown) {
    return;
  }
  const LocalizationSettings& settings = LocalizationSettings::Get();
  std::vector<engine::DropdownOption> options;
  for (const LanguageState& state : settings.LanguageStates) {
    options.push_back({state.name, state.icon});
  }
  dropdown->AddOptions(options);
  int index = settings.IndexOf(ILocalizationManager::UserLanguage());
  if (index < 0) {
    index = settings.IndexOf(settings.defaultLanguage);
  }
  if (index >= 0) {
    // Set silently, and before the listener is added, so showing the current language does not
    // count as a choice.
    dropdown->SetValueWithoutNotify(index);
  }
  dropdown->RefreshShownValue();
  dropdown->onValueChanged.AddListener(this, &LanguageDropDown::OnValueChanged);
}

void LanguageDropDown::OnDisabled() {
  if (dropdown) {
    dropdown->ClearOptions();
    dropdown->onValueChanged.RemoveListener(this, &LanguageDropDown::OnValueChanged);
  }
}

void LanguageDropDown::OnValueChanged(int index) {
  const LocalizationSettings& settings = LocalizationSettings::Get();
  if (index >= 0 && index < static_cast<int>(settings.LanguageStates.size())) {
    ILocalizationManager::SetUserLanguage(settings.LanguageStates[index].language);
  }
}

}  // namespace game
