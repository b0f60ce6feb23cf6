// Gives a humanoid rig a ragdoll: a rigid body and collider on the hips, chest, head and each
// limb bone (sized by HumanoidMeasures), a joint from each to the body it hangs from (linear
// motion locked, bends limited like a person's), and a Ragdoll component on the rig's object.
// Bodies start kinematic; the Ragdoll lets them fall when the Animator there is switched off.
#pragma once

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/Ragdoll.h"

namespace engine {

struct RagdollSettings {
  float totalMass = 70;  // kilograms, shared by the parts like a person's
  float drag = 0.05f;
  float angularDrag = 0.5f;
  int layer = -1;  // layer of the bone objects; -1 keeps theirs
};

class RagdollBuilder {
 public:
  // Bones the rig lacks get no part; a part whose parent part is missing joins the next one up.
  static Ragdoll& Build(HumanoidRig& rig, const RagdollSettings& settings = {});
};

}  // namespace engine
