/*
 * Owns the scene's objects in one list and keeps the parentless ones in a second, ordered list
 * where name searches start. Creating an object either links its transform to a parent or adds it
 * to the roots. Ownership passes between scenes in two steps, Release on the old scene and then
 * Adopt on the new one.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children before parents, so no transform outlives the objects it links.
  roots_.clear();
  while (!objects_.empty()) {
    objects_.pop_back();
  }
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  // A parent decides the scene: the object is stored where the parent lives, even when the call is
  // made on another scene.
  Scene& home = parent ? parent->Owner().GetScene() : *this;
  auto object = std::make_unique<SceneObject>(home, std::move(name));
  SceneObject& ref = *object;
  home.objects_.push_back(std::move(object));
  if (parent) {
    ref.transform.parent_ = parent;
    parent->children_.push_back(&ref.transform);
  } else {
    home.roots_.push_back(&ref);
  }
  return ref;
}

SceneObject* Scene::FindObject(std::string_view name) const {
  SceneObject* found = nullptr;
  for (SceneObject* root : roots_) {
    root->VisitSubtree(true, [&](const SceneObject& o) {
      if (o.Name() == name) {
        found = const_cast<SceneObject*>(&o);
        return false;
      }
      return true;
    });
    if (found) {
      break;
    }
  }
  return found;
}

void Scene::AddRoot(SceneObject* object, int index) {
  // An index outside the list appends, and so does the default -1: with three roots, 1 inserts
  // before the second and 3 goes last.
  if (index < 0 || index >= static_cast<int>(roots_.size())) {
    roots_.push_back(object);
  } else {
    roots_.insert(roots_.begin() + index, object);
  }
}

void Scene::RemoveRoot(SceneObject* object) {
  std::erase(roots_, object);
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<SceneObject>& o) { return o.get() == object; });
  if (it == objects_.end()) {
    return nullptr;
  }
  std::unique_ptr<SceneObject> owned = std::move(*it);
  objects_.erase(it);
  RemoveRoot(object);
  return owned;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
  // A child is reached through its parent, so only a parentless object is listed here.
  if (!object->transform.Parent()) {
    roots_.push_back(object.get());
  }
  objects_.push_back(std::move(object));
}

}  // namespace engine
