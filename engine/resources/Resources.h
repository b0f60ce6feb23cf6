// Data assets and text tables loaded by name from the content folder: "Cars" reads Cars.json,
// "English/Data" reads English/Data.xml. A name is a relative path without an extension that
// never leaves the folder; a missing resource gives an absent result and one log line.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources/XmlDocument.h"

namespace engine {

class Resources {
 public:
  // The content folder: the one given to SetRoot, else $CITYDRIVE_CONTENT_DIR, else the one
  // installed beside the running binary (<prefix>/share/citydrive/content), else the source
  // folder the build was configured with.
  static std::filesystem::path Root();
  // An empty path drops the override.
  static void SetRoot(std::filesystem::path root);

  // The text of <name>.json, <name>.xml or <name>.txt, the first that exists. A name that is
  // empty, absolute, or holds "..", a backslash or a colon is refused and logged.
  static std::optional<std::string> LoadText(std::string_view name);
  // <name>.json parsed; absent (and logged) when missing or malformed.
  static std::optional<nlohmann::ordered_json> LoadJson(std::string_view name);
  // <name>.xml parsed (a text table such as "English/Data"); absent when missing or malformed.
  static std::optional<XmlDocument> LoadXml(std::string_view name);

  // The file a name resolves to, if the name is acceptable and such a file exists.
  static std::optional<std::filesystem::path> Find(std::string_view name);
  // The same, for other kinds of file: `extensions` such as {".png"} or {".wav", ".ogg"}.
  static std::optional<std::filesystem::path> Find(std::string_view name,
                                                   std::span<const std::string_view> extensions);
};

}  // namespace engine
