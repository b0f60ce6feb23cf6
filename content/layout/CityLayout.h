// The city layout: everything the city generator decides and the city scene builder, the
// picture and the navigation bake read. Metres; x east, z north, y up; the city is centred on
// the origin. Surfaces are flat slabs on the ground plan, boxes are solids (buildings, walls,
// railings); kinds are the names below. Point graphs hold ids equal to their index.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace content {

// Surface kinds; the first three are the navigation areas of the same name.
namespace surface {
inline constexpr std::string_view ROAD = "road";
inline constexpr std::string_view PAVEMENT = "pavement";
inline constexpr std::string_view CROSSING = "crossing";
inline constexpr std::string_view GROUND = "ground";    // grass between and around blocks
inline constexpr std::string_view LOT = "lot";          // paved yards of garages, stations
inline constexpr std::string_view PARK = "park";        // park lawn
inline constexpr std::string_view LAKEBED = "lakebed";  // the floor under the water
}  // namespace surface

// Box kinds.
namespace solid {
inline constexpr std::string_view BUILDING = "building";
inline constexpr std::string_view WALL = "wall";  // lake walls, bridge piers
inline constexpr std::string_view RAILING = "railing";
}  // namespace solid

// Place kinds. Places of one kind are numbered from 0 in the order the Parts that use them
// expect (garage place i belongs to catalogue car i).
namespace place {
inline constexpr std::string_view PLAYER_START = "player_start";
inline constexpr std::string_view GARAGE = "garage";
inline constexpr std::string_view DEALER = "dealer";
inline constexpr std::string_view GAS_STATION = "gas_station";
inline constexpr std::string_view GAS_PUMP = "gas_pump";
inline constexpr std::string_view GAS_COUNTER = "gas_counter";
inline constexpr std::string_view CAR_SERVICE = "car_service";
inline constexpr std::string_view POLICE_POST = "police_post";
inline constexpr std::string_view CASH_MACHINE = "cash_machine";
inline constexpr std::string_view MISSION_START = "mission_start";
inline constexpr std::string_view MISSION_FINISH = "mission_finish";
inline constexpr std::string_view RACE_START = "race_start";
}  // namespace place

