/*
 * Finds named prototypes in the current engine's template store and builds absent ones on demand.
 * Builders are shared by the process, but each engine's store holds its own prototypes.
 */
#include "engine/scene/TemplateLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, TemplateLibrary::Builder, std::less<>>& Builders() {
  static std::map<std::string, TemplateLibrary::Builder, std::less<>> builders;
  return builders;
}

}  // namespace

// Registering a name again replaces the builder, yet a prototype already built from the old one
// stays in use.
void TemplateLibrary::Register(std::string name, Builder builder) {
  Builders()[std::move(name)] = std::move(builder);
}

bool TemplateLibrary::Has(std::string_view name) {
  return Builders().contains(name);
}

SceneObject* TemplateLibrary::Get(std::string_view name) {
  Scene& store = Engine::Current().TemplateStore();
  for (SceneObject* root : store.Roots()) {
    // The root's name is the cache key, so renaming a prototype makes the next Get build another.
    // One being destroyed is passed over and rebuilt.
    if (root->Name() == name && !root->IsDestroying()) {
      return root;
    }
  }
  auto it = Builders().find(name);
  if (it == Builders().end()) {
    Log::Error("No template named '" + std::string(name) + "'");
    return nullptr;
  }
  SceneObject& root = store.CreateObject(std::string(name));
  it->second(root);
  return &root;
}

// Sorted by name, as the map keeps them, whether built or not.
std::vector<std::string> TemplateLibrary::Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Builders()) {
    names.push_back(name);
  }
  return names;
}

}  // namespace engine
