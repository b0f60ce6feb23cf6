#include "engine/services/LocalServices.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/services/Analytics.h"
#include "engine/services/InstallationId.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/ServicesDatabase.h"

namespace engine {

namespace {

// The preference store claims only a file that is empty or already its own, so on a first run
// it makes the file before the services add their tables to it.
void PrepareDatabaseFile(const std::filesystem::path& file) {
  std::error_code error;
  if (file.empty() || std::filesystem::exists(file, error)) {
    return;
  }
  try {
    SqlitePreferenceStore::Open(file);
  } catch (const PrefsWriteError& e) {
    Log::Warning("services: the preference store could not make " + file.string() + ": " +
                 e.what());
  }
}

}  // namespace

void LocalServices::Install(const LocalServicesOptions& options, const PreferenceStore& settings) {
  PrepareDatabaseFile(options.databaseFile);
  ServicesCatalogue catalogue =
      ServicesCatalogue::FromFile(options.contentDirectory / CATALOGUE_FILE);
  GameServices::SetCurrent(
      std::make_shared<LocalGameServices>(options.databaseFile, std::move(catalogue)));

  JsonLinesAnalytics::Options sink;
  sink.file = options.dataDirectory / ANALYTICS_FILE;
  // Its own identity, so analytics lines cannot be joined with the id other players see.
  sink.installId = ServicesDatabase(options.databaseFile)
                       .GetOrCreateIdentity(ANALYTICS_ID_IDENTITY, MakeInstallationId);
  auto analytics = std::make_shared<JsonLinesAnalytics>(std::move(sink));
  analytics->SetEnabled(AnalyticsAllowed(settings, options.analyticsFlagOff));
  if (!analytics->IsEnabled()) {
    Log::Info("analytics: off");
  }
  Analytics::SetCurrent(std::move(analytics));

  auto remote = RemoteSettings::Create({{options.contentDirectory / REMOTE_SETTINGS_FILE, false},
                                        {options.dataDirectory / REMOTE_OVERRIDE_FILE, true}});
  RemoteSettings::SetCurrent(remote);
  remote->Fetch();
}

bool LocalServices::AnalyticsAllowed(const PreferenceStore& settings, bool flagOff) {
  return !flagOff && settings.GetInt(Analytics::ENABLED_SETTING_KEY, 1) != 0;
}

}  // namespace engine