struct LayoutPoint {
  float x = 0;
  float y = 0;
  float z = 0;
  bool operator==(const LayoutPoint&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutPoint, x, y, z)

// A rectangle of the ground plan: centre, extent along x (width) and z (depth), turned by yaw
// degrees about its centre (positive turns +z towards +x).
struct LayoutRect {
  float x = 0;
  float z = 0;
  float width = 0;
  float depth = 0;
  float yaw = 0;
  bool operator==(const LayoutRect&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutRect, x, z, width, depth, yaw)

// A slab from bottom to top over its rect (a road is a thin slab at y 0, a pavement stands a
// kerb high).
struct LayoutSurface {
  std::string kind;
  LayoutRect rect;
  float bottom = 0;
  float top = 0;
  bool operator==(const LayoutSurface&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutSurface, kind, rect, bottom, top)

// A stretch of road between junctions: its centre line at ground level, where the lane markings
// go; `lanes` per direction, traffic keeps to the right.
struct LayoutRoad {
  LayoutPoint from;
  LayoutPoint to;
  int lanes = 1;
  float laneWidth = 3.5f;
  bool highway = false;
  bool operator==(const LayoutRoad&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutRoad, from, to, lanes, laneWidth, highway)

// A solid from bottom to top over its rect. `block` groups solids for merging (-1: none);
// `palette` picks one of the builder's colours.
struct LayoutSolid {
  std::string kind;
  LayoutRect rect;
  float bottom = 0;
  float top = 0;
  int block = -1;
  int palette = 0;
  bool operator==(const LayoutSolid&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutSolid, kind, rect, bottom, top, block, palette)

// A body of water: the surface at `level` over its rect, down to `bottom`. A deep one is where
// a player can go under.
struct LayoutWater {
  std::string name;
  LayoutRect rect;
  float level = 0;
  float bottom = 0;
  bool deep = false;
  bool operator==(const LayoutWater&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutWater, name, rect, level, bottom, deep)

// A street lamp standing at `position`, its arm reaching along yaw over the road.
struct LayoutLamp {
  LayoutPoint position;
  float yaw = 0;
  bool operator==(const LayoutLamp&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutLamp, position, yaw)

struct LayoutTree {
  LayoutPoint position;
  float height = 6;
  float crownRadius = 2;
  bool operator==(const LayoutTree&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutTree, position, height, crownRadius)

// A named place: a marker the game's Parts find by kind and index (or by name).
// `titleId` is the localisation id of its title on the map and in target markers.
struct LayoutPlace {
  std::string kind;
  int index = 0;
  std::string name;
  LayoutPoint position;
  float yaw = 0;
  std::string titleId;
  bool operator==(const LayoutPlace&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutPlace, kind, index, name, position, yaw, titleId)

// A point of a traffic lane or a walking path; `next` lists the ids that may follow it.
struct LayoutPathPoint {
  int id = 0;
  LayoutPoint position;
  std::vector<int> next;
  bool operator==(const LayoutPathPoint&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutPathPoint, id, position, next)

// A driving route through lane centre points (the race loop).
struct LayoutRoute {
  std::string name;
  bool closed = false;
  std::vector<LayoutPoint> points;
  bool operator==(const LayoutRoute&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutRoute, name, closed, points)

// A city block between streets and what stands on it.
struct LayoutBlock {
  int index = 0;
  std::string use;  // "buildings", "park", "garage", "dealer", "gas_station", "car_service"
  LayoutRect rect;
  bool operator==(const LayoutBlock&) const = default;
};
CITYDRIVE_JSON_RECORD(LayoutBlock, index, use, rect)

struct CityLayout {
  static constexpr int VERSION = 1;
  // The resource name of the checked-in layout.
  static constexpr std::string_view RESOURCE_NAME = "city/City";

  int version = VERSION;
  unsigned seed = 0;
  LayoutRect bounds;  // the whole map
  float laneWidth = 3.5f;
  float kerbHeight = 0.12f;
  std::vector<LayoutBlock> blocks;
  std::vector<LayoutRoad> roads;
  std::vector<LayoutSurface> surfaces;
  std::vector<LayoutSolid> solids;
  std::vector<LayoutWater> waters;
  std::vector<LayoutLamp> lamps;
  std::vector<LayoutTree> trees;
  std::vector<LayoutPlace> places;
  std::vector<LayoutPathPoint> trafficPoints;
  std::vector<LayoutPathPoint> walkPoints;
  std::vector<LayoutRoute> routes;

  // The place of `kind` with `index`; null when there is none.
  const LayoutPlace* FindPlace(std::string_view kind, int index = 0) const;
  const LayoutPlace* FindPlaceByName(std::string_view name) const;
  // Places of `kind` in index order.
  std::vector<const LayoutPlace*> PlacesOfKind(std::string_view kind) const;
  const LayoutRoute* FindRoute(std::string_view name) const;

  bool operator==(const CityLayout&) const = default;
};
CITYDRIVE_JSON_RECORD(CityLayout, version, seed, bounds, laneWidth, kerbHeight, blocks, roads,
                      surfaces, solids, waters, lamps, trees, places, trafficPoints, walkPoints,
                      routes)

// The layout as the checked-in text: one JSON object, each list element on its own line, so a
// regenerated city diffs line by line.
std::string CityLayoutToText(const CityLayout& layout);
// Absent, with one log line naming `source` and the problem, when the text is malformed, of
// another version, or its point graphs do not hold together (an id out of place, a successor
// that does not exist).
std::optional<CityLayout> CityLayoutFromText(std::string_view text,
                                             std::string_view source = "city layout");

}  // namespace content
