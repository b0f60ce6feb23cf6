// Reading a text table from untrusted XML: parse, look entries up by an id taken from the input
// (quotes and all), read their text, and print the document. Nothing may crash, and a document
// that parsed prints as XML that parses again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resources/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;

  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line is the id to look up, the rest the table.
  size_t newline = input.find('\n');
  std::string_view id = newline == std::string_view::npos ? "" : input.substr(0, newline);
  std::string_view text = newline == std::string_view::npos ? input : input.substr(newline + 1);

  std::optional<engine::XmlDocument> document = engine::XmlDocument::Parse(text, "fuzz");
  if (!document) {
    return 0;
  }
  if (std::optional<engine::XmlNode> entry = document->SelectTextById(id)) {
    std::string inner = entry->InnerText();
    (void)entry->Attribute("id");
    (void)entry->ToString();
  }
  for (const engine::XmlNode& child : document->Root().Children()) {
    (void)child.Name();
    (void)child.Children().size();
  }
  if (!engine::XmlDocument::Parse(document->ToString(), "fuzz reprint")) {
    std::abort();
  }
  return 0;
}
