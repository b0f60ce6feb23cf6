/*
 * Looks up a format by identifier, checks that a single argument can fill it, and only then
 * formats it into the label. A missing format and a rejected one both end as an empty optional,
 * which leads to showing arg alone. The check walks the format from left to right, stepping over
 * doubled braces and whole items.
 */
#include "game/ui/LocalizedFormatText.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

bool LocalizedFormatText::TakesOneArgument(std::string_view format) {
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // A closing brace met here lies outside any item, so only the doubled, literal form is
    // allowed: "a}}b" passes and "a}b" does not.
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        ++i;
        continue;
      }
      return false;
    }
    if (c != '{') {
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      ++i;
      continue;
    }
    size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      return false;
    }
    // The same rules as the engine's formatter: an index that reads as 0, then an optional
    // pattern of zeros with at most one dot.
    std::string_view item = format.substr(i + 1, close - i - 1);
    // For "{0:0.0}" the index is "0" and the pattern "0.0". Without a colon the npos length makes
    // substr take the whole item as the index.
    size_t colon = item.find(':');
    std::string_view index = item.substr(0, colon);
    if (index.empty() || index.find_first_not_of('0') != std::string_view::npos) {
      return false;
    }
    std::string_view pattern =
        colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    if (!pattern.empty()) {
      size_t dot = pattern.find('.');
      bool zerosOnly = pattern.find_first_not_of("0.") == std::string_view::npos;
      bool oneDot =
          dot == std::string_view::npos || pattern.find('.', dot + 1) == std::string_view::npos;
      // "0.00" passes; "0.0.0" fails for its second dot, "#" for not being a zero, and "." for
      // having no zero at all.
      if (!zerosOnly || !oneDot || pattern.find('0') == std::string_view::npos) {
        return false;
      }
    }
    // Continue from the closing brace; the loop's increment steps past it, so it is not taken for
    // a stray one.
    i = close;
  }
  return true;
}

void LocalizedFormatText::OnEnabled() {
  auto* label = Owner().GetComponent<engine::Text>();
  if (label == nullptr) {
    return;
  }
  std::optional<std::string> format;
  if (auto* manager = engine::Engine::Current().FindComponent<TextLocalizationManager>()) {
    format = manager->GetValue(formatId);
  }
  if (format && !TakesOneArgument(*format)) {
    engine::Log::Warning(engine::Format(
        "LocalizedFormatText - {0} : format '{1}' of {2} is malformed or takes more than {{0}}",
        Owner().Name(), *format, formatId));
    format.reset();
  }
  label->text = format ? engine::Format(*format, arg) : arg;
}

}  // namespace game
