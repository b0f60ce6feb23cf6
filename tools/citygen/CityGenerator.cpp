/*
 * Builds a whole city layout from a seed. A graph of junctions and streets comes first; surfaces,
 * solids, lane points, walking points, lamps, trees and named places are then derived from it and
 * appended to one layout. Later steps read what earlier ones left there: lamps and trees test the
 * surfaces already laid, missions pick from the walking points. The steps also share one random
 * generator, so their order is part of the result. Heights are y with road level at 0, and the
 * plan is x to the east and z to the north.
 */
#include "tools/citygen/CityGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Random.h"

namespace citygen {
namespace {

using content::CityLayout;
using content::LayoutPathPoint;
using content::LayoutPlace;
using content::LayoutPoint;
using content::LayoutRect;
using content::LayoutSolid;
using content::LayoutSurface;

// The map is a square of twice this size around the origin. The highway's outer edge lies at 460 +
// 2 * 3.75 = 467.5, so it fits inside with ground left beyond it.
constexpr float HALF_SIZE = 500;
constexpr int GRID_LINES = 7;
constexpr float GRID_FIRST = -360;
constexpr float GRID_STEP = 120;
constexpr float STREET_LANE = 3.5f;
constexpr float HIGHWAY_LANE = 3.75f;
constexpr int HIGHWAY_LANES = 2;
constexpr float HIGHWAY_RING = 460;
constexpr float PAVEMENT = 3;
constexpr float KERB = 0.12f;
// Just below road level: the ground slab also runs under streets and lots, and equal heights would
// put two surfaces in one plane.
constexpr float GROUND_TOP = -0.05f;
constexpr float SLAB_BOTTOM = -0.3f;
constexpr float DECK_BOTTOM = -0.8f;
constexpr float TRAFFIC_SPACING = 20;
constexpr float WALK_SPACING = 25;
constexpr float LAMP_SPACING = 50;

// Grid cells (column along x, row along z) that are not ordinary building blocks.
constexpr std::pair<int, int> GARAGE_CELL{2, 3};
constexpr std::pair<int, int> DEALER_CELL{3, 3};
constexpr std::pair<int, int> SERVICE_CELL{1, 2};
constexpr std::pair<int, int> GAS_CELL{3, 2};
// The park spans columns 4-5, rows 0-1; the street between its rows is left out, the one
// between its columns crosses the lake on the bridge.
constexpr int PARK_FIRST_COLUMN = 4;
constexpr int PARK_FIRST_ROW = 0;

// Centred where grid lines x 240 and z -240 meet. EmitGroundAndLake takes the lake's x as the
// bridge's centre line, so lake and street have to move together.
constexpr LayoutRect LAKE{240, -240, 150, 100, 0};
// Spans x 250 to 305, east of the bridge, whose pavement ends at 246.5. It must stay inside LAKE,
// because it is cut out of the lake bed.
constexpr LayoutRect DEEP_WATER{277.5f, -240, 55, 80, 0};
constexpr float WATER_LEVEL = -0.6f;
constexpr float LAKE_FLOOR = -1.5f;
constexpr float DEEP_FLOOR = -5;

// The missions the game's Parts place at the city: a start and a finish each.
constexpr std::array<const char*, 12> MISSIONS = {
    "AtmTheft",  "Taxi",           "HomelessMan",     "Victim",
    "Jewellery", "StealingWheels", "ObjectTransport", "TrailerTransport",
    "Race",      "OnlineRace",     "OnlineFreeRide",  "MoneyPickup"};

// The values index Node::edges, so their order is tied to that array. East is +x and north is +z.
enum Dir { EAST, NORTH, WEST, SOUTH };

struct Span {
  float lo, hi;
};

// A junction. `edges` holds an index into the edge list for each Dir, or -1 where no street
// leaves.
struct Node {
  float x, z;
  std::array<int, 4> edges{-1, -1, -1, -1};
  float ex = 0, ez = 0;  // half extents of the junction square
};

struct Edge {
  int a, b;  // a lies west of / south of b
  // Counts one direction only, which is why HalfWidth doesn't halve the product: 3.5 for a street,
  // 2 * 3.75 = 7.5 for the highway.
  int lanes;
  float laneWidth;
  bool pavements;
  bool highway;
  float HalfWidth() const { return static_cast<float>(lanes) * laneWidth; }
};

// Gives degrees from 0 along +z through 90 along +x, hence dx as the first atan2 argument. Yaw(-1,
// 0) computes -90 and returns 270.
float Yaw(float dx, float dz) {
  float degrees = std::atan2(dx, dz) * 180.0f / 3.14159265358979f;
  return degrees < 0 ? degrees + 360.0f : degrees;
}

// Compares the centre distance with half the summed sizes, both sides doubled. The test is strict,
// so rects that only share an edge don't overlap.
bool Overlaps(const LayoutRect& a, const LayoutRect& b) {
  return std::abs(a.x - b.x) * 2 < a.width + b.width && std::abs(a.z - b.z) * 2 < a.depth + b.depth;
}

// The two values of a pair may come in either order; callers that mirror a strip with a sign of -1
// rely on the abs.
LayoutRect RectOf(float x0, float x1, float z0, float z1) {
  return {(x0 + x1) / 2, (z0 + z1) / 2, std::abs(x1 - x0), std::abs(z1 - z0), 0};
}

// Pieces of `whole` that none of `holes` covers.
std::vector<Span> Subtract(Span whole, std::vector<Span> holes) {
  // Sorting lets one sweep do the work: `at` is the end of what has been dealt with, and the max
  // below keeps it from moving back when holes overlap. A span 6.5 to 113.5 with holes 20 to 38
  // and 82 to 100 leaves 6.5 to 20, 38 to 82 and 100 to 113.5.
  std::sort(holes.begin(), holes.end(), [](Span a, Span b) { return a.lo < b.lo; });
  std::vector<Span> out;
  float at = whole.lo;
  for (Span h : holes) {
    if (h.lo > at) {
      out.push_back({at, std::min(h.lo, whole.hi)});
    }
    at = std::max(at, h.hi);
  }
  if (at < whole.hi) {
    out.push_back({at, whole.hi});
  }
  return out;
}

// The rects of `outer` that remain when `hole` is cut out of it.
std::vector<LayoutRect> Frame(const LayoutRect& outer, const LayoutRect& hole) {
  float ox0 = outer.x - outer.width / 2, ox1 = outer.x + outer.width / 2;
  float oz0 = outer.z - outer.depth / 2, oz1 = outer.z + outer.depth / 2;
  // Clamping confines the hole to the outer rect, so a hole that misses it shrinks to nothing and
  // the outer rect comes back whole.
  float hx0 = std::clamp(hole.x - hole.width / 2, ox0, ox1);
  float hx1 = std::clamp(hole.x + hole.width / 2, ox0, ox1);
  float hz0 = std::clamp(hole.z - hole.depth / 2, oz0, oz1);
  float hz1 = std::clamp(hole.z + hole.depth / 2, oz0, oz1);
  if (hx0 >= hx1 || hz0 >= hz1) {
    return {outer};
  }
  std::vector<LayoutRect> out;
  // Two pieces take the full depth on either side of the hole and two fill the strips left between
  // them, so none overlap. For the lake and its deep part these are x 165 to 250, x 305 to 315,
  // and between 250 and 305 the strips z -290 to -280 and z -200 to -190.
  out.push_back(RectOf(ox0, hx0, oz0, oz1));
  out.push_back(RectOf(hx1, ox1, oz0, oz1));
  out.push_back(RectOf(hx0, hx1, oz0, hz0));
  out.push_back(RectOf(hx0, hx1, hz1, oz1));
  // A hole that reaches an outer edge leaves an empty piece there, as the lake does on the bridge
  // side of each park block.
  std::erase_if(out, [](const LayoutRect& r) { return r.width <= 0 || r.depth <= 0; });
  return out;
}

// Holds the layout being built and the street graph it is built from. Adding, dropping or
// reordering a random draw in one step changes whatever is drawn after it for the same seed.
class Generator {
 public:
  explicit Generator(const CityGenOptions& options) : options_(options), rng_(options.seed) {}

