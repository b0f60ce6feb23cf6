// Cloning of live subtrees and templates. A clone copies every component's values;
// references and persistent listeners that point inside the cloned subtree are remapped to the
// copy, those pointing outside stay. The copy's hooks run once the whole copy exists.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Under `parent` (null: root of the active scene), keeping the original's local pose.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
// At a world pose, optionally under `parent`.
SceneObject& Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);

template <class T>
T& Instantiate(const T& originalComponent, Transform* parent = nullptr) {
  SceneObject& copy = Instantiate(originalComponent.Owner(), parent);
  return *copy.template GetComponent<T>();
}

}  // namespace engine
