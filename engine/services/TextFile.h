// Whole-file reads for the small data files services keep (catalogues, settings).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace engine
