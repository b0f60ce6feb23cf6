// The layer plan: every named layer the game uses and the masks the Parts' fields take, in one
// place. Trigger-only layers hold nothing but trigger volumes and never appear in a mask that
// looks for solid things (obstacles, weapon hits, ground); the player-car layer holds the
// player's own cars and nothing else. The content checker enforces both on every template and
// scene.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/LayerMask.h"

namespace content {

namespace layers {
inline constexpr int DEFAULT = 0;
inline constexpr int GROUND = 1;  // ground, roads, pavements, lots
inline constexpr int BUILDINGS = 2;
inline constexpr int WATER = 4;  // trigger-only: lake and deep water volumes
inline constexpr int UI = 5;
inline constexpr int PROPS = 6;         // street furniture: lamps, trees, cash machines, pumps
inline constexpr int PLAYER = 8;        // the walking player
inline constexpr int PLAYER_CAR = 9;    // the player's own cars, and nothing else
inline constexpr int TRAFFIC_CAR = 10;  // traffic
inline constexpr int AI_CAR = 11;       // computer-driven cars (race and online opponents)
inline constexpr int REMOTE_CAR = 12;   // other players' cars online
inline constexpr int TRAILER = 13;
inline constexpr int PEDESTRIAN = 14;    // pedestrians and mission people
inline constexpr int INTERACTIVE = 15;   // interactive car parts and objects, thumbs
inline constexpr int MISSION_ZONE = 16;  // trigger-only: mission start and finish volumes
inline constexpr int POLICE_ZONE = 17;   // trigger-only: police post volumes
inline constexpr int PICKUP = 18;        // trigger-only: world pickups
inline constexpr int PLACE_ZONE = 19;    // trigger-only: dealer, service, gas station volumes
inline constexpr int CABIN =
    20;  // trigger-only: controls only the seated driver reaches (horn, radio)
// trigger-only: the traffic road points' sensing spheres; in no contact pair, found by overlaps
inline constexpr int ROAD_POINT = 21;
// trigger-only: the pedestrians' spawn spots (sensed by the population) and walking points (found
// by a pedestrian's search for its next point); in no contact pair, apart so that no spot is
// sensed twice
inline constexpr int CIVILIAN_SPOT = 22;
inline constexpr int WALK_POINT = 23;
// trigger-only: the touch controls of weapons lying in the world, for the walker alone; apart
// from the car's controls so that the seated driver never takes a weapon from the car
inline constexpr int WEAPON_PICKUP = 24;
}  // namespace layers

struct LayerInfo {
  int layer;
  std::string_view name;
};

// Every named layer of the plan, in layer order.
std::span<const LayerInfo> LayerPlan();
// Names every layer of the plan (engine::LayerMask::SetLayerName). Safe to call again.
void RegisterLayers();
bool IsTriggerOnlyLayer(int layer);

namespace masks {
using engine::LayerMask;
inline constexpr LayerMask TRIGGER_ONLY =
    LayerMask::Of(layers::WATER) | LayerMask::Of(layers::MISSION_ZONE) |
    LayerMask::Of(layers::POLICE_ZONE) | LayerMask::Of(layers::PICKUP) |
    LayerMask::Of(layers::PLACE_ZONE) | LayerMask::Of(layers::CABIN) |
    LayerMask::Of(layers::ROAD_POINT) | LayerMask::Of(layers::CIVILIAN_SPOT) |
    LayerMask::Of(layers::WALK_POINT) | LayerMask::Of(layers::WEAPON_PICKUP);
inline constexpr LayerMask PLAYER = LayerMask::Of(layers::PLAYER);
inline constexpr LayerMask PLAYER_CAR = LayerMask::Of(layers::PLAYER_CAR);
// The player on foot or in one of their cars: what mission, police, pickup, water and place
// volumes react to.
inline constexpr LayerMask PLAYER_OR_CAR = PLAYER | PLAYER_CAR;
inline constexpr LayerMask CARS = LayerMask::Of(layers::PLAYER_CAR) |
                                  LayerMask::Of(layers::TRAFFIC_CAR) |
                                  LayerMask::Of(layers::AI_CAR) | LayerMask::Of(layers::REMOTE_CAR);
// What wheels stand on and the walking player's motor collides with.
inline constexpr LayerMask GROUND = LayerMask::Of(layers::DEFAULT) | LayerMask::Of(layers::GROUND) |
                                    LayerMask::Of(layers::BUILDINGS) | LayerMask::Of(layers::PROPS);
// What a car's or trailer's wheels roll on: the ground and other vehicles, never people (the body
// meets them) nor trigger volumes.
inline constexpr LayerMask WHEEL_GROUND = GROUND | CARS | LayerMask::Of(layers::TRAILER);
// Solid things in the way: for computer drivers, pedestrians' sight and the cameras.
inline constexpr LayerMask OBSTACLES =
    GROUND | CARS | LayerMask::Of(layers::TRAILER) | LayerMask::Of(layers::PEDESTRIAN) | PLAYER;
// What the player's weapon can hit: everything solid but the player and their own cars.
inline constexpr LayerMask WEAPON =
    GROUND | LayerMask::Of(layers::TRAFFIC_CAR) | LayerMask::Of(layers::AI_CAR) |
    LayerMask::Of(layers::REMOTE_CAR) | LayerMask::Of(layers::TRAILER) |
    LayerMask::Of(layers::PEDESTRIAN);
// The spots the traffic controller senses.
inline constexpr LayerMask ROAD_POINTS = LayerMask::Of(layers::ROAD_POINT);
// The spots the pedestrian controller senses, and the points pedestrians walk to.
inline constexpr LayerMask CIVILIAN_SPOTS = LayerMask::Of(layers::CIVILIAN_SPOT);
inline constexpr LayerMask WALK_POINTS = LayerMask::Of(layers::WALK_POINT);
// Car bodies: a car drives through a pedestrian it knocks down (report-only pairs), and a
// pedestrian does not get up inside one.
inline constexpr LayerMask CAR_BODIES = CARS | LayerMask::Of(layers::TRAILER);
// What a traffic car brakes for.
inline constexpr LayerMask TRAFFIC_LOOK_AHEAD = LayerMask::Of(layers::TRAFFIC_CAR) |
                                                LayerMask::Of(layers::PLAYER_CAR) | PLAYER |
                                                LayerMask::Of(layers::PEDESTRIAN);
// What a spawned car or person must not appear inside.
inline constexpr LayerMask SPAWN_CLEARANCE =
    CARS | PLAYER | LayerMask::Of(layers::PEDESTRIAN) | LayerMask::Of(layers::TRAILER);
// The road surface under a traffic car's body.
inline constexpr LayerMask ROAD = LayerMask::Of(layers::GROUND);
// What the interaction scanner looks for around the walking player.
inline constexpr LayerMask INTERACTION =
    LayerMask::Of(layers::INTERACTIVE) | LayerMask::Of(layers::WEAPON_PICKUP);
// What the seated driver's scanner looks for: the car's part controls and the cabin's, never a
// weapon lying by the car.
inline constexpr LayerMask CABIN_INTERACTION =
    LayerMask::Of(layers::INTERACTIVE) | LayerMask::Of(layers::CABIN);

static_assert((OBSTACLES.bits & TRIGGER_ONLY.bits) == 0);
static_assert((WHEEL_GROUND.bits &
               (TRIGGER_ONLY | PLAYER | LayerMask::Of(layers::PEDESTRIAN)).bits) == 0);
static_assert((WEAPON.bits & TRIGGER_ONLY.bits) == 0);
static_assert((WEAPON.bits & PLAYER_CAR.bits) == 0);
static_assert((TRAFFIC_LOOK_AHEAD.bits & TRIGGER_ONLY.bits) == 0);
static_assert((SPAWN_CLEARANCE.bits & TRIGGER_ONLY.bits) == 0);
static_assert((CAR_BODIES.bits & TRIGGER_ONLY.bits) == 0);
static_assert((CIVILIAN_SPOTS.bits & WALK_POINTS.bits) == 0);
static_assert(!CABIN_INTERACTION.Contains(layers::WEAPON_PICKUP));
}  // namespace masks

struct MaskInfo {
  std::string_view name;
  engine::LayerMask mask;
  // Masks of solid contacts (ray casts, obstacles): trigger-only layers must stay out.
  bool solidOnly;
};

// Every mask of the plan, for the content checker.
std::span<const MaskInfo> MaskPlan();

}  // namespace content