  CityLayout Run() {
    layout_.seed = options_.seed;
    layout_.bounds = {0, 0, 2 * HALF_SIZE, 2 * HALF_SIZE, 0};
    layout_.laneWidth = STREET_LANE;
    layout_.kerbHeight = KERB;
    // Driveways need the edges and have to be known before the pavements are laid. Lamps and trees
    // come after the streets and blocks they must avoid, and places after the walking points.
    BuildNetwork();
    PlanDriveways();
    EmitStreets();
    EmitGroundAndLake();
    EmitBlocks();
    EmitTraffic();
    EmitWalking();
    EmitLamps();
    EmitTrees();
    EmitPlaces();
    EmitRaceRoute();
    // Moves the result out, so a generator is good for one run.
    return std::move(layout_);
  }

 private:
  static float GridLine(int i) { return GRID_FIRST + GRID_STEP * static_cast<float>(i); }

  // Finds or makes the node at a position. The key is rounded to whole numbers, so edges that end
  // at one junction share its node even if their floats differ slightly.
  int NodeAt(float x, float z) {
    auto key = std::pair{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z))};
    auto it = nodeIndex_.find(key);
    if (it != nodeIndex_.end()) {
      return it->second;
    }
    nodes_.push_back({x, z});
    int index = static_cast<int>(nodes_.size()) - 1;
    nodeIndex_[key] = index;
    return index;
  }

  // The nodes are made in argument order (a call's arguments are not).
  void Join(float x0, float z0, float x1, float z1, bool highway) {
    int a = NodeAt(x0, z0);
    int b = NodeAt(x1, z1);
    Connect(a, b, highway);
  }

  // Edges run along one axis, so after the swap b lies east or north of a, which Body counts on.
  // The edge is entered at both ends: in a's EAST or NORTH slot and in b's WEST or SOUTH slot.
  void Connect(int a, int b, bool highway) {
    if (nodes_[a].x > nodes_[b].x || nodes_[a].z > nodes_[b].z) {
      std::swap(a, b);
    }
    Edge e{a,        b,      highway ? HIGHWAY_LANES : 1, highway ? HIGHWAY_LANE : STREET_LANE,
           !highway, highway};
    edges_.push_back(e);
    int index = static_cast<int>(edges_.size()) - 1;
    bool alongX = nodes_[a].z == nodes_[b].z;
    nodes_[a].edges[alongX ? EAST : NORTH] = index;
    nodes_[b].edges[alongX ? WEST : SOUTH] = index;
  }

  static bool IsParkStreet(int column, int row) {
    // The east-west street through the middle of the park.
    return row == PARK_FIRST_ROW + 1 &&
           (column == PARK_FIRST_COLUMN || column == PARK_FIRST_COLUMN + 1);
  }

  void BuildNetwork() {
    for (int i = 0; i < GRID_LINES; ++i) {
      for (int j = 0; j < GRID_LINES; ++j) {
        NodeAt(GridLine(i), GridLine(j));
      }
    }
    for (int i = 0; i < GRID_LINES; ++i) {
      for (int j = 0; j < GRID_LINES; ++j) {
        if (i + 1 < GRID_LINES && !IsParkStreet(i, j)) {
          Join(GridLine(i), GridLine(j), GridLine(i + 1), GridLine(j), false);
        }
        if (j + 1 < GRID_LINES) {
          Join(GridLine(i), GridLine(j), GridLine(i), GridLine(j + 1), false);
        }
      }
    }
    // The highway ring, joined to every other grid line by a connector street.
    std::vector<float> ringStops = {-HIGHWAY_RING, HIGHWAY_RING};
    for (int i = 1; i < GRID_LINES; i += 2) {
      ringStops.push_back(GridLine(i));
    }
    std::sort(ringStops.begin(), ringStops.end());
    for (float side : {-HIGHWAY_RING, HIGHWAY_RING}) {
      for (size_t k = 0; k + 1 < ringStops.size(); ++k) {
        Join(ringStops[k], side, ringStops[k + 1], side, true);
        Join(side, ringStops[k], side, ringStops[k + 1], true);
      }
    }
    const float gridEdge = GridLine(GRID_LINES - 1);
    for (int i = 1; i < GRID_LINES; i += 2) {
      float c = GridLine(i);
      Join(c, -gridEdge, c, -HIGHWAY_RING, false);
      Join(c, gridEdge, c, HIGHWAY_RING, false);
      Join(-gridEdge, c, -HIGHWAY_RING, c, false);
      Join(gridEdge, c, HIGHWAY_RING, c, false);
    }
    // A junction is as wide as the streets entering it: ex comes from the north-south ones and ez
    // from the east-west ones. With streets on one axis only, their width serves both. Where a
    // connector meets the ring at z -460, ex is 3.5 and ez is 7.5.
    for (Node& n : nodes_) {
      auto width = [&](Dir d) { return n.edges[d] < 0 ? 0.0f : edges_[n.edges[d]].HalfWidth(); };
      float alongZ = std::max(width(NORTH), width(SOUTH));
      float alongX = std::max(width(EAST), width(WEST));
      n.ex = alongZ > 0 ? alongZ : alongX;
      n.ez = alongX > 0 ? alongX : alongZ;
    }
  }

