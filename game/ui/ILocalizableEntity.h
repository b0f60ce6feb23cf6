// Something that shows a localised value (a label's text, a source's clip, a material's
// texture) by identifier `ID`. While enabled it follows its manager's onLanguageUpdated, so a
// language switch re-applies it at once. Without a manager set, it takes the first manager of
// its kind in the scene when enabled.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Language.h"
#include "game/ui/ILocalizationManager.h"

namespace game {

class ILocalizableEntity : public engine::Component {
 public:
  static constexpr const char* NOT_ASSIGNED_ERROR =
      "LocalizableEntity - {0} : LocalizationManager is not assigned!";
  static constexpr const char* NOT_AVAILABLE_ERROR =
      "LocalizableEntity - {0} : LocalizationManager is not assigned or not available.";

  engine::Ref<ILocalizationManager> manager;
  std::string ID;

  // Fetches the value of ID and applies it (a missing entry applies none); logs
  // NOT_AVAILABLE_ERROR when the manager is of another kind or has no table.
  void Apply();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

  virtual ILocalizationManager* FindManager() const = 0;
  virtual bool IsCompatible(const ILocalizationManager& candidate) const = 0;
  // Looks ID up in `source` (already known compatible, with a table) and applies the result.
  virtual void ApplyFrom(const ILocalizationManager& source) = 0;

 private:
  void OnLanguageUpdated(engine::Language language);

  engine::Ref<ILocalizationManager> listened_;
};

}  // namespace game
