/*
 * Recycles scene objects by their active flag, instantiating the template when no inactive
 * instance is left. GetObject does not mark what it returns as taken, so the caller must activate
 * the object before asking again, or it gets the same one.
 */
#include "game/population/TemplatePool.h"

#include <algorithm>

#include "engine/scene/Instantiate.h"

namespace game {

std::vector<TemplatePool> TemplatePool::CreatePoolArray(
    const std::vector<engine::Ref<engine::SceneObject>>& templates) {
  std::vector<TemplatePool> pools;
  pools.reserve(templates.size());
  for (const auto& t : templates) {
    pools.emplace_back(t.Get());
  }
  return pools;
}

engine::SceneObject* TemplatePool::GetObject() {
  // An instance destroyed elsewhere reads as none: drop it rather than hand it out.
  std::erase_if(instantiatedObjects_, [](const auto& ref) { return ref.Get() == nullptr; });
  for (const auto& ref : instantiatedObjects_) {
    if (!ref->ActiveSelf()) {
      return ref.Get();
    }
  }
  if (template_.Get() == nullptr) {
    return nullptr;
  }
  engine::SceneObject& made = engine::Instantiate(*template_);
  // Inactive means free, so the new instance counts as available until the caller activates it.
  made.SetActive(false);
  instantiatedObjects_.emplace_back(&made);
  return &made;
}

}  // namespace game