  bool HasPavement(const Node& n, Dir d) const {
    return n.edges[d] >= 0 && edges_[n.edges[d]].pavements;
  }
  // A block corner of pavement stands in the quadrant (sx, sz) of a node next to a street
  // with pavements.
  bool HasCorner(const Node& n, int sx, int sz) const {
    return HasPavement(n, sx > 0 ? EAST : WEST) || HasPavement(n, sz > 0 ? NORTH : SOUTH);
  }
  // The middle of the corner's pavement square, at a plain street junction 3.5 + 1.5 = 5 from the
  // node on both axes. EmitStreets lays the square around it and EmitWalking puts a walking point
  // on it.
  LayoutPoint CornerPoint(const Node& n, int sx, int sz) const {
    return {n.x + static_cast<float>(sx) * (n.ex + PAVEMENT / 2), KERB,
            n.z + static_cast<float>(sz) * (n.ez + PAVEMENT / 2)};
  }

  // The street edge between two grid nodes.
  int GridEdge(int i0, int j0, int i1, int j1) {
    // Only the east or north edge of the first node can be asked for, so the second has to be its
    // neighbour that way. The result is -1 where the street is left out.
    const Node& a = nodes_[NodeAt(GridLine(i0), GridLine(j0))];
    return i1 > i0 ? a.edges[EAST] : a.edges[NORTH];
  }

  static std::pair<float, float> CellCentre(std::pair<int, int> cell) {
    return {GridLine(cell.first) + GRID_STEP / 2, GridLine(cell.second) + GRID_STEP / 2};
  }
  // The cell between its streets' pavements.
  static LayoutRect CellInterior(std::pair<int, int> cell) {
    // Street half width plus pavement is 6.5, so an interior is 107 across: the garage cell (2, 3)
    // covers x -113.5 to -6.5 and z 6.5 to 113.5.
    float inset = STREET_LANE + PAVEMENT;
    float x0 = GridLine(cell.first) + inset, x1 = GridLine(cell.first + 1) - inset;
    float z0 = GridLine(cell.second) + inset, z1 = GridLine(cell.second + 1) - inset;
    return RectOf(x0, x1, z0, z1);
  }

  // Driveways cut the pavement in front of the lots; pedestrians cross them like a crossing.
  void PlanDriveways() {
    // Records a gap under the street's edge and the side the lot lies on. The x values can serve
    // as the span along the edge because the streets used here run east-west.
    auto front = [&](std::pair<int, int> cell, bool southSide, float x0, float x1) {
      int row = southSide ? cell.second : cell.second + 1;
      int edge = GridEdge(cell.first, row, cell.first + 1, row);
      // The lot lies north of its south street and south of its north street.
      driveways_[{edge, southSide ? 1 : -1}].push_back({x0, x1});
    };
    float garage = CellCentre(GARAGE_CELL).first;
    front(GARAGE_CELL, true, garage - 10, garage + 10);
    float dealer = CellCentre(DEALER_CELL).first;
    front(DEALER_CELL, true, dealer - 10, dealer + 10);
    float service = CellCentre(SERVICE_CELL).first;
    front(SERVICE_CELL, false, service - 10, service + 10);
    float gas = CellCentre(GAS_CELL).first;
    front(GAS_CELL, false, gas - 40, gas - 22);
    front(GAS_CELL, false, gas + 22, gas + 40);
  }

  void Surface(std::string_view kind, LayoutRect rect, float bottom, float top) {
    // Drops empty pieces and slivers, so callers can pass what is left of a cut without testing
    // it.
    if (rect.width <= 0.01f || rect.depth <= 0.01f) {
      return;
    }
    bool paved = kind == content::surface::ROAD || kind == content::surface::PAVEMENT ||
                 kind == content::surface::CROSSING;
    // Paving over the lake gets a deeper slab, which makes the bridge out of ordinary street
    // pieces.
    if (paved && Overlaps(rect, LAKE)) {
      bottom = DECK_BOTTOM;
    }
    layout_.surfaces.push_back({std::string(kind), rect, bottom, top});
  }
  void Solid(std::string_view kind, LayoutRect rect, float bottom, float top, int block,
             int palette) {
    layout_.solids.push_back({std::string(kind), rect, bottom, top, block, palette});
  }

  // A rect of an edge from spans along it (u, world coordinate) and across it (v, offset from
  // the centre line).
  LayoutRect EdgeRect(const Edge& e, Span u, Span v) const {
    // Positive v lies north of an east-west edge and east of a north-south one, the same sense as
    // the sides in driveways_.
    const Node& a = nodes_[e.a];
    if (a.z == nodes_[e.b].z) {
      return RectOf(u.lo, u.hi, a.z + v.lo, a.z + v.hi);
    }
    return RectOf(a.x + v.lo, a.x + v.hi, u.lo, u.hi);
  }
  bool AlongX(const Edge& e) const { return nodes_[e.a].z == nodes_[e.b].z; }
  // Where the edge leaves its nodes' junction squares, along its axis.
  Span Body(const Edge& e) const {
    // Between street junctions at 0 and 120 this gives 3.5 to 116.5.
    const Node& a = nodes_[e.a];
    const Node& b = nodes_[e.b];
    return AlongX(e) ? Span{a.x + a.ex, b.x - b.ex} : Span{a.z + a.ez, b.z - b.ez};
  }

