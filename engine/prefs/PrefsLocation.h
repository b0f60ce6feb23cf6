// Where the preference file lives. An explicit path (the app's --prefs flag) wins, then the
// CITYDRIVE_PREFS environment variable, then $XDG_DATA_HOME/citydrive/prefs.sqlite, then
// $HOME/.local/share/citydrive/prefs.sqlite. Empty values count as unset, and a relative
// XDG_DATA_HOME is ignored as the XDG base directory rules say.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::filesystem::path ResolvePrefsPath(std::optional<std::string> flag);

}  // namespace engine
