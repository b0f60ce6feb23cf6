// Shared materials by name, as data assets refer to them (a catalogue's paint or glass). Names
// registered by code come first; any other name is asked of the source content sets (its
// shared materials). Unknown names give null, so the caller says what was missing. Process-wide.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class MaterialLibrary {
 public:
  // Answers names nobody registered; null for a name it does not know.
  using Source = std::function<std::shared_ptr<Material>(std::string_view name)>;

  // Replaces any material of that name; null removes it.
  static void Register(std::string name, std::shared_ptr<Material> material);
  static void SetSource(Source source);
  // Null for an empty or unknown name.
  static std::shared_ptr<Material> Find(std::string_view name);
};

}  // namespace engine