  void EmitStreets() {
    for (const Edge& e : edges_) {
      Span body = Body(e);
      float w = e.HalfWidth();
      float inset = e.pavements ? PAVEMENT : 0;
      // A street with pavements gives up 3 at each end for the crossings laid below, so a body of
      // 3.5 to 116.5 has its roadway from 6.5 to 113.5.
      Span road{body.lo + inset, body.hi - inset};
      Surface(content::surface::ROAD, EdgeRect(e, road, {-w, w}), SLAB_BOTTOM, 0);
      auto centre = [&](float u) {
        const Node& a = nodes_[e.a];
        return AlongX(e) ? LayoutPoint{u, 0, a.z} : LayoutPoint{a.x, 0, u};
      };
      layout_.roads.push_back({centre(road.lo), centre(road.hi), e.lanes, e.laneWidth, e.highway});
      if (!e.pavements) {
        continue;
      }
      Surface(content::surface::CROSSING, EdgeRect(e, {body.lo, road.lo}, {-w, w}), SLAB_BOTTOM, 0);
      Surface(content::surface::CROSSING, EdgeRect(e, {road.hi, body.hi}, {-w, w}), SLAB_BOTTOM, 0);
      // The index follows from the address, so `e` must stay a reference into edges_; with a copy
      // the driveway lookup would use a meaningless key.
      int edgeIndex = static_cast<int>(&e - edges_.data());
      for (int side : {-1, 1}) {
        Span across = side > 0 ? Span{w, w + PAVEMENT} : Span{-w - PAVEMENT, -w};
        auto gaps = driveways_.find({edgeIndex, side});
        std::vector<Span> holes = gaps == driveways_.end() ? std::vector<Span>{} : gaps->second;
        for (Span piece : Subtract(road, holes)) {
          Surface(content::surface::PAVEMENT, EdgeRect(e, piece, across), SLAB_BOTTOM, KERB);
        }
        // The gap is filled at road level instead of kerb height, so cars can drive in. Its kind
        // is what InDriveway looks for to keep lamps out.
        for (Span hole : holes) {
          Surface(content::surface::CROSSING, EdgeRect(e, hole, across), SLAB_BOTTOM, 0);
        }
      }
    }
    for (const Node& n : nodes_) {
      Surface(content::surface::ROAD, RectOf(n.x - n.ex, n.x + n.ex, n.z - n.ez, n.z + n.ez),
              SLAB_BOTTOM, 0);
      for (int sx : {-1, 1}) {
        for (int sz : {-1, 1}) {
          if (HasCorner(n, sx, sz)) {
            LayoutPoint c = CornerPoint(n, sx, sz);
            Surface(content::surface::PAVEMENT,
                    RectOf(c.x - PAVEMENT / 2, c.x + PAVEMENT / 2, c.z - PAVEMENT / 2,
                           c.z + PAVEMENT / 2),
                    SLAB_BOTTOM, KERB);
          }
        }
      }
      // A side without a street keeps the pavement going between its two corners.
      for (Dir d : {EAST, NORTH, WEST, SOUTH}) {
        if (n.edges[d] >= 0) {
          continue;
        }
        int s = d == EAST || d == NORTH ? 1 : -1;
        bool alongX = d == EAST || d == WEST;
        // At an outer corner of the grid only one of the two corners exists, and a strip there
        // would join nothing.
        bool both = alongX ? HasCorner(n, s, 1) && HasCorner(n, s, -1)
                           : HasCorner(n, 1, s) && HasCorner(n, -1, s);
        if (!both) {
          continue;
        }
        LayoutRect strip =
            alongX ? RectOf(n.x + s * n.ex, n.x + s * (n.ex + PAVEMENT), n.z - n.ez, n.z + n.ez)
                   : RectOf(n.x - n.ex, n.x + n.ex, n.z + s * n.ez, n.z + s * (n.ez + PAVEMENT));
        Surface(content::surface::PAVEMENT, strip, SLAB_BOTTOM, KERB);
      }
    }
  }

  void EmitGroundAndLake() {
    // The ground stops at the lake's edge, where the lake bed takes over, itself split so that the
    // deep part can lie lower.
    for (const LayoutRect& r : Frame(layout_.bounds, LAKE)) {
      Surface(content::surface::GROUND, r, -0.5f, GROUND_TOP);
    }
    for (const LayoutRect& r : Frame(LAKE, DEEP_WATER)) {
      Surface(content::surface::LAKEBED, r, LAKE_FLOOR - 0.5f, LAKE_FLOOR);
    }
    Surface(content::surface::LAKEBED, DEEP_WATER, DEEP_FLOOR - 0.5f, DEEP_FLOOR);
    layout_.waters.push_back({"Lake", LAKE, WATER_LEVEL, LAKE_FLOOR, false});
    layout_.waters.push_back({"DeepWater", DEEP_WATER, WATER_LEVEL, DEEP_FLOOR, true});
    // The lake's banks and the step down into the deep part.
    constexpr float T = 0.5f;
    // Puts four walls of thickness T just outside or just inside the rect. The two at the x ends
    // include the corners and the others fit between them, so they don't overlap. At the lake the
    // west wall covers x 164.5 to 165 and z -290.5 to -189.5.
    auto walls = [&](const LayoutRect& r, float bottom, float top, bool outside) {
      float x0 = r.x - r.width / 2, x1 = r.x + r.width / 2;
      float z0 = r.z - r.depth / 2, z1 = r.z + r.depth / 2;
      float o = outside ? T : 0, i = outside ? 0 : T;
      Solid(content::solid::WALL, RectOf(x0 - o, x0 + i, z0 - o, z1 + o), bottom, top, -1, 0);
      Solid(content::solid::WALL, RectOf(x1 - i, x1 + o, z0 - o, z1 + o), bottom, top, -1, 0);
      Solid(content::solid::WALL, RectOf(x0 + i, x1 - i, z0 - o, z0 + i), bottom, top, -1, 0);
      Solid(content::solid::WALL, RectOf(x0 + i, x1 - i, z1 - i, z1 + o), bottom, top, -1, 0);
    };
    walls(LAKE, LAKE_FLOOR - 0.5f, GROUND_TOP, true);
    // These stand inside the deep rect and rise only to the shallow floor, so they face the step
    // without sticking out of the shallow bed.
    walls(DEEP_WATER, DEEP_FLOOR, LAKE_FLOOR, false);
    // The bridge: railings along its pavements and two piers under the deck.
    const float x = LAKE.x, half = STREET_LANE + PAVEMENT;
    const float z0 = LAKE.z - LAKE.depth / 2 - 2, z1 = LAKE.z + LAKE.depth / 2 + 2;
    for (int s : {-1, 1}) {
      float edge = x + static_cast<float>(s) * half;
      // The thickness lies on the pavement side of the edge. For s = -1 the two x values come in
      // falling order, which RectOf allows.
      Solid(content::solid::RAILING, RectOf(edge - 0.15f * s, edge, z0, z1), KERB, KERB + 1.0f, -1,
            0);
    }
    // The piers stand on the shallow floor, as the deep part begins further east, and reach up to
    // the deck's underside.
    for (float pz : {LAKE.z - 25, LAKE.z + 25}) {
      Solid(content::solid::WALL, RectOf(x - half, x + half, pz - 1, pz + 1), LAKE_FLOOR,
            DECK_BOTTOM, -1, 0);
    }
  }

  void Block(std::pair<int, int> cell, std::string use) {
    // The index equals the block's position in the list. Solids refer to it, with -1 for those
    // that belong to no block.
    int index = static_cast<int>(layout_.blocks.size());
    layout_.blocks.push_back({index, std::move(use), CellInterior(cell)});
  }

