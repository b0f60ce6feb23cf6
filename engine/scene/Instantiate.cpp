#include "engine/scene/Instantiate.h"

#include "engine/core/Engine.h"

namespace engine {

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
  return Engine::Current().Clone(original, parent);
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  // Placed before activation, so created and enabled hooks see the final pose.
  SceneObject& copy = Engine::Current().Clone(original, parent);
  bool active = copy.ActiveSelf();
  copy.SetActive(false);
  copy.transform.SetPositionAndRotation(position, rotation);
  copy.SetActive(active);
  return copy;
}

}  // namespace engine
