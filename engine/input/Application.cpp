/*
 * Opens web addresses, reports the device's language and holds the quit request. The opener, last
 * address and language override share one mutex-guarded state, while the quit flag is a separate
 * atomic that can be polled without the lock.
 */
#include "engine/input/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

struct ApplicationState {
  std::mutex mutex;
  Application::UrlOpener opener;
  std::string lastUrl;
  std::optional<Language> languageOverride;
};

std::atomic<bool> quitRequested{false};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

bool DesktopOpen(const std::string& url) {
  // A shell that backgrounds the opener and exits at once: nothing is left to reap later.
  std::string shell = "sh";
  std::string flag = "-c";
  std::string script = "xdg-open \"$1\" >/dev/null 2>&1 &";
  std::string name = "open-url";
  // The name fills $0 and the address becomes $1, so the shell never parses the address as part of
  // the script.
  char* argv[] = {
      shell.data(), flag.data(), script.data(), name.data(), const_cast<char*>(url.c_str()),
      nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, shell.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return false;
  }
  int status = 0;
  // Success means the shell ran and exited with 0; the opener's own result is not known here.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool Application::OpenUrl(std::string_view url) {
  UrlOpener opener;
  {
    // The opener is copied under the lock but called after it is released, since an opener that
    // calls back into SetUrlOpener would otherwise deadlock. The address is recorded even if it is
    // empty or fails to open.
    std::lock_guard lock(State().mutex);
    State().lastUrl = std::string(url);
    opener = State().opener;
  }
  if (url.empty()) {
    Log::Warning("Application: OpenUrl was given an empty address");
    return false;
  }
  bool opened = opener ? opener(std::string(url)) : DesktopOpen(std::string(url));
  if (!opened) {
    Log::Warning("Application: could not open the address " + std::string(url));
  }
  return opened;
}

void Application::SetUrlOpener(UrlOpener opener) {
  std::lock_guard lock(State().mutex);
  State().opener = std::move(opener);
}

const std::string& Application::LastOpenedUrl() {
  std::lock_guard lock(State().mutex);
  return State().lastUrl;
}

Language Application::SystemLanguage() {
  {
    std::lock_guard lock(State().mutex);
    if (State().languageOverride) {
      return *State().languageOverride;
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES unset and LANG "de_DE",
    // LANG decides.
    if (value && *value) {
      return LanguageFromLocale(value);
    }
  }
  return Language::UNKNOWN;
}

void Application::SetSystemLanguageOverride(Language language) {
  std::lock_guard lock(State().mutex);
  State().languageOverride = language;
}

void Application::ClearSystemLanguageOverride() {
  std::lock_guard lock(State().mutex);
  State().languageOverride.reset();
}

// Only sets a flag, which stays up until ClearQuitRequest.
void Application::Quit() {
  Log::Info("Application: quit requested");
  quitRequested = true;
}

bool Application::QuitRequested() {
  return quitRequested;
}

void Application::ClearQuitRequest() {
  quitRequested = false;
}

}  // namespace engine
