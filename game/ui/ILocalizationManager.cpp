/*
 * Chooses the language, loads its table and reads or edits the entries in it. SetUserLanguage
 * stores the choice and raises LanguageChanged; each listening manager then reloads its table and
 * passes the news on through onLanguageUpdated. Lookups and edits work on the table in memory and
 * need one loaded.
 */
#include "game/ui/ILocalizationManager.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/input/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/core/ProcessState.h"
#include "game/ui/LocalizationSettings.h"

namespace game {

namespace {

void StoreLanguage(engine::Language language) {
  // A failed write is logged and goes no further, so the caller still uses the language for this
  // run.
  try {
    engine::Prefs::Current()->SetString(ILocalizationManager::LANGUAGE_KEY,
                                        engine::LanguageName(language));
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Format("Localization: could not store {0} under {1}: {2}",
                                      engine::LanguageName(language),
                                      ILocalizationManager::LANGUAGE_KEY, e.what()));
  }
}

}  // namespace

engine::Language ILocalizationManager::UserLanguage() {
  const LocalizationSettings& settings = LocalizationSettings::Get();
  std::shared_ptr<engine::PreferenceStore> store = engine::Prefs::Current();
  if (store->HasKey(LANGUAGE_KEY)) {
    std::string stored = store->GetString(LANGUAGE_KEY);
    engine::Language language = engine::ParseLanguage(stored);
    // With no offered languages at all (the settings asset is missing) a valid choice stands.
    if (language != engine::Language::UNKNOWN &&
        (settings.Offers(language) || settings.LanguageStates.empty())) {
      return language;
    }
    // Execution goes on below, where the new choice is stored over the rejected one.
    engine::Log::Warning(
        engine::Format("Localization: stored {0} '{1}' is not an offered language; choosing again",
                       LANGUAGE_KEY, stored));
  }
  engine::Language system = engine::Application::SystemLanguage();
  engine::Language chosen = settings.Offers(system) ? system : settings.defaultLanguage;
  // Storing the choice lets the next call find it under the key instead of consulting the device
  // again.
  StoreLanguage(chosen);
  return chosen;
}

void ILocalizationManager::SetUserLanguage(engine::Language language) {
  // Stored before the event, so a listener that calls UserLanguage() finds the new choice if the
  // write succeeded.
  StoreLanguage(language);
  LanguageChanged().Invoke(language);
}

engine::Delegate<engine::Language>& ILocalizationManager::LanguageChanged() {
  static ProcessWide<engine::Delegate<engine::Language>> languageChanged;
  return languageChanged.Get();
}

std::optional<std::string> ILocalizationManager::GetRawValue(std::string_view id) const {
  if (!data_) {
    LogNotInitialized();
    return std::nullopt;
  }
  // Here a missing entry gives none without a log line; a missing table is the case that gets
  // logged.
  std::optional<engine::XmlNode> node = data_->SelectTextById(id);
  if (!node) {
    return std::nullopt;
  }
  return node->InnerText();
}

void ILocalizationManager::AddRawValue(std::string_view id, std::string_view raw) {
  if (!data_) {
    LogNotInitialized();
    return;
  }
  std::optional<engine::XmlNode> node = data_->SelectTextById(id);
  if (!node) {
    std::optional<engine::XmlNode> table = data_->SelectFirst("data");
    if (!table) {
      engine::Log::Error(engine::Format("Localization: table {0} has no data element", fileName));
      return;
    }
    // The new element is still blank here; its id and text are set below, on the same path that an
    // existing entry takes.
    node = table->Children().empty() ? table->AppendChild("text") : table->PrependChild("text");
    if (!node) {
      return;
    }
  }
  node->SetAttribute("id", id);
  node->SetInnerText(raw);
}

void ILocalizationManager::LogNotInitialized() const {
  notInitializedLog_.Write(engine::LogLevel::ERROR, NOT_INITIALIZED_ERROR);
}

bool ILocalizationManager::RemoveValue(std::string_view id) {
  if (!data_) {
    LogNotInitialized();
    return false;
  }
  std::optional<engine::XmlNode> node = data_->SelectTextById(id);
  // True needs both a matching entry and a successful removal.
  return node && node->Remove();
}

void ILocalizationManager::Save() {
  engine::Log::Info(engine::Format(
      "Localization: table {0} can be saved only in the editor; nothing written", fileName));
}

void ILocalizationManager::OnCreated() {
  // Loaded at creation because OnEnabled announces the language without loading anything itself.
  LoadTable(UserLanguage());
}

void ILocalizationManager::OnEnabled() {
  onLanguageUpdated.Invoke(UserLanguage());
  LanguageChanged().Add(this, &ILocalizationManager::OnLanguageChanged);
}

void ILocalizationManager::OnDisabled() {
  LanguageChanged().Remove(this, &ILocalizationManager::OnLanguageChanged);
}

void ILocalizationManager::OnLanguageChanged(engine::Language language) {
  // The table is replaced before the event, so listeners that look up their values in response
  // read the new language.
  LoadTable(language);
  onLanguageUpdated.Invoke(language);
}

void ILocalizationManager::LoadTable(engine::Language language) {
  // A missing or malformed table is logged by Resources (name and parse error) and reads as none.
  data_ = engine::Resources::LoadXml(
      engine::Format("{0}/{1}", engine::LanguageName(language), fileName));
}

}  // namespace game
