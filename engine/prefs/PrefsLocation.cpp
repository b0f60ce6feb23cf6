/*
 * Tries the possible places in order of precedence and returns the first usable one. It only
 * builds a path: no folder or file is created or checked here, and a relative flag or
 * CITYDRIVE_PREFS value is returned as it is.
 */
#include "engine/prefs/PrefsLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

const char* const FILE_NAME = "prefs.sqlite";
const char* const APP_FOLDER = "citydrive";

// Treats an empty variable as unset and copies the value, since the environment's own storage can
// change later.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

std::optional<std::string> HomeFolder() {
  if (std::optional<std::string> home = Env("HOME")) {
    return home;
  }
  // Services and sandboxes may run without HOME; the password database still knows it.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A user without an entry gives return value 0 with a null result, so both are tested. The
  // strings of the entry lie in the buffer, so the folder is copied out before returning.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir && *result->pw_dir) {
    return std::string(result->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path ResolvePrefsPath(std::optional<std::string> flag) {
  if (flag && !flag->empty()) {
    return *flag;
  }
  if (std::optional<std::string> fromEnv = Env("CITYDRIVE_PREFS")) {
    return *fromEnv;
  }
  if (std::optional<std::string> dataHome = Env("XDG_DATA_HOME")) {
    std::filesystem::path base(*dataHome);
    if (base.is_absolute()) {
      return base / APP_FOLDER / FILE_NAME;
    }
    // Not fatal: the search goes on with the home folder.
    Log::Warning("prefs: ignoring XDG_DATA_HOME '" + *dataHome + "': it must be an absolute path");
  }
  if (std::optional<std::string> home = HomeFolder()) {
    return std::filesystem::path(*home) / ".local" / "share" / APP_FOLDER / FILE_NAME;
  }
  Log::Warning(
      "prefs: neither XDG_DATA_HOME nor HOME is set; keeping preferences in the current folder");
  return std::filesystem::path(APP_FOLDER) / FILE_NAME;
}

}  // namespace engine
