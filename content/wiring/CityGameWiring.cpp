/*
 * Turns the places of the city layout into options for the game's setups and runs those setups on
 * the scene. Places are read from the layout, while the pumps, machines and dealer markers are
 * looked up in the scene by place name, so the city's objects must stand before Wire is called.
 * Wire runs the city, weapons, cars and dealer steps itself, then enters a chain: missions call
 * the race, and the race calls the online ride. An early return in that chain therefore also drops
 * what comes after it, whereas too few garage places cost only the weapons.
 */
#include "content/wiring/CityGameWiring.h"

#include "content/parts/Layers.h"
#include "content/parts/UiParts.h"
#include "content/scenes/CityNavigation.h"
#include "content/templates/CarTemplates.h"
#include "content/templates/PropTemplates.h"
#include "content/templates/WeaponModels.h"
#include "content/ui/HudParts.h"
#include "content/wiring/CityCarsSetup.h"
#include "content/wiring/CityMissionsSetup.h"
#include "content/wiring/CityOnlineSetup.h"
#include "content/wiring/CityRaceSetup.h"
#include "content/wiring/CityWeaponsSetup.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavArea.h"
#include "game/city/CityPlace.h"
#include "game/online/NetworkUtility.h"
#include "game/ownership/CarSettings.h"

