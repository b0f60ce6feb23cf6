// The city's pedestrians: CIVILIAN_TEMPLATE_COUNT templates built on the pedestrian's body, each
// with a Civilian on its root, a navigation agent that keeps to pavements and crossings, the
// kinematic capsule on the Pedestrian layer, a humanoid rig and animator (walking by "speed",
// down at -1, getting up), a ragdoll of about 70 kg, death cries, and shirts and trousers
// tinted anew at each spawn. They differ in look and walking speed.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"

namespace content {

inline constexpr int CIVILIAN_TEMPLATE_COUNT = 3;
inline constexpr float CIVILIAN_RAGDOLL_MASS = 70;

// "Civilian_0", "Civilian_1", ...
std::string CivilianTemplateName(int index);
// One controller for every pedestrian: walking by "speed", down at -1, getting up.
std::shared_ptr<const engine::AnimatorController> CivilianAnimatorController();
void RegisterCivilianTemplates();

}  // namespace content