  void EmitBlocks() {
    for (int j = 0; j + 1 < GRID_LINES; ++j) {
      for (int i = 0; i + 1 < GRID_LINES; ++i) {
        std::pair cell{i, j};
        bool park = i >= PARK_FIRST_COLUMN && i <= PARK_FIRST_COLUMN + 1 && j >= PARK_FIRST_ROW &&
                    j <= PARK_FIRST_ROW + 1;
        if (park) {
          // Cells of the second park row add nothing themselves, because the block made here
          // already covers them.
          if (j == PARK_FIRST_ROW) {
            // One park block per column: the two rows meet where their street is left out.
            LayoutRect lower = CellInterior(cell);
            LayoutRect upper = CellInterior({i, j + 1});
            float z0 = lower.z - lower.depth / 2, z1 = upper.z + upper.depth / 2;
            LayoutRect whole = RectOf(lower.x - lower.width / 2, lower.x + lower.width / 2, z0, z1);
            layout_.blocks.push_back({static_cast<int>(layout_.blocks.size()), "park", whole});
            for (const LayoutRect& lawn : Frame(whole, LAKE)) {
              Surface(content::surface::PARK, lawn, SLAB_BOTTOM, 0);
            }
          }
          continue;
        }
        if (cell == GARAGE_CELL) {
          Block(cell, "garage");
          Lot(CellInterior(cell));
          LayoutRect r = CellInterior(cell);
          float x0 = r.x - r.width / 2, x1 = r.x + r.width / 2, z1 = r.z + r.depth / 2;
          // The building stands at the north end, away from the driveway in the south. Its front
          // at z 97.5 leaves room for the garage rows, which start at z 88 and go south.
          Solid(content::solid::BUILDING, RectOf(x0 + 4, x1 - 4, z1 - 16, z1 - 2), 0, 5,
                layout_.blocks.back().index, 6);
          continue;
        }
        if (cell == DEALER_CELL) {
          Block(cell, "dealer");
          Lot(CellInterior(cell));
          LayoutRect r = CellInterior(cell);
          float x0 = r.x - r.width / 2, x1 = r.x + r.width / 2, z1 = r.z + r.depth / 2;
          Solid(content::solid::BUILDING, RectOf(x0 + 4, x1 - 4, z1 - 18, z1 - 2), 0, 8,
                layout_.blocks.back().index, 7);
          continue;
        }
        if (cell == SERVICE_CELL) {
          Block(cell, "car_service");
          Lot(CellInterior(cell));
          LayoutRect r = CellInterior(cell);
          float x0 = r.x - r.width / 2, x1 = r.x + r.width / 2, z0 = r.z - r.depth / 2;
          Solid(content::solid::BUILDING, RectOf(x0 + 4, x1 - 4, z0 + 2, z0 + 22), 0, 7,
                layout_.blocks.back().index, 6);
          continue;
        }
        if (cell == GAS_CELL) {
          Block(cell, "gas_station");
          Lot(CellInterior(cell));
          auto [cx, cz] = CellCentre(cell);
          int block = layout_.blocks.back().index;
          // The shop at the back, the canopy on four pillars over the pumps.
          Solid(content::solid::BUILDING, RectOf(cx - 20, cx + 20, cz - 50, cz - 34), 0, 4, block,
                8);
          // The canopy is a solid that starts at height 5, so the space under it stays open for
          // the pumps.
          Solid(content::solid::BUILDING, RectOf(cx - 25, cx + 25, cz + 5, cz + 25), 5, 5.6f, block,
                8);
          for (float px : {cx - 23, cx + 23}) {
            for (float pz : {cz + 7, cz + 23}) {
              Solid(content::solid::WALL, RectOf(px - 0.3f, px + 0.3f, pz - 0.3f, pz + 0.3f), 0, 5,
                    block, 0);
            }
          }
          continue;
        }
        Block(cell, "buildings");
        Buildings(CellInterior(cell), layout_.blocks.back().index);
      }
    }
  }

  void Lot(const LayoutRect& r) { Surface(content::surface::LOT, r, SLAB_BOTTOM, 0); }

  // A block of two or three rows and columns of buildings, taller towards the middle of town.
  void Buildings(const LayoutRect& r, int block) {
    constexpr float SETBACK = 2;
    float x0 = r.x - r.width / 2 + SETBACK, x1 = r.x + r.width / 2 - SETBACK;
    float z0 = r.z - r.depth / 2 + SETBACK, z1 = r.z + r.depth / 2 - SETBACK;
    // Declarators are evaluated in order, so the two draws have a fixed sequence; as arguments of
    // one call they would not.
    int columns = rng_.Range(2, 4), rows = rng_.Range(2, 4);
    // Splits a side evenly and shifts each inner cut by up to 6. A side of 103 in three parts has
    // cuts 34.3 apart, so the middle part keeps at least 22.3, and 16.3 after the largest gaps.
    // Larger shifts or more parts eat into that reserve.
    auto cuts = [&](float lo, float hi, int count) {
      std::vector<float> at{lo};
      for (int k = 1; k < count; ++k) {
        float even = lo + (hi - lo) * static_cast<float>(k) / static_cast<float>(count);
        at.push_back(even + rng_.Range(-6.0f, 6.0f));
      }
      at.push_back(hi);
      return at;
    };
    std::vector<float> xs = cuts(x0, x1, columns), zs = cuts(z0, z1, rows);
    float centreDistance = std::sqrt(r.x * r.x + r.z * r.z);
    // Falls from 1 at the origin to 0 at a distance of 420. The block centred at (-60, -60) is
    // 84.9 away and gets 0.80, which adds about 8 to 44 to its heights.
    float downtown = std::max(0.0f, 1.0f - centreDistance / 420.0f);
    for (int a = 0; a < columns; ++a) {
      for (int b = 0; b < rows; ++b) {
        // True only with at least three rows and three columns. The random test comes second, so
        // the other plots draw no number for it.
        bool inner = a > 0 && a + 1 < columns && b > 0 && b + 1 < rows;
        if (inner && rng_.Value() < 0.6f) {
          continue;  // a courtyard
        }
        float gap = rng_.Range(1.0f, 3.0f);
        float height = rng_.Range(8.0f, 20.0f);
        height += downtown * rng_.Range(10.0f, 55.0f);
        height = std::round(height);
        Solid(content::solid::BUILDING,
              RectOf(xs[a] + gap, xs[a + 1] - gap, zs[b] + gap, zs[b + 1] - gap), 0, height, block,
              rng_.Range(0, 6));
      }
    }
  }

