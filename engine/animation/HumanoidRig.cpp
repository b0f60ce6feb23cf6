/*
 * Maps each humanoid bone to a scene object, found by name below the rig's own object or set by
 * hand. AssignByName fills just the empty slots, so bones set earlier survive a repeated call.
 */
#include "engine/animation/HumanoidRig.h"

namespace engine {
namespace {

SceneObject* FindBelow(const Transform& parent, std::string_view name) {
  // A child is tested before its own subtree, and that subtree before the next sibling. A match
  // that is being destroyed is passed over, though its children are still searched.
  for (Transform* child : parent.Children()) {
    if (child->Owner().Name() == name && !child->Owner().IsDestroying()) {
      return &child->Owner();
    }
    if (SceneObject* found = FindBelow(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

Transform* HumanoidRig::Bone(HumanBone bone) const {
  SceneObject* object = bones_[static_cast<size_t>(bone)].Get();
  return object ? &object->transform : nullptr;
}

void HumanoidRig::SetBone(HumanBone bone, SceneObject* object) {
  bones_[static_cast<size_t>(bone)] = Ref<SceneObject>(object);
}

void HumanoidRig::AssignByName() {
  for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
    if (bones_[static_cast<size_t>(i)]) {
      continue;
    }
    bones_[static_cast<size_t>(i)] =
        Ref<SceneObject>(FindBelow(OwnerTransform(), HumanBoneName(static_cast<HumanBone>(i))));
  }
}

bool HumanoidRig::IsComplete() const {
  for (const Ref<SceneObject>& bone : bones_) {
    if (!bone) {
      return false;
    }
  }
  return true;
}

void HumanoidRig::OnCreated() {
  AssignByName();
}

}  // namespace engine
