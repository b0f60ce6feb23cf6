// The game's own objects in the city, wired while the city is built, with the content's UI
// parts: the city controller with the walker, cameras, HUDs and pause at the player's start
// (game::CitySetup), then the wallet, the car manager (the player's delivered cars at the garage
// places, the others offered at the dealer places), the interaction, the markers and the gas
// station at the city's pumps and counter (game::CityCarsSetup), and the missions
// (game::CityMissionsSetup): the ATM theft from the garage lot to the car service's yard by the
// cash machine nearest the start, and the other machines as instant payouts.
#pragma once

#include <cstddef>
#include <string_view>

#include "content/layout/CityLayout.h"
#include "content/wiring/CitySetup.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"

namespace content {

class CityGameWiring {
 public:
  static constexpr std::string_view NAME = "CityGame";
  // The ATM theft's places: trailer and start volume from the player start, the drop-off from
  // the machine it loads. Then this many other machines pay out.
  static constexpr engine::Vector3 ATM_THEFT_TRAILER_OFFSET{40, 0, 20};
  static constexpr engine::Vector3 ATM_THEFT_START_OFFSET{40, 0, 11};
  static constexpr engine::Vector3 ATM_THEFT_DROP_OFF_OFFSET{-90, 0, -19};
  // A trailer of no mission on the garage lot, free to tow.
  static constexpr engine::Vector3 FREE_TRAILER_OFFSET{-45, 0, -20};
  static constexpr size_t CASH_MACHINE_MISSIONS = 3;
  // Metres the bench with the bat stands back from the garage places' centres.
  static constexpr float WEAPON_BENCH_BACK = 5;

  static void Wire(engine::Scene& scene, const CityLayout& layout);
  // The content's UI parts, for the game's panels.
  static game::CityUiKit UiKit();

 private:
  // The layout's dealer places: where a visitor stands, and only those of cars for sale.
  static void DealerPlaces(engine::Scene& scene, const CityLayout& layout);
  // The walker's weapons and where they lie, between the garage places.
  static void WireWeapons(engine::Scene& scene, const CityLayout& layout);
  static void WireMissions(engine::Scene& scene, const CityLayout& layout);
  // The race against computer drivers on the first route, from the race start.
  static void WireRace(engine::Scene& scene, const CityLayout& layout);
  static void WireOnline(engine::Scene& scene, const CityLayout& layout);
};

}  // namespace content