  // Lane points: along every lane of every edge, right-hand traffic, joined at the junctions
  // to every lane of the other edges there (a U-turn only at a dead end).
  void EmitTraffic() {
    // One lane in one direction: its first and last index in trafficPoints, the nodes it leaves
    // and reaches, its edge and its number counted from the centre line. It is needed only until
    // the lanes are joined.
    struct Lane {
      int first, last;
      int fromNode, toNode;
      int edge, index;
    };
    std::vector<Lane> lanes;
    auto& points = layout_.trafficPoints;
    for (size_t ei = 0; ei < edges_.size(); ++ei) {
      const Edge& e = edges_[ei];
      Span body = Body(e);
      for (int forward : {1, 0}) {
        for (int k = 0; k < e.lanes; ++k) {
          // Heading +u the right-hand side is -z on an x street and +x on a z street.
          float offset = (static_cast<float>(k) + 0.5f) * e.laneWidth;
          float v = (AlongX(e) == (forward == 1)) ? -offset : offset;
          float length = body.hi - body.lo;
          // Rounding up keeps the spacing at 20 or less: a body of 113 gives 6 segments of 18.8
          // and so 7 points, both ends included.
          int segments = std::max(1, static_cast<int>(std::ceil(length / TRAFFIC_SPACING)));
          Lane lane{static_cast<int>(points.size()),
                    0,
                    forward ? e.a : e.b,
                    forward ? e.b : e.a,
                    static_cast<int>(ei),
                    k};
          for (int s = 0; s <= segments; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(segments);
            float u = forward ? body.lo + length * t : body.hi - length * t;
            const Node& a = nodes_[e.a];
            LayoutPoint p = AlongX(e) ? LayoutPoint{u, 0, a.z + v} : LayoutPoint{a.x + v, 0, u};
            // The id is the point's index in the list, which the joining below relies on when it
            // looks points up by number.
            int id = static_cast<int>(points.size());
            if (s > 0) {
              points.back().next.push_back(id);
            }
            points.push_back({id, p, {}});
          }
          lane.last = static_cast<int>(points.size()) - 1;
          lanes.push_back(lane);
        }
      }
    }
    // A lane's last point links straight to the first of the next, so a junction square holds no
    // points of its own.
    for (const Lane& in : lanes) {
      bool turned = false;
      // Any lane of the next edge: a junction is where cars change lanes.
      for (const Lane& out : lanes) {
        if (out.fromNode == in.toNode && out.edge != in.edge) {
          points[in.last].next.push_back(out.first);
          turned = true;
        }
      }
      // Without another edge to leave by, the lane continues into the opposite lane of the same
      // number, so its last point still has a successor.
      if (!turned) {
        for (const Lane& out : lanes) {
          if (out.edge == in.edge && out.fromNode == in.toNode && out.index == in.index) {
            points[in.last].next.push_back(out.first);
          }
        }
      }
    }
  }

  int WalkPoint(LayoutPoint p) {
    auto& points = layout_.walkPoints;
    int id = static_cast<int>(points.size());
    points.push_back({id, p, {}});
    return id;
  }
  void Link(int a, int b) {
    // Walking links go both ways, unlike those between lane points.
    auto& points = layout_.walkPoints;
    points[a].next.push_back(b);
    points[b].next.push_back(a);
  }

  // Walking points: the block corners, points along every pavement, and links across the
  // crossings and around the corners of streets that are missing.
  void EmitWalking() {
    std::map<std::tuple<int, int, int>, int> corners;
    for (size_t ni = 0; ni < nodes_.size(); ++ni) {
      const Node& n = nodes_[ni];
      for (int sx : {-1, 1}) {
        for (int sz : {-1, 1}) {
          if (HasCorner(n, sx, sz)) {
            corners[{static_cast<int>(ni), sx, sz}] = WalkPoint(CornerPoint(n, sx, sz));
          }
        }
      }
    }
    auto corner = [&](int node, int sx, int sz) {
      auto it = corners.find({node, sx, sz});
      return it == corners.end() ? -1 : it->second;
    };
    for (const Edge& e : edges_) {
      if (!e.pavements) {
        continue;
      }
      Span body = Body(e);
      // The corner squares take 3 at each end. A body of 113 leaves 107, which gives 5 segments
      // and 4 points 21.4 apart between the corners.
      float length = body.hi - body.lo - 2 * PAVEMENT;
      int segments = std::max(1, static_cast<int>(std::ceil(length / WALK_SPACING)));
      for (int s : {-1, 1}) {
        // A street with pavements gives both its nodes a corner on each side, so these lookups
        // find a point and Link gets no -1 from them.
        int from = AlongX(e) ? corner(e.a, 1, s) : corner(e.a, s, 1);
        int to = AlongX(e) ? corner(e.b, -1, s) : corner(e.b, s, -1);
        float v = static_cast<float>(s) * (e.HalfWidth() + PAVEMENT / 2);
        int previous = from;
        for (int k = 1; k < segments; ++k) {
          float u = body.lo + PAVEMENT + length * static_cast<float>(k) / segments;
          const Node& a = nodes_[e.a];
          int id =
              WalkPoint(AlongX(e) ? LayoutPoint{u, KERB, a.z + v} : LayoutPoint{a.x + v, KERB, u});
          Link(previous, id);
          previous = id;
        }
        Link(previous, to);
      }
    }
    for (size_t ni = 0; ni < nodes_.size(); ++ni) {
      const Node& n = nodes_[ni];
      int node = static_cast<int>(ni);
      for (Dir d : {EAST, NORTH, WEST, SOUTH}) {
        // Skips only the sides where the highway leaves. A street gets its crossing link here, a
        // missing one the link along its pavement strip. Corners can still be absent, as on the
        // outer side of a ring junction, hence the test below.
        if (n.edges[d] >= 0 && !edges_[n.edges[d]].pavements) {
          continue;
        }
        int s = d == EAST || d == NORTH ? 1 : -1;
        bool alongX = d == EAST || d == WEST;
        int p = alongX ? corner(node, s, 1) : corner(node, 1, s);
        int q = alongX ? corner(node, s, -1) : corner(node, -1, s);
        if (p >= 0 && q >= 0) {
          Link(p, q);
        }
      }
    }
  }

  void EmitLamps() {
    int count = 0;
    for (const Edge& e : edges_) {
      Span body = Body(e);
      float length = body.hi - body.lo;
      // A body of 113 gets two lamps, at a quarter and three quarters of its length; a shorter one
      // still gets one.
      int lamps = std::max(1, static_cast<int>(length / LAMP_SPACING));
      for (int k = 0; k < lamps; ++k) {
        // Sides alternate along a street; the highway has them on its inner shoulder.
        int s = e.highway ? 0 : ((k + count) % 2 == 0 ? 1 : -1);
        float u = body.lo + length * (static_cast<float>(k) + 0.5f) / static_cast<float>(lamps);
        const Node& a = nodes_[e.a];
        if (e.highway) {
          // Inner side: towards the city centre.
          float centreSide = AlongX(e) ? (a.z > 0 ? -1.0f : 1.0f) : (a.x > 0 ? -1.0f : 1.0f);
          s = static_cast<int>(centreSide);
        }
        float v = static_cast<float>(s) * (e.HalfWidth() + (e.pavements ? 0.5f : 1.5f));
        float y = e.pavements ? KERB : GROUND_TOP;
        LayoutPoint p = AlongX(e) ? LayoutPoint{u, y, a.z + v} : LayoutPoint{a.x + v, y, u};
        if (InDriveway(p)) {
          continue;
        }
        // Turns the lamp back towards the road: on the east side of a north-south street, s = 1
        // gives yaw 270.
        float yaw = AlongX(e) ? Yaw(0, static_cast<float>(-s)) : Yaw(static_cast<float>(-s), 0);
        layout_.lamps.push_back({p, yaw});
      }
      // Shifts the alternation by one, so the first lamp changes sides from one edge to the next.
      ++count;
    }
  }

