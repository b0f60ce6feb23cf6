/*
 * Maps each bone to its object name and back through one table, and to its parent through a
 * switch.
 */
#include "engine/animation/HumanBone.h"

#include <array>

namespace engine {
namespace {

// Indexed by the enum's value, so the order must follow HumanBone: HEAD is 3 and entry 3 is
// "Head". A missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, HUMAN_BONE_COUNT> NAMES = {
    "Hips",         "Spine",        "Chest",         "Head",
    "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm",
    "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg",
};

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  return NAMES[static_cast<size_t>(bone)];
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i) {
    if (NAMES[i] == name) {
      return static_cast<HumanBone>(i);
    }
  }
  return std::nullopt;
}

std::optional<HumanBone> HumanBoneParent(HumanBone bone) {
  // There is no default case, so a compiler can warn when a new bone has no parent chosen.
  switch (bone) {
    case HumanBone::HIPS:
      return std::nullopt;
    case HumanBone::SPINE:
    case HumanBone::LEFT_UPPER_LEG:
    case HumanBone::RIGHT_UPPER_LEG:
      return HumanBone::HIPS;
    case HumanBone::CHEST:
      return HumanBone::SPINE;
    case HumanBone::HEAD:
    case HumanBone::LEFT_UPPER_ARM:
    case HumanBone::RIGHT_UPPER_ARM:
      return HumanBone::CHEST;
    case HumanBone::LEFT_LOWER_ARM:
      return HumanBone::LEFT_UPPER_ARM;
    case HumanBone::RIGHT_LOWER_ARM:
      return HumanBone::RIGHT_UPPER_ARM;
    case HumanBone::LEFT_LOWER_LEG:
      return HumanBone::LEFT_UPPER_LEG;
    case HumanBone::RIGHT_LOWER_LEG:
      return HumanBone::RIGHT_UPPER_LEG;
  }
  // Reached only by a value that is not one of the enumerators.
  return std::nullopt;
}

}  // namespace engine
