// A node of the scene: name, tag, layer (0-31), its own active flag, a transform and
// components. It is active in the hierarchy when it and every parent are active and its scene
// is live. Objects are owned by their scene; destruction is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Trackable {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Transform transform{*this};

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Values outside 0-31 are refused and logged.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Runs the created/enabled or disabled hooks of every component whose state changes, at once.
  void SetActive(bool active);

  Scene& GetScene() const { return *scene_; }
  // True once Destroy was asked for this object or a parent; it is removed at the end of frame.
  bool IsDestroying() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  // On this object only.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = Match<T>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // GetComponents onto the end of `out`, without a list of its own.
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = Match<T>(c.get())) {
        out.push_back(t);
      }
    }
  }
  template <class T>
  T* GetOrAddComponent() {
    T* found = GetComponent<T>();
    return found ? found : &AddComponent<T>();
  }
  // This object and its subtree, depth-first in child order. Inactive objects are skipped
  // (with their subtree) unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      o.AppendComponents(out);
      return true;
    });
    return out;
  }
  // This object, then each parent up to the root. Inactive ones skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
      const SceneObject& o = t->Owner();
      if (includeInactive || o.ActiveInHierarchy()) {
        if (T* found = o.GetComponent<T>()) {
          return found;
        }
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Transform* t = &transform; t; t = t->Parent()) {
      const SceneObject& o = t->Owner();
      if (includeInactive || o.ActiveInHierarchy()) {
        for (T* found : o.GetComponents<T>()) {
          out.push_back(found);
        }
      }
    }
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Visits this object and its subtree depth-first in child order; `visit` returns false to stop.
  template <class F>
  bool VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) {
      return true;
    }
    if (!visit(*this)) {
      return false;
    }
    for (const Transform* child : transform.Children()) {
      if (!child->Owner().VisitSubtree(includeInactive, visit)) {
        return false;
      }
    }
    return true;
  }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;

  template <class T>
  static T* Match(Component* c) {
    if (c->IsDestroying()) {
      return nullptr;
    }
    if constexpr (std::is_final_v<T>) {
      // No subclass to look for: the exact type decides, far cheaper than a cast's walk.
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  void Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);
  // Moves this subtree's ownership to another scene (re-parenting across scenes).
  void MoveToScene(Scene& scene);
  void OnActivityMaybeChanged();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