  // Searches the surfaces laid so far, so it finds nothing before EmitStreets has run. The probe
  // is 1 by 1, and crossings at junctions count as well as driveways.
  bool InDriveway(const LayoutPoint& p) const {
    for (const LayoutSurface& s : layout_.surfaces) {
      if (s.kind == content::surface::CROSSING && s.top == 0 &&
          Overlaps(s.rect, {p.x, p.z, 1, 1, 0})) {
        return true;
      }
    }
    return false;
  }

  // Only ground, lawn and lake bed may lie under the probe square. The lake needs its own test,
  // since its bed is allowed above; that keeps 2 more on each side.
  bool Clear(float x, float z, float radius) const {
    LayoutRect probe{x, z, 2 * radius, 2 * radius, 0};
    for (const LayoutSurface& s : layout_.surfaces) {
      if (s.kind != content::surface::GROUND && s.kind != content::surface::PARK &&
          s.kind != content::surface::LAKEBED && Overlaps(s.rect, probe)) {
        return false;
      }
    }
    for (const LayoutSolid& s : layout_.solids) {
      if (Overlaps(s.rect, probe)) {
        return false;
      }
    }
    return !Overlaps(probe, {LAKE.x, LAKE.z, LAKE.width + 4, LAKE.depth + 4, 0});
  }

  void EmitTrees() {
    // Tries up to 20 positions per wanted tree, so a crowded area ends up with fewer trees instead
    // of looping forever.
    auto scatter = [&](LayoutRect area, int count) {
      int placed = 0;
      for (int attempt = 0; attempt < count * 20 && placed < count; ++attempt) {
        float x = area.x + rng_.Range(-area.width / 2, area.width / 2);
        float z = area.z + rng_.Range(-area.depth / 2, area.depth / 2);
        if (!Clear(x, z, 3)) {
          continue;
        }
        float height = std::round(rng_.Range(5.0f, 10.0f) * 10) / 10;
        // The height is rounded to a tenth, and the last value is 0.35 of it, again to a tenth:
        // 8.0 gives 28 / 10 = 2.8.
        layout_.trees.push_back({{x, GROUND_TOP, z}, height, std::round(height * 3.5f) / 10});
        ++placed;
      }
    };
    for (const content::LayoutBlock& b : layout_.blocks) {
      if (b.use == "park") {
        scatter(b.rect, 30);
      }
    }
    // The green belt between the streets and the highway.
    const float inner = GridLine(GRID_LINES - 1) + STREET_LANE + PAVEMENT + 4;
    const float outer = HIGHWAY_RING - HIGHWAY_LANES * HIGHWAY_LANE - 4;
    // The belt runs from 370.5 to 448.5, 4 away from both the pavement and the highway's edge, so
    // its middle is 409.5 and its width 78.
    const float mid = (inner + outer) / 2, band = outer - inner;
    for (float s : {-1.0f, 1.0f}) {
      scatter({0, s * mid, 2 * outer, band, 0}, 20);
      scatter({s * mid, 0, band, 2 * outer, 0}, 20);
    }
  }

  void Place(std::string_view kind, int index, std::string name, LayoutPoint p, float yaw,
             std::string titleId) {
    layout_.places.push_back(
        {std::string(kind), index, std::move(name), p, yaw, std::move(titleId)});
  }

  void EmitPlaces() {
    namespace place = content::place;
    // Garage places in a row in front of the garage, facing the driveway.
    auto [gx, gz] = CellCentre(GARAGE_CELL);
    const int perRow = 9;
    for (int i = 0; i < options_.garagePlaces; ++i) {
      // Columns are 10 apart and centred on gx, rows 12 apart going south. Place 20 is column 2 of
      // row 2, at gx - 20 and gz + 4.
      float x = gx + (static_cast<float>(i % perRow) - (perRow - 1) / 2.0f) * 10;
      float z = gz + 28 - static_cast<float>(i / perRow) * 12;
      Place(place::GARAGE, i, "GaragePlace_" + std::to_string(i), {x, 0, z}, 180, "place_garage");
    }
    // Place 40 would stand here too (row 4, column 4), so garagePlaces has to stay at 40 or less.
    Place(place::PLAYER_START, 0, "PlayerStart", {gx, 0, gz - 20}, 0, "");
    auto [dx, dz] = CellCentre(DEALER_CELL);
    for (int i = 0; i < options_.garagePlaces; ++i) {
      float x = dx + (static_cast<float>(i % perRow) - (perRow - 1) / 2.0f) * 10;
      float z = dz + 22 - static_cast<float>(i / perRow) * 14;
      Place(place::DEALER, i, "DealerPlace_" + std::to_string(i), {x, 0, z}, 180, "place_dealer");
    }
    auto [px, pz] = CellCentre(GAS_CELL);
    // The middle of the canopy, which covers pz + 5 to pz + 25; the pumps stand on the same line.
    Place(place::GAS_STATION, 0, "GasStation", {px, 0, pz + 15}, 90, "place_gas_station");
    for (int i = 0; i < 4; ++i) {
      float x = px - 15 + 10 * static_cast<float>(i);
      Place(place::GAS_PUMP, i, "GasPump_" + std::to_string(i), {x, 0, pz + 15}, 0, "");
    }
    Place(place::GAS_COUNTER, 0, "GasCounter", {px, 0, pz - 31}, 0, "");
    auto [sx, sz] = CellCentre(SERVICE_CELL);
    Place(place::CAR_SERVICE, 0, "CarService", {sx, 0, sz - 18}, 180, "place_car_service");

    // Police posts on the pavements of the two main streets, facing the road.
    const float kerbSide = STREET_LANE + PAVEMENT / 2;
    // These stand mid-pavement, 5 from the centre line. Yaw 270 looks towards -x and 180 towards
    // -z.
    const std::array<std::pair<LayoutPoint, float>, 4> posts = {{
        {{kerbSide, KERB, 180}, 270},
        {{kerbSide, KERB, -180}, 270},
        {{-180, KERB, kerbSide}, 180},
        {{180, KERB, kerbSide}, 180},
    }};
    for (size_t i = 0; i < posts.size(); ++i) {
      Place(place::POLICE_POST, static_cast<int>(i), "PolicePost_" + std::to_string(i),
            posts[i].first, posts[i].second, "place_police_post");
    }
    // Cash machines against the block side of the pavement, facing the street.
    const float backSide = STREET_LANE + PAVEMENT - 0.5f;
    // The positions are written out against the grid lines, so a change to the grid has to be
    // followed here and in the posts above.
    const std::array<std::pair<LayoutPoint, float>, 6> atms = {{
        {{-60, KERB, -backSide}, 0},
        {{180, KERB, 120 + backSide}, 180},
        {{-300, KERB, -120 - backSide}, 0},
        {{120 + backSide, KERB, 60}, 270},
        {{-120 - backSide, KERB, 180}, 90},
        {{300, KERB, 240 + backSide}, 180},
    }};
    for (size_t i = 0; i < atms.size(); ++i) {
      Place(place::CASH_MACHINE, static_cast<int>(i), "CashMachine_" + std::to_string(i),
            atms[i].first, atms[i].second, "place_cash_machine");
    }

    // Mission spots on pavements, each finish well away from its start.
    const auto& walk = layout_.walkPoints;
    // `m` is both the place index and the position in MISSIONS; EmitRaceRoute looks up the same
    // number for the two races skipped here.
    for (size_t m = 0; m < MISSIONS.size(); ++m) {
      std::string mission = MISSIONS[m];
      std::string title = "mission_" + Lower(mission) + "_title";
      if (mission == "Race" || mission == "OnlineRace") {
        continue;  // they start on the highway, with the race route
      }
      // Starts keep apart, so two missions never offer themselves at one spot.
      const LayoutPathPoint* start = &walk[rng_.Index(walk.size())];
      // After 100 redraws the last draw stands. The pointers stay valid because Place adds to the
      // places and leaves walkPoints alone.
      for (int attempt = 0; attempt < 100 && !FarFromMissionStarts(start->position); ++attempt) {
        start = &walk[rng_.Index(walk.size())];
      }
      const LayoutPathPoint* finish = &walk[rng_.Index(walk.size())];
      for (int attempt = 0; attempt < 100 && Distance(start->position, finish->position) < 300;
           ++attempt) {
        finish = &walk[rng_.Index(walk.size())];
      }
      Place(place::MISSION_START, static_cast<int>(m), "MissionStart_" + mission, start->position,
            0, title);
      Place(place::MISSION_FINISH, static_cast<int>(m), "MissionFinish_" + mission,
            finish->position, 0, title);
    }
  }

