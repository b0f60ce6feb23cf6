// The base of every localisation manager: it holds the table of the current language (the XML
// document named "<Language>/<fileName>" among the game's resources, or none) and answers raw
// lookups by identifier. The current language is one static choice, kept in the preference
// store; setting it reloads every enabled manager's table and raises its onLanguageUpdated.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/LogThrottle.h"
#include "engine/input/Language.h"
#include "engine/resources/XmlDocument.h"

namespace game {

class ILocalizationManager : public engine::Component {
 public:
  // Plain key of the preference store: the chosen language's name ("English").
  static constexpr std::string_view LANGUAGE_KEY = "application_current_language";
  static constexpr std::string_view NOT_INITIALIZED_ERROR =
      "LocalizationData has not been initialized! Call Create method first.";

  std::string fileName = "Data";
  engine::Event<engine::Language> onLanguageUpdated;

  ILocalizationManager() = default;
  // A copy takes the authored values; its table is loaded when it is created.
  ILocalizationManager(const ILocalizationManager& other)
      : Component(other), fileName(other.fileName), onLanguageUpdated(other.onLanguageUpdated) {}

  // The stored language when it is still offered; else the device's language when offered;
  // else the settings' default. The last two are stored as the choice.
  static engine::Language UserLanguage();
  // Stores the name and tells every enabled manager.
  static void SetUserLanguage(engine::Language language);
  // Raised by SetUserLanguage; enabled managers listen.
  static engine::Delegate<engine::Language>& LanguageChanged();

  // The loaded table, or null.
  const engine::XmlDocument* Data() const { return data_ ? &*data_ : nullptr; }
  bool HasData() const { return data_.has_value(); }

  // The text of the entry `id`; none when absent. Without a table it logs
  // NOT_INITIALIZED_ERROR (at most once in ten seconds, with a count) and gives none.
  std::optional<std::string> GetRawValue(std::string_view id) const;
  // Editing: an existing entry gets the id and text anew; otherwise a new entry goes first
  // (last in an empty table). Without a table it logs NOT_INITIALIZED_ERROR.
  void AddRawValue(std::string_view id, std::string_view raw);
  // Removes the entry `id`; false when there is none.
  bool RemoveValue(std::string_view id);
  // Tables are written by the content tools: at run time this only logs a notice.
  void Save();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnLanguageChanged(engine::Language language);
  void LoadTable(engine::Language language);

  // Labels look texts up every time they show: without a table the error would repeat each one.
  void LogNotInitialized() const;

  std::optional<engine::XmlDocument> data_;
  mutable engine::LogThrottle notInitializedLog_;
};

}  // namespace game
