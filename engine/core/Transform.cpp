/*
 * Keeps local poses and derives world poses lazily from the parent chain. Setters taking world
 * values convert them to the parent's frame and end in the local setters, which take a new version
 * and mark the subtree stale. Pose readers go through Refresh, which updates the parents first and
 * caches the result. SetParent relinks the hierarchy and the scene's root list, then uses the same
 * marking.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// One counter serves every transform, so versions of different transforms can be compared and a
// later change has the higher number. A local version of 0 means no change yet.
std::atomic<uint64_t> poseCounter{0};
std::atomic<uint64_t> parentCounter{0};

uint64_t NextVersion() {
  return ++poseCounter;
}

}  // namespace

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  Changed();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  localRotation_ = rotation.Normalized();
  Changed();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  Changed();
}

void Transform::Changed() {
  localVersion_ = NextVersion();
  MarkStale();
}

void Transform::MarkStale() {
  // Below a stale transform everything is stale already, and its watchers were told.
  if (stale_) {
    return;
  }
  // Both flags change before the watcher runs, so a watcher that reads this pose at once gets new
  // values. A new transform starts stale, so marking it tells nobody until its pose has been read.
  stale_ = true;
  matrixKnown_ = false;
  if (watcher_) {
    watcher_->PoseChanged(*this);
  }
  for (Transform* child : children_) {
    child->MarkStale();
  }
}

void Transform::Refresh() const {
  if (!stale_) {
    return;
  }
  if (parent_) {
    // Refreshing upwards first keeps the rule MarkStale relies on: a fresh transform has only
    // fresh ancestors, so nothing below a stale one is fresh.
    parent_->Refresh();
    worldPosition_ = parent_->LocalToWorldMatrix().MultiplyPoint3x4(localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(localScale_, parent_->worldScale_);
    // Versions only grow, so the larger one changes whenever either side does: local 5 under
    // parent 9 gives 9, and a local change numbered 10 then gives 10.
    worldVersion_ = std::max(localVersion_, parent_->worldVersion_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldVersion_ = localVersion_;
  }
  stale_ = false;
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  SetLocalRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::Position() const {
  Refresh();
  return worldPosition_;
}

Quaternion Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}

Vector3 Transform::LossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::SetEulerAngles(const Vector3& degrees) {
  SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetForward(const Vector3& direction) {
  if (direction.SqrLength() > 0) {
    SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 direction = worldPoint - Position();
  if (direction.SqrLength() > 0) {
    SetRotation(Quaternion::LookRotation(direction, worldUp));
  }
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.Position(), worldUp);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  Quaternion delta = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::SELF) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left for the world's axes.
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  Quaternion delta = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::SELF) {
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * Rotation());
  }
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // TransformDirection only rotates, so a SELF move of length 1 covers one world unit whatever the
  // scale.
  SetPosition(Position() + (relativeTo == Space::SELF ? TransformDirection(delta) : delta));
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
  return LocalToWorldMatrix().MultiplyPoint3x4(localPoint);
}

// Works from the root down on local values, undoing position, rotation and scale in turn. With an
// unrotated root at x 10 and scale 2, world x 14 becomes (14 - 10) / 2 = 2. An axis with zero
// scale gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
  return Rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
  return Quaternion::Inverse(Rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
  return TransformPoint(localVector) - TransformPoint(Vector3::Zero());
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
  return InverseTransformPoint(worldVector) - InverseTransformPoint(Vector3::Zero());
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  // Needed even for a root, whose matrix uses local values alone: with stale_ left set, the next
  // MarkStale would return early and leave an outdated matrix marked as known.
  Refresh();
  if (!matrixKnown_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    matrixKnown_ = true;
  }
  return worldMatrix_;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
  return Matrix4x4::Inverse(LocalToWorldMatrix());
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) {
    return;
  }
  // A cycle would make the walks up the chain in Refresh and Root endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Cannot parent '" + owner_.Name() + "' under its own child '" +
               parent->Owner().Name() + "'");
    return;
  }
  // These come from the old chain, so they are read before any link changes. Reading also clears
  // stale_, so the MarkStale below reaches the watcher and the children.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();
  bool wasActive = owner_.ActiveInHierarchy();

  Scene& oldScene = owner_.GetScene();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    oldScene.RemoveRoot(&owner_);
  }
  parent_ = parent;
  ++parentCounter;
  MarkStale();
  if (parent_) {
    parent_->children_.push_back(this);
    Scene& newScene = parent_->Owner().GetScene();
    if (&newScene != &oldScene) {
      owner_.MoveToScene(newScene);
    }
  } else {
    oldScene.AddRoot(&owner_);
  }

  if (keepWorldPose) {
    SetPosition(position);
    SetRotation(rotation);
    // The parent's scale is divided out per axis: world 6 under parent 2 gives local 3. Where the
    // parent's scale is 0, the world value becomes the local one.
    Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : v; };
    SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                   safeDiv(scale.z, parentScale.z)});
  }
  // Needed even when the local values stay: with local version 9, moving from a parent at 3 to one
  // at 5 would leave the world version at 9.
  Changed();
  if (wasActive != owner_.ActiveInHierarchy()) {
    owner_.OnActivityMaybeChanged();
  }
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) {
    t = t->parent_;
  }
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
  const std::vector<Transform*>* siblings = parent_ ? &parent_->children_ : nullptr;
  if (!siblings) {
    const auto& roots = owner_.GetScene().Roots();
    auto it = std::find(roots.begin(), roots.end(), &owner_);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(siblings->begin(), siblings->end(), this);
  return static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    Scene& scene = owner_.GetScene();
    scene.RemoveRoot(&owner_);
    scene.AddRoot(&owner_, index);
    return;
  }
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The index counts places after this transform is taken out: moving A to 1 in A, B, C gives B,
  // A, C. Out-of-range values go to the nearest end, which SetAsLastSibling relies on.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

// Takes one name per step: "a/b" looks for "a", then "b" below it. An empty path returns this
// transform. The first match at each level is final, so a later sibling of the same name is not
// tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->Owner().Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) {
      return nullptr;
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// The walk starts here, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

uint64_t Transform::PoseEpoch() {
  return poseCounter.load();
}

uint64_t Transform::ParentEpoch() {
  return parentCounter.load();
}

void Transform::Touch() {
  // A watcher told of an earlier move still needs the layer change: it may sort by layer.
  const bool told = stale_;
  Changed();
  // Changed is silent when the pose was already stale, so the watcher gets one call either way.
  if (told && watcher_) {
    watcher_->PoseChanged(*this);
  }
}

uint64_t Transform::PoseVersion() const {
  Refresh();
  return worldVersion_;
}

}  // namespace engine
