// The offered languages: the "Settings" data asset, loaded once by name and kept. Each state
// names a language, its display text (in that language) and its icon, in display order;
// `defaultLanguage` is the fallback when neither the stored choice nor the device's language
// is usable. A missing or malformed asset logs and leaves English and no offered languages.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Language.h"
#include "engine/ui/Sprite.h"

namespace game {

struct LanguageState {
  std::string name;
  engine::Language language = engine::Language::ENGLISH;
  engine::Sprite icon;
};

class LocalizationSettings {
 public:
  static constexpr std::string_view RESOURCE_NAME = "Settings";

  engine::Language defaultLanguage = engine::Language::ENGLISH;
  std::vector<LanguageState> LanguageStates;

  // The asset, loaded on first use.
  static const LocalizationSettings& Get();
  // Drops the kept asset, so the next Get loads it again (tests, content reload).
  static void Forget();
  // Reads the asset's JSON form:
  //   {"defaultLanguage": "English",
  //    "LanguageStates": [{"name": "English", "language": "English", "icon": "Icons/English"}]}
  // A state with an unknown language is skipped with a log line naming `source`.
  static LocalizationSettings FromJson(const nlohmann::ordered_json& json, std::string_view source);

  // The `language` of every state, in order.
  std::vector<engine::Language> Languages() const;
  std::map<engine::Language, engine::Sprite> Icons() const;
  bool Offers(engine::Language language) const;
  // The place of `language` in Languages(), or -1.
  int IndexOf(engine::Language language) const;
};

}  // namespace game
