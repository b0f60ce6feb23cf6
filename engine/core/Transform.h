// The pose of a scene object in its parent's frame, and the parent/child links of the
// hierarchy. World values (pose, scale, matrix, version) are derived from the parent chain when
// first read after a change and kept until this pose or an ancestor's changes again: a change
// marks the subtree below it, stopping where it is marked already. Left-handed, Y up, Z forward;
// Euler angles in degrees, applied Z, then X, then Y, read back in [0, 360).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;
class Transform;

enum class Space { SELF, WORLD };

// Told when a watched transform's world pose may have changed (its own or an ancestor's pose,
// its parent, or its object's layer). Told once until the pose is read again (a watcher reads
// the pose of every transform it was told about), except that a layer change is always told.
class PoseWatcher {
 public:
  virtual void PoseChanged(Transform& transform) = 0;

 protected:
  ~PoseWatcher() = default;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return owner_; }

  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& position);
  void SetLocalRotation(const Quaternion& rotation);
  void SetLocalScale(const Vector3& scale);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees);
  // World scale as the product of the chain's local scales (no skew).
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  // Turns the object so its forward points along `direction` (zero keeps the rotation).
  void SetForward(const Vector3& direction);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::SELF);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::SELF);
  void Translate(const Vector3& delta, Space relativeTo = Space::SELF);

  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
  Vector3 TransformDirection(const Vector3& localDirection) const;
  Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
  Vector3 TransformVector(const Vector3& localVector) const;
  Vector3 InverseTransformVector(const Vector3& worldVector) const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;

  Transform* Parent() const { return parent_; }
  // Re-parents; null makes the object a root of its scene. With `keepWorldPose` the world
  // pose stays, else the local values stay. A parent inside this object's own subtree is refused.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The first direct child with this name, or a path "a/b/c" of names; null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Bumped on every change of this pose or an ancestor's; physics compares it to sync bodies.
  uint64_t PoseVersion() const;
  // Bumped by every pose change anywhere (and by layer changes): while it stands still, nothing
  // any world mirrors has moved.
  static uint64_t PoseEpoch();
  // Bumped by every change of parent anywhere: while it stands still, whatever was found by
  // walking up from a transform is still there.
  static uint64_t ParentEpoch();

  // One watcher per transform (a later one replaces it); null stops watching.
  void SetPoseWatcher(PoseWatcher* watcher) { watcher_ = watcher; }
  PoseWatcher* GetPoseWatcher() const { return watcher_; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  // Marks the pose as changed without moving it (a layer change that mirrors must notice).
  void Touch();
  // A new local value (or parent): a new version, and the world values below go stale.
  void Changed();
  void MarkStale();
  // Brings the world values up to date (parents first).
  void Refresh() const;

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  uint64_t localVersion_ = 0;
  PoseWatcher* watcher_ = nullptr;

  // The world values, valid while not stale; the matrix only once computed since.
  mutable bool stale_ = true;
  mutable bool matrixKnown_ = false;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_ = Vector3::One();
  mutable uint64_t worldVersion_ = 0;
  mutable Matrix4x4 worldMatrix_;
};

}  // namespace engine
