/*
 * Adds up frame time from enabling and prints it through a format into a label, counting even when
 * there is no label.
 */
#include "game/ui/UITimer.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"

namespace game {

std::optional<std::string> UITimer::TextFor(float seconds) const {
  switch (type) {
    case Type::SEC:
      return engine::Format(format, integer ? std::trunc(seconds) : seconds);
    case Type::MIN_SEC: {
      float minutes = integer ? std::trunc(seconds / 60.0f) : seconds / 60.0f;
      // With integer set, 125.7 seconds give minutes 2 and rest 5; without it, minutes stay
      // fractional at about 2.095 and rest is 5.7.
      float rest = std::fmod(integer ? std::trunc(seconds) : seconds, 60.0f);
      return engine::Format(format, minutes, rest);
    }
  }
  // Reached only when type holds a value outside the enum; OnUiPass then leaves the label as it
  // was.
  return std::nullopt;
}

void UITimer::OnCreated() {
  text = Owner().GetComponent<engine::Text>();
}

void UITimer::OnEnabled() {
  timer = 0;
}

void UITimer::OnFrame() {
  timer += engine::Time::DeltaTime();
}

void UITimer::OnUiPass() {
  if (!text) {
    return;
  }
  if (std::optional<std::string> shown = TextFor(timer)) {
    text->text = *shown;
  }
}

}  // namespace game
