// Which objects are the bones of a humanoid (see HumanBone.h for the rest-pose rules). It sits
// on the object whose Animator poses the person. When created, every bone not set by hand is
// taken from the first object below it (depth-first, inactive ones too) with the bone's
// standard name. Bones are weak handles: clones point at their own bones.
#pragma once

#include <array>

#include "engine/animation/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class HumanoidRig final : public Component {
 public:
  CITYDRIVE_COMPONENT(HumanoidRig)

  // Null when the rig has no such bone (or it was destroyed).
  Transform* Bone(HumanBone bone) const;
  // Null clears the bone.
  void SetBone(HumanBone bone, SceneObject* object);
  // Fills every unset bone by its standard name from this object's subtree.
  void AssignByName();
  // True when all HUMAN_BONE_COUNT bones are set.
  bool IsComplete() const;

 protected:
  void OnCreated() override;

 private:
  std::array<Ref<SceneObject>, HUMAN_BONE_COUNT> bones_;
};

}  // namespace engine
