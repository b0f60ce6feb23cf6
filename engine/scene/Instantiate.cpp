#include "engine/scene/Instantiate.h"

#include "engine/core/Engine.h"

namespace engine {

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
  return Engine::Current().Clone(original, parent);
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
  // Placed before activation, so created and enabled hooks see the final pose.
  const std::pair<Vector3, Quaternion> pose{position, rotation};
  return Engine::Current().Clone(original, parent, &pose);
}

}  // namespace engine
