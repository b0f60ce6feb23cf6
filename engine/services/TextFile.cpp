/*
 * Reads a whole file into a string, with line endings left untranslated.
 */
#include "engine/services/TextFile.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end does not set bad(), so an empty file gives an empty string.
  if (in.bad()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace engine
