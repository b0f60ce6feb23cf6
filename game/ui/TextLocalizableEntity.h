// A label filled from the text table: sets the text of the text element on its own object
// (empty when the identifier is missing).
#pragma once

#include <optional>
#include <string>

#include "game/ui/LocalizableEntity.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

class TextLocalizableEntity final : public LocalizableEntity<TextLocalizationManager> {
 public:
  CITYDRIVE_COMPONENT(TextLocalizableEntity)

 protected:
  void ApplyValue(const std::optional<std::string>& value) override;
};

}  // namespace game
