/*
 * Turns resource names into files under a content root and reads them as text, JSON or XML. Every
 * lookup checks the name, asks for the root afresh and tries the extensions in order; the loaders
 * then read the file found and parse it if needed. The root override is the shared state that can
 * change, and a mutex guards it. Failures come back as empty optionals.
 */
#include "engine/resources/Resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <span>
#include <sstream>

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The order decides which file wins: with both Cars.json and Cars.txt present, "Cars" gives the
// JSON file.
constexpr std::array<std::string_view, 3> EXTENSIONS = {".json", ".xml", ".txt"};

std::mutex rootMutex;
std::filesystem::path rootOverride;

// Slashes inside a name are fine, but ".." is refused anywhere, even in "a..b". The explicit
// length 3 makes the NUL character part of the refused set; without it the literal would end
// before the NUL.
bool IsAcceptableName(std::string_view name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
         name.find_first_of(std::string_view("\\:\0", 3)) == std::string_view::npos;
}

// The file of `name` with one of `extensions`, the first that exists.
std::optional<std::filesystem::path> FindWith(std::string_view name,
                                              std::span<const std::string_view> extensions) {
  if (!IsAcceptableName(name)) {
    Log::Error("Resources: refused name '" + std::string(name) +
               "' (names are relative, without '..', '\\' or ':')");
    return std::nullopt;
  }
  std::filesystem::path root = Resources::Root();
  for (std::string_view extension : extensions) {
    // The extension is appended, not replaced, so a name with a dot stays whole: "v1.2" becomes
    // "v1.2.json".
    std::filesystem::path candidate = root / (std::string(name) + std::string(extension));
    std::error_code error;
    // The error_code overload does not throw on a file system error; such a candidate counts as
    // absent and the next is tried.
    if (std::filesystem::is_regular_file(candidate, error)) {
      return candidate;
    }
  }
  std::string tried;
  for (std::string_view extension : extensions) {
    tried += tried.empty() ? "" : ", ";
    tried += extension;
  }
  Log::Warning("Resources: no '" + std::string(name) + "' (" + tried + ") in " + root.string());
  return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) {
    text << file.rdbuf();
  }
  // The state checked is that of the file, not of the text stream. An empty file makes the
  // insertion set the fail bit on the text stream only, so it still gives an empty string.
  if (!file || file.bad()) {
    Log::Warning("Resources: cannot read " + path.string());
    return std::nullopt;
  }
  return std::move(text).str();
}

// The content an installed game carries, at its place relative to the running binary.
std::optional<std::filesystem::path> InstalledContent() {
  std::error_code error;
  // On Linux this link points to the running binary, so the result does not depend on the working
  // directory. Where it cannot be read, there is no installed content.
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  std::filesystem::path content =
      (binary.parent_path() / CITYDRIVE_INSTALLED_CONTENT).lexically_normal();
  if (!std::filesystem::is_directory(content, error)) {
    return std::nullopt;
  }
  return content;
}

}  // namespace

std::filesystem::path Resources::Root() {
  {
    // The inner block releases the lock before the environment and the disk are consulted.
    std::lock_guard lock(rootMutex);
    if (!rootOverride.empty()) {
      return rootOverride;
    }
  }
  if (const char* fromEnvironment = std::getenv("CITYDRIVE_CONTENT_DIR");
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    return fromEnvironment;
  }
  // Looked up once per process, on the first call that gets this far, while the override and the
  // environment are checked on each call.
  static const std::optional<std::filesystem::path> installed = InstalledContent();
  if (installed) {
    return *installed;
  }
  return CITYDRIVE_CONTENT_DIR;  // a developer's build, run from its build folder
}

// Takes effect from the next lookup; paths already handed out keep the old root.
void Resources::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(rootMutex);
  rootOverride = std::move(root);
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) {
  return FindWith(name, EXTENSIONS);
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name,
                                                     std::span<const std::string_view> extensions) {
  return FindWith(name, extensions);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  std::optional<std::filesystem::path> path = Find(name);
  return path ? ReadFile(*path) : std::nullopt;
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view name) {
  // Restricting the list to one extension keeps a .txt or .xml file of the same name from reaching
  // the parser.
  constexpr std::array<std::string_view, 1> JSON = {".json"};
  std::optional<std::filesystem::path> path = FindWith(name, JSON);
  std::optional<std::string> text = path ? ReadFile(*path) : std::nullopt;
  if (!text) {
    return std::nullopt;
  }
  std::string problem;
  std::optional<nlohmann::ordered_json> json = ParseJson(*text, &problem);
  if (!json) {
    // Text exists only when a path was found, so the path can be dereferenced here.
    Log::Warning("Resources: " + path->string() + " is not valid JSON: " + problem);
  }
  return json;
}

std::optional<XmlDocument> Resources::LoadXml(std::string_view name) {
  constexpr std::array<std::string_view, 1> XML = {".xml"};
  std::optional<std::filesystem::path> path = FindWith(name, XML);
  std::optional<std::string> text = path ? ReadFile(*path) : std::nullopt;
  if (!text) {
    return std::nullopt;
  }
  // The path is passed as the source name, so a parse error's log line tells which file is
  // malformed.
  return XmlDocument::Parse(*text, path->string());
}

}  // namespace engine
