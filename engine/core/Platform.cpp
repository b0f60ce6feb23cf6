/*
 * Answers which language the desktop uses and opens web pages through xdg-open. SystemLanguage
 * prefers the override, then the locale variables, and maps a two-letter code to a name through
 * the fixed table. OpenUrl checks the address before starting a process, and its result tells only
 * whether that process was started, not whether a page appeared.
 */
#include "engine/core/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

std::optional<std::string>& LanguageOverride() {
  static std::optional<std::string> language;
  return language;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> LANGUAGES = {{
    {"en", "English"},
    {"de", "German"},
    {"fr", "French"},
    {"es", "Spanish"},
    {"it", "Italian"},
    {"pt", "Portuguese"},
    {"ru", "Russian"},
    {"uk", "Ukrainian"},
    {"pl", "Polish"},
    {"tr", "Turkish"},
    {"nl", "Dutch"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"zh", "Chinese"},
    {"ar", "Arabic"},
    {"cs", "Czech"},
}};

}  // namespace

std::string Platform::LanguageFromCode(std::string_view code) {
  for (const auto& [iso, name] : LANGUAGES) {
    if (code == iso) {
      return std::string(name);
    }
  }
  return {};
}

std::string Platform::SystemLanguage() {
  if (LanguageOverride()) {
    return *LanguageOverride();
  }
  // The first variable that is set and not empty decides, even if its language is unknown. With
  // LC_ALL empty and LANG "de_DE.UTF-8" the code is "de" and the result "German"; with LC_ALL "C"
  // the result is "English" whatever LANG says.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) {
      continue;
    }
    std::string_view locale(value);
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
      return "English";
    }
    std::string name = LanguageFromCode(locale.substr(0, 2));
    return name.empty() ? "English" : name;
  }
  return "English";
}

void Platform::OverrideSystemLanguage(std::string language) {
  LanguageOverride() = std::move(language);
}

bool Platform::OpenUrl(std::string_view url) {
  bool schemeOk = url.starts_with("https://") || url.starts_with("http://");
  bool clean = true;
  for (char c : url) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and count
    // as a control character.
    clean = clean && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
  }
  if (!schemeOk || !clean) {
    Log::Warning("OpenUrl refused '" + std::string(url.substr(0, 80)) +
                 "': only plain http(s) addresses are opened");
    return false;
  }
  std::string address(url);
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("OpenUrl: no desktop opener (xdg-open) to show " + address);
    return false;
  }
  return true;
}

}  // namespace engine
