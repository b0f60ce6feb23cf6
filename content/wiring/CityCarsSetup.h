// The city wiring of the wallet (the scene's, or a new one), the garage, the interaction, the
// markers, the HUD controls and the gas stations, for the content to call after CitySetup::Wire
// (whose walker, car camera and HUDs it completes) while the scene is built. The player's cars come
// from the car manager's garage spawn, so the content's garage stand-in must not run with it; the
// car templates bring their own thumbs, cabin and lamps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/wiring/CitySetup.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "game/ownership/CarManager.h"
#include "game/ownership/GasStation.h"
#include "game/persistence/PlayerMoney.h"

namespace game {

class CityCarsSetup {
 public:
  struct Pose {
    engine::Vector3 position;
    float yaw = 0;
  };
  struct Options {
    // In catalogue order: place i belongs to entry i.
    std::vector<Pose> garagePlaces;
    std::vector<Pose> dealerPlaces;
    // The gas pumps standing in the scene (instances of the pump template, with Holster/Pistol
    // and HoseAnchor children); each becomes a station paid at the counter.
    std::vector<engine::SceneObject*> gasPumps;
    Pose gasCounter;
    // The place of the gas station itself (a marker shows the way there).
    Pose gasStation;
    int thumbLayer = 0;
    // What the walker's and the seated driver's scanners look for.
    engine::LayerMask walkerThumbs = engine::LayerMask::Everything();
    engine::LayerMask driverThumbs = engine::LayerMask::Everything();
    // What a pump's hose rests against.
    engine::LayerMask hoseBlockers = engine::LayerMask::Nothing();
    int playerCarLayer = 0;
    int placeZoneLayer = 0;
    // The walker's colliders, which open a dealer place's dialog.
    engine::LayerMask walker = engine::LayerMask::Nothing();
    // What must not stand at a garage place for a car to be delivered there.
    engine::LayerMask deliveryBlockers = engine::LayerMask::Nothing();
    // A first balance that pays a full tank and stays below the cheapest car for money.
    int32_t defaultMoney = 1500;
    std::string cashierTemplate = "Pedestrian";
  };

  // Text ids the wiring uses.
  static constexpr std::string_view MONEY_TEXT = "ui_money";
  static constexpr std::string_view ENTER_TEXT = "ui_enter_car";
  static constexpr std::string_view EXIT_TEXT = "ui_exit_car";
  static constexpr std::string_view DOOR_OPEN_TEXT = "ui_door_open";
  static constexpr std::string_view SPEED_UNIT_TEXT = "ui_speed";
  static constexpr std::string_view GAS_TITLE_TEXT = "gas_station_title";
  static constexpr std::string_view GAS_OPEN_TANK_TEXT = "gas_open_tank";
  static constexpr std::string_view PAY_TEXT = "ui_pay";
  static constexpr std::string_view NOT_ENOUGH_MONEY_TEXT = "ui_not_enough_money";
  static constexpr std::string_view PUT_PISTOL_TEXT = "gas_put_pistol";
  static constexpr std::string_view GET_PISTOL_TEXT = "gas_get_pistol";
  static constexpr std::string_view PAY_HERE_TEXT = "gas_pay_here";
  static constexpr std::string_view GAS_PRICE_TEXT = "gas_price";
  static constexpr std::string_view GAS_STATION_PLACE_TEXT = "place_gas_station";
  static constexpr std::string_view DEALER_PLACE_TEXT = "place_dealer";
  static constexpr std::string_view NOT_ENOUGH_MONEY_TITLE_TEXT = "ui_not_enough_money_title";

  struct Result {
    PlayerMoney* wallet = nullptr;
    CarManager* carManager = nullptr;
    std::vector<GasStation*> stations;
  };

  static Result Wire(engine::Scene& scene, const Options& options, const CityUiKit& ui);
};

}  // namespace game
