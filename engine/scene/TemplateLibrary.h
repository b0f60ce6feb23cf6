// Named prototype object trees (a car model, a pedestrian, a thumb control, a UI row). Each is
// built once by its registered builder, on first use, into the engine's template store, which is
// never live: prototypes run no hooks. Instantiate a prototype to get a live copy.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class TemplateLibrary {
 public:
  // Builds the prototype's tree under `root` (already named after the template).
  using Builder = std::function<void(SceneObject& root)>;

  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);
  // The prototype, built on first use in the current engine; null (and a log line) when no
  // builder has this name.
  static SceneObject* Get(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine
