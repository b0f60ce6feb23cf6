/*
 * Parses the offered languages from JSON and keeps one parsed copy for the whole process. Get
 * fills the kept slot through FromJson on first use and Forget empties it. FromJson logs malformed
 * input and goes on with what it could read, so its callers get a usable object, possibly with no
 * languages. The queries scan LanguageStates, whose order is also the index order.
 */
#include "game/ui/LocalizationSettings.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/resources/Resources.h"

namespace game {

namespace {

// A function-local static is built on the first call, whatever order other statics are initialized
// in. An empty optional means not loaded yet.
std::optional<LocalizationSettings>& Kept() {
  static std::optional<LocalizationSettings> kept;
  return kept;
}

// Absent and non-string fields both read as empty text, so a number in place of a name does not
// make get throw.
std::string TextField(const nlohmann::ordered_json& object, std::string_view field) {
  auto it = object.find(field);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

engine::Sprite IconSprite(const std::string& texture) {
  // A state without an icon gets a default sprite and causes no texture lookup.
  if (texture.empty()) {
    return {};
  }
  std::shared_ptr<engine::Texture> picture = engine::TextureLibrary::Get(texture);
  return engine::Sprite::Whole(texture, static_cast<float>(picture->Width()),
                               static_cast<float>(picture->Height()));
}

}  // namespace

const LocalizationSettings& LocalizationSettings::Get() {
  std::optional<LocalizationSettings>& kept = Kept();
  // A failed load is kept too, as default settings, so later calls do not try again until Forget
  // is called.
  if (!kept) {
    std::optional<nlohmann::ordered_json> json = engine::Resources::LoadJson(RESOURCE_NAME);
    kept = json ? FromJson(*json, RESOURCE_NAME) : LocalizationSettings();
  }
  return *kept;
}

// Destroys the kept object, so a reference from an earlier Get must not be used after this call.
void LocalizationSettings::Forget() {
  Kept().reset();
}

LocalizationSettings LocalizationSettings::FromJson(const nlohmann::ordered_json& json,
                                                    std::string_view source) {
  LocalizationSettings settings;
  if (!json.is_object()) {
    engine::Log::Error(engine::Format(
        "LocalizationSettings {0}: expected an object with defaultLanguage and LanguageStates",
        source));
    return settings;
  }
  // An absent defaultLanguage keeps English without a log line; only a name that is present but
  // not recognised is logged.
  if (json.contains("defaultLanguage")) {
    std::string name = TextField(json, "defaultLanguage");
    engine::Language language = engine::ParseLanguage(name);
    if (language == engine::Language::UNKNOWN) {
      engine::Log::Error(engine::Format(
          "LocalizationSettings {0}: defaultLanguage '{1}' is not a language name; using English",
          source, name));
    } else {
      settings.defaultLanguage = language;
    }
  }
  auto states = json.find("LanguageStates");
  if (states == json.end() || !states->is_array()) {
    engine::Log::Error(engine::Format(
        "LocalizationSettings {0}: LanguageStates is missing or not a list", source));
    return settings;
  }
  // Counts skipped entries too, so the logged number is the entry's place in the asset. If entry 0
  // is skipped, the next one is still reported as 1 although it is stored at index 0.
  int index = 0;
  for (const auto& entry : *states) {
    std::string languageName = entry.is_object() ? TextField(entry, "language") : std::string();
    engine::Language language = engine::ParseLanguage(languageName);
    if (language == engine::Language::UNKNOWN) {
      engine::Log::Error(engine::Format(
          "LocalizationSettings {0}: LanguageStates[{1}] has no known language ('{2}'); skipped",
          source, index, languageName));
    } else {
      settings.LanguageStates.push_back(
          {TextField(entry, "name"), language, IconSprite(TextField(entry, "icon"))});
    }
    ++index;
  }
  return settings;
}

std::vector<engine::Language> LocalizationSettings::Languages() const {
  std::vector<engine::Language> languages;
  for (const LanguageState& state : LanguageStates) {
    languages.push_back(state.language);
  }
  return languages;
}

std::map<engine::Language, engine::Sprite> LocalizationSettings::Icons() const {
  std::map<engine::Language, engine::Sprite> icons;
  for (const LanguageState& state : LanguageStates) {
    // emplace does not overwrite, so a language listed twice keeps its first icon, matching
    // IndexOf, which also finds the first state.
    icons.emplace(state.language, state.icon);
  }
  return icons;
}

bool LocalizationSettings::Offers(engine::Language language) const {
  return IndexOf(language) >= 0;
}

int LocalizationSettings::IndexOf(engine::Language language) const {
  for (size_t i = 0; i < LanguageStates.size(); ++i) {
    if (LanguageStates[i].language == language) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace game
