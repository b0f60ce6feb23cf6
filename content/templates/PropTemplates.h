// The templates of the city's people and things, each standing on the ground at its origin,
// facing +Z:
//   "Pedestrian": a capsule body (kinematic, layer Pedestrian) with limbs as children named
//     after the humanoid bones (Hips / Spine / Chest / Neck / Head, LeftUpperArm /
//     LeftLowerArm / LeftHand, ..., LeftUpperLeg / LeftLowerLeg / LeftFoot, ...).
//   "MissionHuman": the pedestrian as a scripted mission person (stages, obstacle, cries).
//   "Trailer": a towed platform (rigid body, layer Trailer) on two wheel colliders ("WheelL",
//     "WheelR", with their models) and a stand, with its Trailer, its joint, a "COM" marker, a
//     "CargoPoint" on the deck and its hitch control ("HitchThumb"). Its origin is the tow eye
//     ("Hitch", TOW_EYE_HEIGHT above the ground), the deck behind it along -Z.
//   "CashMachine": a street cash machine (layer Props) with "Screen", "CashSlot" and a
//     "TowPoint" where a rope or a trailer takes it.
//   "GasPump": a pump (layer Props) with its "Pistol" resting in the "Holster"; the hose runs
//     from "HoseAnchor" on the pump to "Pistol/HoseAnchor"; "Pistol/Tip" is the nozzle.
#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"

namespace content {

inline constexpr std::string_view PEDESTRIAN_TEMPLATE = "Pedestrian";
inline constexpr std::string_view TRAILER_TEMPLATE = "Trailer";
inline constexpr std::string_view MISSION_HUMAN_TEMPLATE = "MissionHuman";
inline constexpr std::string_view CASH_MACHINE_TEMPLATE = "CashMachine";
inline constexpr std::string_view GAS_PUMP_TEMPLATE = "GasPump";
// How far the deck's front lies behind the tow eye.
inline constexpr float TRAILER_DRAWBAR = 2.4f;
inline constexpr float TRAILER_THUMB_RADIUS = 0.5f;
inline constexpr std::string_view TRAILER_POPUP_TITLE_TEXT = "trailer_popup_title";
inline constexpr std::string_view TRAILER_NO_CAR_TEXT = "trailer_no_car_near";

void RegisterPropTemplates();
// The pedestrian's body and limbs on `root` (what the "Pedestrian" template holds).
void BuildPedestrianBody(engine::SceneObject& root);

}  // namespace content
