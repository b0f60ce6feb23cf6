// A container of scene objects: owns them and keeps the order of its roots. A scene is built
// while not live (no hook runs), then made live, which activates the whole tree at once.
// The engine also keeps two special scenes: the one whose objects survive scene loads, and the
// template store, which is never live.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  bool IsLive() const { return live_; }

  // A new object with a name, at the root or under `parent` at local zero, active.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  // The first object (depth-first, inactive included) with this name; null when absent.
  SceneObject* FindObject(std::string_view name) const;
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;

  void AddRoot(SceneObject* object, int index = -1);
  void RemoveRoot(SceneObject* object);
  std::unique_ptr<SceneObject> Release(SceneObject* object);
  void Adopt(std::unique_ptr<SceneObject> object);

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
};

}  // namespace engine