namespace content {
namespace {

// Metres before a dealer place's face (negative: toward its nose) where a visitor stands.
constexpr float DEALER_VISIT_STAND_OFF = -4.2f;
// Looked up by name, not by kind, so it must equal the name of one place in the layout; otherwise
// WireOnline logs an error and wires nothing.
constexpr std::string_view ONLINE_FREE_RIDE_PLACE = "MissionStart_OnlineFreeRide";
// The centre line of the street the free-ride place stands on.
constexpr float ONLINE_STREET_X = 0;

game::CityCarsSetup::Pose PoseOf(const LayoutPlace& p) {
  return {{p.position.x, p.position.y, p.position.z}, p.yaw};
}

// Keeps the order in which the layout gives its places. The car options pair place i with
// catalogue entry i, so sorting or filtering here would put cars at the wrong places.
std::vector<game::CityCarsSetup::Pose> PosesOf(const CityLayout& layout, std::string_view kind) {
  std::vector<game::CityCarsSetup::Pose> poses;
  for (const LayoutPlace* p : layout.PlacesOfKind(kind)) {
    poses.push_back(PoseOf(*p));
  }
  return poses;
}

}  // namespace

// The functions capture nothing and each call builds a new kit, so a kit can be passed as a
// temporary to every setup.
game::CityUiKit CityGameWiring::UiKit() {
  game::CityUiKit kit;
  kit.anchored = [](engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    return Anchored(anchor, size, position);
  };
  kit.canvas = [](engine::Scene& scene, std::string name) -> engine::SceneObject& {
    return AddCanvas(scene, std::move(name));
  };
  kit.element = [](engine::SceneObject& parent, std::string name,
                   const engine::RectLayout& layout) -> engine::SceneObject& {
    return AddElement(parent, std::move(name), layout);
  };
  kit.image = [](engine::SceneObject& parent, std::string name, const engine::RectLayout& layout,
                 engine::Color color) -> engine::Image& {
    return AddImage(parent, std::move(name), layout, color);
  };
  kit.button = [](engine::SceneObject& parent, std::string name, const engine::RectLayout& layout,
                  std::string_view textId) -> engine::Button& {
    return AddButton(parent, std::move(name), layout, textId);
  };
  return kit;
}

void CityGameWiring::Wire(engine::Scene& scene, const CityLayout& layout) {
  game::CitySetup::Options options;
  // Without a player start the options keep their defaults and nothing is logged here;
  // WireMissions reports the missing place later.
  if (const LayoutPlace* start = layout.FindPlace(place::PLAYER_START)) {
    options.playerStart = {start->position.x, start->position.y, start->position.z};
    options.playerStartYaw = start->yaw;
  }
  options.playerLayer = layers::PLAYER;
  options.playerCarLayer = layers::PLAYER_CAR;
  options.walkerGround = masks::GROUND | masks::CARS;
  options.walkerObstacleAreas = engine::NavArea::Mask(CityNavigation::PAVEMENT_AREA);
  // Must come before the cars setup, which completes the walker, car camera and HUDs made here.
  game::CitySetup::Wire(scene, options, UiKit());
  WireWeapons(scene, layout);

  game::CityCarsSetup::Options cars;
  cars.garagePlaces = PosesOf(layout, place::GARAGE);
  cars.dealerPlaces = PosesOf(layout, place::DEALER);
  for (const LayoutPlace* p : layout.PlacesOfKind(place::GAS_PUMP)) {
    engine::SceneObject* marker = scene.FindObject(p->name);
    // The pump is a child of the place's marker object and is found by its template's name. A
    // place without one is logged and skipped, so there can be fewer stations than pump places.
    engine::Transform* pump = marker ? marker->transform.Find(GAS_PUMP_TEMPLATE) : nullptr;
    if (pump) {
      cars.gasPumps.push_back(&pump->Owner());
    } else {
      engine::Log::Error("CityGameWiring: no gas pump stands at " + p->name);
    }
  }
  // A missing counter or station is not logged; its pose simply stays at the default.
  if (const LayoutPlace* counter = layout.FindPlace(place::GAS_COUNTER)) {
    cars.gasCounter = PoseOf(*counter);
  }
  if (const LayoutPlace* station = layout.FindPlace(place::GAS_STATION)) {
    cars.gasStation = PoseOf(*station);
  }
  cars.thumbLayer = layers::INTERACTIVE;
  cars.walkerThumbs = masks::INTERACTION;
  cars.driverThumbs = masks::CABIN_INTERACTION;
  cars.hoseBlockers = masks::GROUND | masks::CARS;
  cars.playerCarLayer = layers::PLAYER_CAR;
  cars.placeZoneLayer = layers::PLACE_ZONE;
  cars.walker = masks::PLAYER;
  cars.deliveryBlockers = masks::SPAWN_CLEARANCE;
  cars.cashierTemplate = std::string(PEDESTRIAN_TEMPLATE);
  game::CityCarsSetup::Wire(scene, cars, UiKit());
  DealerPlaces(scene, layout);
  // Online rows and name tags ask it for pictures; nobody has one of their own.
  engine::SceneObject& network = scene.CreateObject("NetworkUtility");
  network.AddComponent<game::NetworkUtility>().imagePlaceholder = HudSprite(HudIcon::AVATAR, true);
  // Last, because it also starts the race and the online ride.
  WireMissions(scene, layout);
}

void CityGameWiring::DealerPlaces(engine::Scene& scene, const CityLayout& layout) {
  const game::CarSettings* catalogue = game::CarSettings::Instance();
  for (const LayoutPlace* p : layout.PlacesOfKind(place::DEALER)) {
    engine::SceneObject* object = scene.FindObject(p->name);
    auto* marker = object ? object->GetComponent<game::CityPlace>() : nullptr;
    if (!marker) {
      // A dealer place without an object or marker is left as it is, neither moved nor hidden.
      continue;
    }
    // A visitor looks at the car for sale from before its nose, inside its dialog's volume.
    marker->standOff = DEALER_VISIT_STAND_OFF;
    // Free cars are not sold: their places stand empty, as the car manager leaves them.
    const bool forSale = catalogue && p->index < static_cast<int>(catalogue->cars.size()) &&
                         catalogue->cars[p->index].lockType != game::LockType::NONE;
    // Also hides the place when there is no catalogue or its index lies past the end: with 5 cars,
    // index 5 fails the test 5 < 5.
    object->SetActive(forSale);
  }
}

void CityGameWiring::WireWeapons(engine::Scene& scene, const CityLayout& layout) {
  std::vector<game::CityCarsSetup::Pose> garages = PosesOf(layout, place::GARAGE);
  // Each weapon lies between two neighbouring places, so two are the least that work. With exactly
  // two, both weapons use the same pair and only the bench's step back keeps them apart.
  if (garages.size() < 2) {
    engine::Log::Error("CityGameWiring: too few garage places for the weapons");
    return;
  }
  // Between the garage places: a bat on a bench by the first place, where the player starts,
  // behind the parked cars' tails (clear of the ways off the lot), and a crowbar on the ground
  // by the last.
  auto between = [](const game::CityCarsSetup::Pose& a, const game::CityCarsSetup::Pose& b) {
    return (a.position + b.position) * 0.5f;
  };
  const size_t last = garages.size() - 1;
  // The step back is turned with the first place: at yaw 0 it is (0, 0, -5), at yaw 180 it is (0,
  // 0, 5), so the bench stays behind the tails whichever way the cars face.
  const engine::Vector3 behind =
      engine::Quaternion::Euler(0, garages[0].yaw, 0) * engine::Vector3{0, 0, -WEAPON_BENCH_BACK};
  game::CityWeaponsSetup::Options weapons;
  weapons.spots = {
      {WeaponModels::BAT, between(garages[0], garages[1]) + behind, garages[0].yaw, true},
      {WeaponModels::CROWBAR, between(garages[last - 1], garages[last]), garages[last].yaw, false},
  };
  weapons.thumbLayer = layers::WEAPON_PICKUP;
  weapons.benchLayer = layers::PROPS;
  weapons.hits = masks::WEAPON;
  game::CityWeaponsSetup::Wire(scene, weapons);
}

void CityGameWiring::WireMissions(engine::Scene& scene, const CityLayout& layout) {
  std::vector<engine::SceneObject*> machines;
  for (const LayoutPlace* p : layout.PlacesOfKind(place::CASH_MACHINE)) {
    engine::SceneObject* marker = scene.FindObject(p->name);
    engine::Transform* machine = marker ? marker->transform.Find(CASH_MACHINE_TEMPLATE) : nullptr;
    // A missing machine keeps its slot as null. Later slots then keep their numbers, and the
    // missions setup passes over the null ones.
    machines.push_back(machine ? &machine->Owner() : nullptr);
  }
  const LayoutPlace* start = layout.FindPlace(place::PLAYER_START);
  // The first machine is the one the theft loads, so it must exist. Returning here leaves out the
  // race and the online ride too.
  if (machines.empty() || !machines.front() || !start) {
    engine::Log::Error("CityGameWiring: no cash machine or player start for the missions");
    return;
  }
  game::CityMissionsSetup::Options missions;
  // The theft begins on the garage lot beside the player's start, loads the street machine
  // nearest to it and ends in the car service's yard.
  const engine::Vector3 home{start->position.x, 0, start->position.z};
  // The trailer stands 9 metres beyond the start volume along z and is turned by 180 degrees to
  // face it. A player start at (10, 0, 5) gives the trailer (50, 0, 25) and the volume (50, 0,
  // 16).
  missions.trailerPark = {home + ATM_THEFT_TRAILER_OFFSET, 180};
  missions.theftStart = {home + ATM_THEFT_START_OFFSET, 0};
  missions.freeTrailer = {home + FREE_TRAILER_OFFSET, 0};
  missions.theftMachine = machines.front();
  const engine::Vector3 machine = machines.front()->transform.Position();
  // Measured from the machine with its height dropped: a machine at (100, 1, 30) gives a drop-off
  // at (10, 0, 11).
  missions.dropOff = {engine::Vector3{machine.x, 0, machine.z} + ATM_THEFT_DROP_OFF_OFFSET, 0};
  // Starts at 1 because machine 0 belongs to the theft. With six machines, 1 to 3 become payouts
  // and 4 and 5 get no mission.
  for (size_t i = 1; i < machines.size() && i <= CASH_MACHINE_MISSIONS; ++i) {
    missions.cashMachines.push_back(machines[i]);
  }
  missions.missionZoneLayer = layers::MISSION_ZONE;
  missions.thumbLayer = layers::INTERACTIVE;
  missions.walker = masks::PLAYER;
  missions.playerCar = masks::PLAYER_CAR;
  missions.trailer = engine::LayerMask::Of(layers::TRAILER);
  missions.trailerTemplate = std::string(TRAILER_TEMPLATE);
  missions.towEyeHeight = TOW_EYE_HEIGHT;
  game::CityMissionsSetup::Wire(scene, missions, UiKit());
  WireRace(scene, layout);
}

void CityGameWiring::WireRace(engine::Scene& scene, const CityLayout& layout) {
  const LayoutPlace* start = layout.FindPlace(place::RACE_START);
  // Only the first route is raced, so the order of routes in the layout matters.
  const LayoutRoute* loop = layout.routes.empty() ? nullptr : &layout.routes.front();
  // A route needs two points to have a direction. Returning here also leaves out the online ride.
  if (!start || !loop || loop->points.size() < 2) {
    engine::Log::Error("CityGameWiring: no race start or race loop for the race");
    return;
  }
  game::CityRaceSetup::Options race;
  for (const LayoutPoint& p : loop->points) {
    race.route.push_back({p.x, p.y, p.z});
  }
  race.grid = {start->position.x, start->position.y, start->position.z};
  race.gridYaw = start->yaw;
  race.missionZoneLayer = layers::MISSION_ZONE;
  race.playerCar = masks::PLAYER_CAR;
  race.obstacle = masks::CARS;
  game::CityRaceSetup::Wire(scene, race, UiKit());
  WireOnline(scene, layout);
}

// Takes height, z and yaw from the place but x from the street's centre line: a place at (7, 0,
// 40) starts the ride at (0, 0, 40). If the street moves, the constant must follow.
void CityGameWiring::WireOnline(engine::Scene& scene, const CityLayout& layout) {
  const LayoutPlace* start = layout.FindPlaceByName(ONLINE_FREE_RIDE_PLACE);
  if (!start) {
    engine::Log::Error("CityGameWiring: no place for the online free ride");
    return;
  }
  game::CityOnlineSetup::Options online;
  // The place marks the kerb; the start volume takes the street beside it.
  online.start = {ONLINE_STREET_X, start->position.y, start->position.z};
  online.yaw = start->yaw;
  online.missionZoneLayer = layers::MISSION_ZONE;
  online.playerCar = masks::PLAYER_CAR;
  online.cars = masks::CARS;
  game::CityOnlineSetup::Wire(scene, online, UiKit());
}

}  // namespace content
