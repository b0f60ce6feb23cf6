// The standard bones of a humanoid rig and their object names. A rig's bone objects sit at
// their joints (hip, knee, shoulder, elbow, neck) with identity local rotation in the rest pose
// (standing, arms hanging, facing +Z); limbs extend along their local -Y. The hierarchy is
// Hips -> Spine -> Chest -> Head, Chest -> upper arm -> lower arm, Hips -> upper leg -> lower leg.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class HumanBone {
  HIPS,
  SPINE,
  CHEST,
  HEAD,
  LEFT_UPPER_ARM,
  LEFT_LOWER_ARM,
  RIGHT_UPPER_ARM,
  RIGHT_LOWER_ARM,
  LEFT_UPPER_LEG,
  LEFT_LOWER_LEG,
  RIGHT_UPPER_LEG,
  RIGHT_LOWER_LEG,
};

constexpr int HUMAN_BONE_COUNT = 12;

// "Hips", "Spine", "Chest", "Head", "LeftUpperArm", ..., "RightLowerLeg".
std::string_view HumanBoneName(HumanBone bone);
// The bone with this standard name (exact, case-sensitive); empty for any other name.
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
// The bone each bone hangs from in the standard hierarchy; empty for the hips.
std::optional<HumanBone> HumanBoneParent(HumanBone bone);

}  // namespace engine
