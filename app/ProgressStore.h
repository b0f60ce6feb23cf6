// Installs the player's progress file as the game's preference store.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Opens the SQLite store at the resolved location (flag, CITYDRIVE_PREFS, XDG default). When it
// cannot be opened the game still runs on a memory store, and says so in the log: nothing is
// then saved, and the file on disk is left untouched.
// Returns the file in use, or nothing when the memory store stands in. A path that can never be
// the store (a folder) throws engine::PrefsPathError, with nothing touched.
std::optional<std::filesystem::path> InstallProgressStore(
    const std::optional<std::string>& flagPath);

}  // namespace app
