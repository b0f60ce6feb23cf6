// Installs the local backends the game runs on as the current services: game services in the
// game's SQLite file, analytics as JSON lines in the data directory, remote settings from the
// content with an optional override in the data directory, whose first fetch starts here.
// Call on the main thread once the engine exists, so the fetch's notice reaches the frame.
#pragma once

#include <filesystem>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

struct LocalServicesOptions {
  std::filesystem::path databaseFile;  // the game's SQLite file; empty keeps services in memory
  std::filesystem::path dataDirectory;
  std::filesystem::path contentDirectory;
  bool analyticsFlagOff = false;  // the command line's "--analytics off"
};

class LocalServices {
 public:
  static constexpr const char* CATALOGUE_FILE = "GameServices.json";
  static constexpr const char* REMOTE_SETTINGS_FILE = "RemoteSettings.json";
  static constexpr const char* REMOTE_OVERRIDE_FILE = "RemoteSettingsOverride.json";
  static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
  static constexpr const char* ANALYTICS_ID_IDENTITY = "analytics_install_id";

  static void Install(const LocalServicesOptions& options, const PreferenceStore& settings);
  // Off when the flag says so or the setting (Analytics::ENABLED_SETTING_KEY) is 0.
  static bool AnalyticsAllowed(const PreferenceStore& settings, bool flagOff);
};

}  // namespace engine
