/*
 * Keeps a node's active state, layer and components, and moves its subtree between scenes.
 * Whatever depends on parents is worked out by walking up the transform chain at each call, so no
 * cached value can go stale. The current engine, if there is one, is told of attached components
 * and of changes in effective activity.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0-31; kept " +
               std::to_string(layer_));
    return;
  }
  if (layer != layer_) {
    layer_ = layer;
    // The pose stays the same, but the new version lets code that compares versions notice the
    // layer change.
    transform.Touch();
  }
}

bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform; t; t = t->Parent()) {
    if (!t->Owner().activeSelf_) {
      return false;
    }
    if (!t->Parent()) {
      return t->Owner().scene_->IsLive();
    }
  }
  return false;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  // The flag can change without effect, for example under an inactive parent, so the engine is
  // called only when the effective state differs.
  bool before = ActiveInHierarchy();
  activeSelf_ = active;
  if (before != ActiveInHierarchy()) {
    OnActivityMaybeChanged();
  }
}

bool SceneObject::IsDestroying() const {
  for (const Transform* t = &transform; t; t = t->Parent()) {
    if (t->Owner().destroying_) {
      return true;
    }
  }
  return false;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (Engine* engine = Engine::TryCurrent()) {
    engine->AttachComponent(*this, c);
  }
}

void SceneObject::RemoveComponent(Component* component) {
  std::erase_if(components_,
                [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

void SceneObject::MoveToScene(Scene& scene) {
  std::vector<SceneObject*> subtree;
  VisitSubtree(true, [&](const SceneObject& o) {
    subtree.push_back(const_cast<SceneObject*>(&o));
    return true;
  });
  // When SetParent calls this, the new parent is already linked, so Adopt finds a parent on each
  // object and adds none to the roots.
  for (SceneObject* o : subtree) {
    std::unique_ptr<SceneObject> owned = o->scene_->Release(o);
    o->scene_ = &scene;
    scene.Adopt(std::move(owned));
  }
}

void SceneObject::OnActivityMaybeChanged() {
  if (Engine* engine = Engine::TryCurrent()) {
    engine->RefreshActivity(*this);
  }
}

}  // namespace engine
