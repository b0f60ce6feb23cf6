// The text manager the rest of the game finds in its scene and asks for localised text by
// identifier ("GetValue"). Entries are the text itself.
#pragma once

#include <string>

#include "game/ui/LocalizationManager.h"

namespace game {

class TextLocalizationManager final : public LocalizationManager<std::string> {
 public:
  CITYDRIVE_COMPONENT(TextLocalizationManager)

 protected:
  std::string FromRaw(const std::string& raw) const override { return raw; }
  std::string ToRaw(const std::string& value) const override { return value; }
};

}  // namespace game
