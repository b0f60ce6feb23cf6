// Sizes of a humanoid's body parts, measured from its rig's bones in the rest pose so that
// meshes and ragdoll shapes fit the proportions the rig was authored with. Lengths run from a
// joint to the next one (bones in between, like a neck, count; the lower leg runs to the
// ground under the rig's object); radii and depths scale with the legs against a 1.75 m person.
#pragma once

#include "engine/animation/HumanoidRig.h"

namespace engine {

struct HumanoidMeasures {
  float scale = 1;  // 1 for a 1.75 m person
  float upperArmLength = 0.29f;
  float lowerArmLength = 0.33f;  // hand included
  float upperLegLength = 0.45f;
  float lowerLegLength = 0.47f;  // foot included
  float upperArmRadius = 0.05f;
  float lowerArmRadius = 0.045f;
  float upperLegRadius = 0.075f;
  float lowerLegRadius = 0.065f;
  float headRadius = 0.115f;
  float hipsWidth = 0.33f;
  float hipsHeight = 0.22f;
  float spineLength = 0.2f;  // spine joint to chest joint
  float chestWidth = 0.34f;
  float chestHeight = 0.27f;  // chest joint to neck
  float torsoDepth = 0.21f;

  // Missing bones keep the average person's values.
  static HumanoidMeasures Of(const HumanoidRig& rig);
};

}  // namespace engine
