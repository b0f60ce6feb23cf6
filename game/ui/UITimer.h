// A label showing the game-time seconds since it was enabled, as `format` with the seconds
// (SEC) or the minutes and the seconds of the minute (MIN_SEC), cut to whole numbers with
// `integer`. The text is written on every UI pass.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class UITimer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(UITimer)

  enum class Type { SEC = 0, MIN_SEC = 1 };

  Type type = Type::SEC;
  std::string format = "{0}";
  bool integer = true;
  float timer = 0;
  engine::Ref<engine::Text> text;

  // The text for `seconds` under the current settings; none for a type outside the two.
  std::optional<std::string> TextFor(float seconds) const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnUiPass() override;
};

}  // namespace game
