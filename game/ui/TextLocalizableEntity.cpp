/*
 * Writes a looked-up text into a label, clearing it for a missing entry so that earlier text does
 * not linger.
 */
#include "game/ui/TextLocalizableEntity.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

void TextLocalizableEntity::ApplyValue(const std::optional<std::string>& value) {
  if (auto* label = Owner().GetComponent<engine::Text>()) {
    label->text = value.value_or(std::string());
  }
}

}  // namespace game