  bool FarFromMissionStarts(const LayoutPoint& p) const {
    for (const LayoutPlace& place : layout_.places) {
      if (place.kind == content::place::MISSION_START && Distance(place.position, p) < 80) {
        return false;
      }
    }
    return true;
  }

  // Puts an underscore before each capital except at the start: HomelessMan becomes homeless_man
  // and its title id mission_homeless_man_title.
  static std::string Lower(const std::string& name) {
    std::string out;
    for (char c : name) {
      if (c >= 'A' && c <= 'Z') {
        out += out.empty() ? "" : "_";
        out += static_cast<char>(c - 'A' + 'a');
      } else {
        out += c;
      }
    }
    return out;
  }
  static float Distance(const LayoutPoint& a, const LayoutPoint& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
  }

  // The race loop: the inner lane of the highway, clockwise seen from above (north along the
  // west side), starting on the west side.
  void EmitRaceRoute() {
    // At 458.125 the route coincides with the highway lane that EmitTraffic places just inside the
    // ring's centre line in the same direction.
    const float r = HIGHWAY_RING - HIGHWAY_LANE / 2;
    // The first corner is repeated to close the loop. Each leg below leaves out its end point,
    // which the next leg supplies as its start; the last leg ends where the first began.
    const std::array<std::pair<float, float>, 5> corners = {
        {{-r, -r}, {-r, r}, {r, r}, {r, -r}, {-r, -r}}};
    content::LayoutRoute route{"HighwayLoop", true, {}};
    const float startZ = -120;
    std::vector<LayoutPoint> loop;
    for (size_t c = 0; c + 1 < corners.size(); ++c) {
      auto [x0, z0] = corners[c];
      auto [x1, z1] = corners[c + 1];
      float length = std::hypot(x1 - x0, z1 - z0);
      int segments = static_cast<int>(std::ceil(length / TRAFFIC_SPACING));
      for (int s = 0; s < segments; ++s) {
        float t = static_cast<float>(s) / static_cast<float>(segments);
        loop.push_back({x0 + (x1 - x0) * t, 0, z0 + (z1 - z0) * t});
      }
    }
    // Begin at the first point past the start line.
    size_t first = 0;
    // The first leg goes north from z -458.125 in 46 steps of about 19.92, so point 17, at about
    // -119.5, is the first past -120. The search works only while that leg comes first.
    while (first < loop.size() && loop[first].z < startZ) {
      ++first;
    }
    // Rotating keeps the driving order and moves the skipped points to the end of the lap.
    std::rotate(loop.begin(), loop.begin() + static_cast<long>(first), loop.end());
    route.points = loop;
    layout_.routes.push_back(route);
    // Lies 10 before the start line and faces north, so the first route point is ahead of the car.
    const LayoutPoint start{-r, 0, startZ - 10};
    Place(content::place::RACE_START, 0, "RaceStart", start, 0, "place_race_start");
    // Both names must be in MISSIONS, as a name not found would get the array's size as its index.
    for (std::string mission : {"Race", "OnlineRace"}) {
      int m =
          static_cast<int>(std::find(MISSIONS.begin(), MISSIONS.end(), mission) - MISSIONS.begin());
      std::string title = "mission_" + Lower(mission) + "_title";
      Place(content::place::MISSION_START, m, "MissionStart_" + mission, start, 0, title);
      Place(content::place::MISSION_FINISH, m, "MissionFinish_" + mission, start, 0, title);
    }
  }

  CityGenOptions options_;
  engine::RandomGenerator rng_;
  CityLayout layout_;
  std::vector<Node> nodes_;
  std::map<std::pair<int, int>, int> nodeIndex_;
  std::vector<Edge> edges_;
  // Keyed by edge index and side, 1 north of the street and -1 south of it. The spans are world x
  // values.
  std::map<std::pair<int, int>, std::vector<Span>> driveways_;
};

}  // namespace

content::CityLayout GenerateCity(const CityGenOptions& options) {
  // A new generator for each call starts again from the seed, so earlier calls don't affect the
  // result.
  return Generator(options).Run();
}

}  // namespace citygen
