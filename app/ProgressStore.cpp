/*
 * Resolves the path once, opens the SQLite store there and makes it the current preference store,
 * with the returned path telling the caller whether progress reaches a file.
 */
#include "app/ProgressStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsLocation.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {

std::optional<std::filesystem::path> InstallProgressStore(
    const std::optional<std::string>& flagPath) {
  std::filesystem::path path = engine::ResolvePrefsPath(flagPath);
  try {
    engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(path));
    engine::Log::Info("Progress is kept in " + path.string());
    return path;
  } catch (const engine::PrefsPathError&) {
    throw;  // the user named the wrong thing: stop rather than play without saving
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Error("Cannot open the progress file " + path.string() + " (" + e.what() +
                       "); this session's progress will not be saved");
    // Null puts the memory store in place; main dereferences Prefs::Current() later and depends on
    // that.
    engine::Prefs::SetCurrent(nullptr);
    return std::nullopt;
  }
}

}  // namespace app
