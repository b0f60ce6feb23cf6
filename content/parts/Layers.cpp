/*
 * Holds the layer plan as two constant tables, one naming the layers and one listing the masks.
 * RegisterLayers passes the names to the engine, while LayerPlan and MaskPlan hand out views for
 * others to walk. The tables live as long as the program, so a caller may keep those views.
 */
#include "content/parts/Layers.h"

#include <algorithm>
#include <array>
#include <string>

namespace content {
namespace {

// The size is written by hand: too small fails to compile, while too large leaves zeroed entries
// at the end, and RegisterLayers would then give layer 0 an empty name.
constexpr std::array<LayerInfo, 23> PLAN = {{
    {layers::DEFAULT, "Default"},
    {layers::GROUND, "Ground"},
    {layers::BUILDINGS, "Buildings"},
    {layers::WATER, "Water"},
    {layers::UI, "UI"},
    {layers::PROPS, "Props"},
    {layers::PLAYER, "Player"},
    {layers::PLAYER_CAR, "PlayerCar"},
    {layers::TRAFFIC_CAR, "TrafficCar"},
    {layers::AI_CAR, "AICar"},
    {layers::REMOTE_CAR, "RemoteCar"},
    {layers::TRAILER, "Trailer"},
    {layers::PEDESTRIAN, "Pedestrian"},
    {layers::INTERACTIVE, "Interactive"},
    {layers::MISSION_ZONE, "MissionZone"},
    {layers::POLICE_ZONE, "PoliceZone"},
    {layers::PICKUP, "Pickup"},
    {layers::PLACE_ZONE, "PlaceZone"},
    {layers::CABIN, "Cabin"},
    {layers::ROAD_POINT, "RoadPoint"},
    {layers::CIVILIAN_SPOT, "CivilianSpot"},
    {layers::WALK_POINT, "WalkPoint"},
    {layers::WEAPON_PICKUP, "WeaponPickup"},
}};

// A mask added to the header is missing from MaskPlan until it gets a row here. With the flag
// true, it may share no bit with TRIGGER_ONLY.
constexpr std::array<MaskInfo, 19> MASKS = {{
    {"TRIGGER_ONLY", masks::TRIGGER_ONLY, false},
    {"PLAYER", masks::PLAYER, false},
    {"PLAYER_CAR", masks::PLAYER_CAR, false},
    {"PLAYER_OR_CAR", masks::PLAYER_OR_CAR, false},
    {"CARS", masks::CARS, true},
    {"GROUND", masks::GROUND, true},
    {"WHEEL_GROUND", masks::WHEEL_GROUND, true},
    {"OBSTACLES", masks::OBSTACLES, true},
    {"WEAPON", masks::WEAPON, true},
    {"INTERACTION", masks::INTERACTION, false},
    {"CABIN_INTERACTION", masks::CABIN_INTERACTION, false},
    {"ROAD_POINTS", masks::ROAD_POINTS, false},
    {"CIVILIAN_SPOTS", masks::CIVILIAN_SPOTS, false},
    {"WALK_POINTS", masks::WALK_POINTS, false},
    {"CAR_BODIES", masks::CAR_BODIES, true},
    {"TRAFFIC_LOOK_AHEAD", masks::TRAFFIC_LOOK_AHEAD, true},
    {"SPAWN_CLEARANCE", masks::SPAWN_CLEARANCE, true},
    {"ROAD", masks::ROAD, true},
    {"UI", engine::LayerMask::Of(layers::UI), false},
}};

}  // namespace

std::span<const LayerInfo> LayerPlan() {
  return PLAN;
}

void RegisterLayers() {
  for (const LayerInfo& info : PLAN) {
    engine::LayerMask::SetLayerName(info.layer, std::string(info.name));
  }
}

bool IsTriggerOnlyLayer(int layer) {
  return masks::TRIGGER_ONLY.Contains(layer);
}

std::span<const MaskInfo> MaskPlan() {
  return MASKS;
}

}  // namespace content
