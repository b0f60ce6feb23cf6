// The city's missions, wired while the scene is built: the mission manager, the mission panel
// (enter prompt with the lock count-down, the running bar with Leave and the timer, the result
// cards), the ATM theft (its start volume by the parked trailer, the street cash machine it
// loads, the drop-off yard, a first-time card saying what to do) and the cash machines that pay
// out. Every mission object is named
// after its mission id and lives in the city scene itself.
#pragma once

#include <string_view>
#include <vector>

#include "content/wiring/CitySetup.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "game/missions/MissionUI.h"
#include "game/missions/StealingATM.h"

namespace game {

class CityMissionsSetup {
 public:
  struct Pose {
    engine::Vector3 position;
    float yaw = 0;
  };
  struct Options {
    // Where the theft's trailer stands (its tow eye on the ground), and its start volume.
    Pose trailerPark;
    Pose theftStart;
    // The street cash machine the theft loads (an instance of the machine template).
    engine::SceneObject* theftMachine = nullptr;
    Pose dropOff;
    // A trailer of no mission, free to hitch and tow.
    Pose freeTrailer;
    // Machines that pay out, one instant mission each.
    std::vector<engine::SceneObject*> cashMachines;
    int missionZoneLayer = 0;
    int thumbLayer = 0;
    engine::LayerMask walker;
    engine::LayerMask playerCar;
    engine::LayerMask trailer;
    std::string trailerTemplate = "Trailer";
    float towEyeHeight = 0;
  };

  static constexpr std::string_view ATM_THEFT_ID = "stealing_atm";
  static constexpr std::string_view CASH_MACHINE_ID = "cash_machine_{0}";
  static constexpr std::string_view ATM_THEFT_TITLE_TEXT = "mission_atm_theft_title";
  static constexpr std::string_view CASH_MACHINE_TITLE_TEXT = "mission_cash_machine_title";
  static constexpr std::string_view TRAILER_TARGET_TEXT = "mission_target_trailer";
  static constexpr std::string_view ATM_TARGET_TEXT = "mission_target_cash_machine";
  static constexpr std::string_view DROP_OFF_TARGET_TEXT = "mission_target_drop_off";
  static constexpr std::string_view ATM_THEFT_TUTORIAL_TEXT = "mission_atm_theft_tutorial";
  static constexpr std::string_view ATM_THEFT_TUTORIAL_2_TEXT = "mission_atm_theft_tutorial_2";
  static constexpr std::string_view START_TEXT = "mission_start";
  static constexpr std::string_view CLOSE_TEXT = "ui_close";
  static constexpr std::string_view LEAVE_TEXT = "mission_leave";
  static constexpr std::string_view LOCKED_TEXT = "mission_locked";
  static constexpr std::string_view REWARD_TEXT = "mission_reward_label";
  static constexpr std::string_view COMPLETE_TEXT = "mission_complete";
  static constexpr std::string_view FAILED_TEXT = "mission_failed";
  // Seconds a result card stays.
  static constexpr float RESULT_SECONDS = 4;

  struct Result {
    MissionUI* panel = nullptr;
    StealingATM* atmTheft = nullptr;
  };

  static Result Wire(engine::Scene& scene, const Options& options, const CityUiKit& ui);
  // The groups, texts and buttons of a mission panel on the canvas `root`. With resultsStay the
  // result cards stay up until hidden (a race's cards hold its exit control).
  static void FillPanel(const CityUiKit& ui, engine::SceneObject& root, MissionUI& panel,
                        bool resultsStay);
};

}  // namespace game
