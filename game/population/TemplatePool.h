// Instances of one template, recycled: an instance is free exactly while its object is inactive.
// Instances are never destroyed by the pool; one destroyed elsewhere is dropped from it.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class TemplatePool {
 public:
  explicit TemplatePool(engine::SceneObject* templateObject) : template_(templateObject) {}

  static std::vector<TemplatePool> CreatePoolArray(
      const std::vector<engine::Ref<engine::SceneObject>>& templates);

  engine::SceneObject* Template() const { return template_.Get(); }
  // The first free instance, or a new one (left inactive); null without a template.
  engine::SceneObject* GetObject();
  // Forgets every instance; the instances stay in the scene.
  void Clear() { instantiatedObjects_.clear(); }
  const std::vector<engine::Ref<engine::SceneObject>>& InstantiatedObjects() const {
    return instantiatedObjects_;
  }

 private:
  engine::Ref<engine::SceneObject> template_;
  std::vector<engine::Ref<engine::SceneObject>> instantiatedObjects_;
};

}  // namespace game
