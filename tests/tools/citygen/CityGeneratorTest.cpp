#include "tools/citygen/CityGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <set>

#include "content/layout/CityLayout.h"
#include "content/layout/CityPalette.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tools/citygen/CityPicture.h"

namespace citygen {
namespace {

using content::CityLayout;
using content::LayoutPathPoint;
using content::LayoutPoint;
using content::LayoutRect;

class CityGeneratorTest : public ::testing::Test {
 protected:
  // Generated on the first call and reused by later tests in the same process. It is const, so one
  // test cannot change the city under another.
  static const CityLayout& City() {
    static const CityLayout city = GenerateCity();
    return city;
  }

  // Rectangles are stored as centre and full size, so half the size is compared, edges included.
  // With x 0, width 10 and margin 0.01, x is accepted up to 5.01 either way.
  static bool Inside(const LayoutRect& r, float x, float z, float margin = 0) {
    return std::abs(x - r.x) <= r.width / 2 + margin && std::abs(z - r.z) <= r.depth / 2 + margin;
  }
  // Whether (x, z) lies on a surface of one of `kinds`.
  static bool OnSurface(float x, float z, std::initializer_list<std::string_view> kinds,
                        float margin = 0.01f) {
    // The default margin of 0.01 lets a point on the seam between two surfaces count despite float
    // rounding.
    for (const auto& s : City().surfaces) {
      if (std::find(kinds.begin(), kinds.end(), s.kind) != kinds.end() &&
          Inside(s.rect, x, z, margin)) {
        return true;
      }
    }
    return false;
  }
  // Works on doubled distances to avoid halving the sizes. Widths 10 and 6 with centres 8 apart
  // only touch: 16 < 15.99 is false. At 7.9 apart 15.8 < 15.99 holds, so they overlap on that
  // axis. Both axes must overlap.
  static bool Overlap(const LayoutRect& a, const LayoutRect& b, float slack) {
    return std::abs(a.x - b.x) * 2 < a.width + b.width - slack &&
           std::abs(a.z - b.z) * 2 < a.depth + b.depth - slack;
  }
  // How many points `start` reaches along `next` (or against it, with `reversed`).
  static size_t Reached(const std::vector<LayoutPathPoint>& points, int start, bool reversed) {
    // Lists are indexed by point id, so ids must run from 0 to size - 1. With `reversed` each link
    // is stored at its far end, which makes the search follow links backwards.
    std::vector<std::vector<int>> edges(points.size());
    for (const auto& p : points) {
      for (int n : p.next) {
        edges[static_cast<size_t>(reversed ? n : p.id)].push_back(reversed ? p.id : n);
      }
    }
    // A point is marked when it is queued, not when it is taken out, so one with several ways in
    // is queued and counted once. The start itself counts as 1.
    std::vector<bool> seen(points.size());
    std::queue<int> open;
    open.push(start);
    seen[static_cast<size_t>(start)] = true;
    size_t count = 1;
    while (!open.empty()) {
      int at = open.front();
      open.pop();
      for (int n : edges[static_cast<size_t>(at)]) {
        if (!seen[static_cast<size_t>(n)]) {
          seen[static_cast<size_t>(n)] = true;
          ++count;
          open.push(n);
        }
      }
    }
    return count;
  }
};

// The first comparison runs the generator afresh against the cached city, so hidden state that
// carries over between runs would show up here.
TEST_F(CityGeneratorTest, TheSameOptionsGiveTheSameTextAndAnotherSeedAnotherCity) {
  EXPECT_EQ(content::CityLayoutToText(GenerateCity()), content::CityLayoutToText(City()));
  CityGenOptions other;
  other.seed = 7;
  EXPECT_NE(content::CityLayoutToText(GenerateCity(other)), content::CityLayoutToText(City()));
}

TEST_F(CityGeneratorTest, TheCheckedInLayoutIsTheGeneratorsOutput) {
  std::optional<std::string> text = engine::Resources::LoadText(CityLayout::RESOURCE_NAME);
  ASSERT_TRUE(text) << "content/city/City.json is missing";
  // Compared inside EXPECT_TRUE so that a mismatch prints the hint below instead of two whole city
  // files.
  EXPECT_TRUE(*text == content::CityLayoutToText(City()))
      << "content/city/City.json is stale: regenerate it with "
         "`cmake --build <build dir> --target city_layout`";
}

TEST_F(CityGeneratorTest, TheTextReadsBackToTheSameLayout) {
  std::optional<CityLayout> back = content::CityLayoutFromText(content::CityLayoutToText(City()));
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == City());
}

TEST_F(CityGeneratorTest, BrokenTextIsRefusedWithOneLineNamingTheProblem) {
  struct Case {
    std::string text;
    std::string logged;
  };
  // Each text breaks a different rule: syntax, version, link target, id and field type. In the
  // fourth, the point at index 0 claims id 5; ids must equal positions, since links are used as
  // array indices.
  const Case cases[] = {
      {"{not json", "malformed"},
      {R"({"version": 99})", "version 99"},
      {R"({"version": 1, "walkPoints": [{"id": 0, "next": [3]}]})", "missing point 3"},
      {R"({"version": 1, "trafficPoints": [{"id": 5}]})", "has id 5"},
      {R"({"version": 1, "places": [{"kind": 3}]})", "places[0].kind"},
  };
  // The errors are expected, so they are kept off the console. The loop uses only EXPECT checks; a
  // failing ASSERT would return before logging is switched on again.
  engine::Log::SetConsoleEnabled(false);
  for (const Case& c : cases) {
    // A new capture per case, so a line logged for one text cannot satisfy the check of the next.
    engine::LogCapture log;
    EXPECT_FALSE(content::CityLayoutFromText(c.text, "test layout")) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "test layout")) << c.text;
    EXPECT_TRUE(log.Contains(c.logged)) << c.text;
  }
  engine::Log::SetConsoleEnabled(true);
}

// The builders trust the layout's numbers: a size or a lane out of range is refused by name.
TEST_F(CityGeneratorTest, NumbersOutOfRangeAreRefusedWithOneLineNamingThem) {
  struct Case {
    std::function<void(content::CityLayout&)> damage;
    std::string logged;
  };
  const Case cases[] = {
      {[](auto& c) { c.bounds.width = -1e30f; }, "bounds.width -1e+30 outside (0, 100000]"},
      {[](auto& c) { c.roads.at(0).laneWidth = 0; }, "roads[0].laneWidth 0 outside (0, 10]"},
      {[](auto& c) { c.laneWidth = 0; }, "laneWidth 0 outside"},
      {[](auto& c) { c.roads.at(1).lanes = 0; }, "roads[1].lanes 0 outside [1, 8]"},
      {[](auto& c) { c.solids.at(2).top = c.solids.at(2).bottom - 1; }, "solids[2].top"},
      {[](auto& c) { c.surfaces.at(0).rect.depth = 0; }, "surfaces[0].rect.depth 0"},
      {[](auto& c) { c.places.at(0).position.x = 1e9f; }, "places[0].position.x"},
      {[](auto& c) { c.trees.at(0).height = -5; }, "trees[0].height"},
  };
  engine::Log::SetConsoleEnabled(false);
  for (const Case& c : cases) {
    content::CityLayout layout = City();
    c.damage(layout);
    engine::LogCapture log;
    EXPECT_FALSE(content::CityLayoutFromText(content::CityLayoutToText(layout), "test layout"))
        << c.logged;
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "test layout: " + c.logged)) << c.logged;
  }
  engine::Log::SetConsoleEnabled(true);
}

TEST_F(CityGeneratorTest, TheCityIsAboutOneKilometreSquare) {
  EXPECT_NEAR(City().bounds.width, 1000, 100);
  EXPECT_NEAR(City().bounds.depth, 1000, 100);
  // Only each surface's centre has to lie within the bounds; its edges may reach past them.
  for (const auto& s : City().surfaces) {
    EXPECT_TRUE(Inside(City().bounds, s.rect.x, s.rect.z)) << s.kind;
  }
}

// Two searches from point 0 stand in for testing all pairs. If 0 reaches every point and every
// point reaches 0, any lane can get to any other by way of 0.
TEST_F(CityGeneratorTest, EveryLanePointLeadsOnAndTrafficCanReachEveryLaneFromEveryLane) {
  const auto& points = City().trafficPoints;
  ASSERT_GT(points.size(), 500u);
  for (const auto& p : points) {
    // The searches below would only give a wrong count; this check names the point that has no way
    // on.
    EXPECT_FALSE(p.next.empty()) << "dead end at lane point " << p.id;
  }
  EXPECT_EQ(Reached(points, 0, false), points.size());
  EXPECT_EQ(Reached(points, 0, true), points.size());
}

TEST_F(CityGeneratorTest, LanePointsLieOnTheRoadAndStepsBetweenThemAreShort) {
  namespace s = content::surface;
  for (const auto& p : City().trafficPoints) {
    EXPECT_TRUE(OnSurface(p.position.x, p.position.z, {s::ROAD, s::CROSSING}))
        << "lane point " << p.id << " at " << p.position.x << ", " << p.position.z;
    for (int n : p.next) {
      const LayoutPoint& q = City().trafficPoints[static_cast<size_t>(n)].position;
      EXPECT_LT(std::hypot(q.x - p.position.x, q.z - p.position.z), 40) << p.id << " -> " << n;
    }
  }
}

TEST_F(CityGeneratorTest, LanePointsKeepToTheRightOfTheirHeading) {
  // The heading from a point to its successor along a lane, and the road's centre line: the
  // point lies to the right of the centre (right-hand traffic).
  int checked = 0;
  for (const auto& road : City().roads) {
    float dx = road.to.x - road.from.x, dz = road.to.z - road.from.z;
    float length = std::hypot(dx, dz);
    for (const auto& p : City().trafficPoints) {
      // A point with several successors has no single heading to compare, so branches are left
      // out.
      if (p.next.size() != 1) {
        continue;
      }
      const LayoutPoint& q = City().trafficPoints[static_cast<size_t>(p.next[0])].position;
      float hx = q.x - p.position.x, hz = q.z - p.position.z;
      // Only steps along this road, within its half width.
      float along =
          ((p.position.x - road.from.x) * dx + (p.position.z - road.from.z) * dz) / length;
      // For a road from (0, 0) to (0, 100) and a point at (3, 50), along is 50 and across is 3, so
      // it lies right of the centre line. A successor at (3, 60) heads the same way as the road,
      // and both sides of the final check are true.
      float across = ((p.position.x - road.from.x) * dz - (p.position.z - road.from.z) * dx) /
                     length;  // positive: right of from -> to
      // Lanes are counted per direction here, so lanes times lane width is half the road.
      float half = static_cast<float>(road.lanes) * road.laneWidth;
      bool onRoad = along > 0 && along < length && std::abs(across) < half;
      // The cross product divided by the road's length is how far the step drifts sideways; it
      // must stay under 0.01.
      bool parallel = std::abs(hx * dz - hz * dx) < 0.01f * length;
      // A step of zero length would pass as parallel, so it is excluded separately.
      if (!onRoad || !parallel || (hx == 0 && hz == 0)) {
        continue;
      }
      bool forward = hx * dx + hz * dz > 0;
      // Holds for both directions: traffic running against from -> to must have a negative across.
      EXPECT_EQ(forward, across > 0) << "lane point " << p.id << " drives on the left";
      ++checked;
    }
  }
  // Keeps the test from passing emptily if the filters above were to skip nearly everything.
  EXPECT_GT(checked, 500);
}

TEST_F(CityGeneratorTest, EveryWalkingPointIsOnAPavementOrDrivewayAndAllAreJoined) {
  namespace s = content::surface;
  const auto& points = City().walkPoints;
  ASSERT_GT(points.size(), 300u);
  for (const auto& p : points) {
    EXPECT_TRUE(OnSurface(p.position.x, p.position.z, {s::PAVEMENT, s::CROSSING}))
        << "walking point " << p.id << " at " << p.position.x << ", " << p.position.z;
    for (int n : p.next) {
      const auto& back = points[static_cast<size_t>(n)].next;
      EXPECT_NE(std::find(back.begin(), back.end(), p.id), back.end())
          << "walking link " << p.id << " -> " << n << " is one-way";
    }
  }
  // One forward search is enough because the loop above has required every link to run both ways.
  EXPECT_EQ(Reached(points, 0, false), points.size());
}

TEST_F(CityGeneratorTest, BuildingsAndTreesKeepOffTheStreets) {
  namespace s = content::surface;
  for (const auto& solid : City().solids) {
    if (solid.kind != content::solid::BUILDING || solid.bottom > 1) {
      continue;  // the gas station's canopy stands over its lot
    }
    for (const auto& surface : City().surfaces) {
      if (surface.kind == s::ROAD || surface.kind == s::PAVEMENT || surface.kind == s::CROSSING) {
        EXPECT_FALSE(Overlap(solid.rect, surface.rect, 0.01f))
            << "a building at " << solid.rect.x << ", " << solid.rect.z << " stands on a "
            << surface.kind;
      }
    }
  }
  for (const auto& tree : City().trees) {
    // Tests the tree's position only; its crown may hang over a street.
    EXPECT_FALSE(OnSurface(tree.position.x, tree.position.z, {s::ROAD, s::PAVEMENT, s::CROSSING}))
        << tree.position.x << ", " << tree.position.z;
  }
}

TEST_F(CityGeneratorTest, TheLakeHasADeepPartAndABridgeCarriesTheStreetOverIt) {
  const content::LayoutWater* lake = nullptr;
  const content::LayoutWater* deep = nullptr;
  // Sorts the waters by depth into two pointers; with several of one sort, the last one wins.
  for (const auto& w : City().waters) {
    (w.deep ? deep : lake) = &w;
  }
  ASSERT_TRUE(lake && deep);
  EXPECT_LT(deep->bottom, -3) << "deep enough to go under";
  EXPECT_TRUE(Inside(lake->rect, deep->rect.x, deep->rect.z));
  // Some road runs across the lake, above the water.
  bool bridged = false;
  for (const auto& s : City().surfaces) {
    // Looks at the centre of each road surface, so the bridge must have a piece centred over the
    // lake's rectangle with its top above the water level.
    if (s.kind == content::surface::ROAD && Inside(lake->rect, s.rect.x, s.rect.z) &&
        s.top > lake->level) {
      bridged = true;
    }
  }
  EXPECT_TRUE(bridged);
  // No ground covers the water.
  for (const auto& s : City().surfaces) {
    if (s.kind == content::surface::GROUND || s.kind == content::surface::PARK) {
      EXPECT_FALSE(Overlap(s.rect, lake->rect, 0.01f)) << s.kind;
    }
  }
}

TEST_F(CityGeneratorTest, PlacesAreUniqueAndWhereTheirPartsExpectThem) {
  namespace place = content::place;
  std::set<std::string> names;
  for (const auto& p : City().places) {
    EXPECT_TRUE(names.insert(p.name).second) << "two places named " << p.name;
  }
  // Default options, the same as those behind City(), so the expected counts follow a change of
  // the defaults.
  CityGenOptions options;
  auto garages = City().PlacesOfKind(place::GARAGE);
  ASSERT_EQ(static_cast<int>(garages.size()), options.garagePlaces);
  EXPECT_EQ(static_cast<int>(City().PlacesOfKind(place::DEALER).size()), options.garagePlaces);
  for (size_t i = 0; i < garages.size(); ++i) {
    // PlacesOfKind must return garages in index order, with no gaps.
    EXPECT_EQ(garages[i]->index, static_cast<int>(i));
    EXPECT_TRUE(OnSurface(garages[i]->position.x, garages[i]->position.z, {content::surface::LOT}));
    // Runs only over earlier garages, so each pair is measured once and none against itself.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_GT(std::hypot(garages[i]->position.x - garages[j]->position.x,
                           garages[i]->position.z - garages[j]->position.z),
                5)
          << "cars at garage places " << i << " and " << j << " would touch";
    }
  }
  for (std::string_view kind : {place::PLAYER_START, place::GAS_STATION, place::GAS_COUNTER,
                                place::CAR_SERVICE, place::RACE_START}) {
    EXPECT_EQ(City().PlacesOfKind(kind).size(), 1u) << kind;
  }
  EXPECT_EQ(City().PlacesOfKind(place::GAS_PUMP).size(), 4u);
  EXPECT_GE(City().PlacesOfKind(place::POLICE_POST).size(), 2u);
  EXPECT_GE(City().PlacesOfKind(place::CASH_MACHINE).size(), 3u);
  for (const auto* p : City().PlacesOfKind(place::POLICE_POST)) {
    EXPECT_TRUE(OnSurface(p->position.x, p->position.z, {content::surface::PAVEMENT}));
  }
  // Every mission has a start and a finish.
  auto starts = City().PlacesOfKind(place::MISSION_START);
  EXPECT_GE(starts.size(), 10u);
  for (const auto* start : starts) {
    // Start and finish are paired by index, not by name.
    EXPECT_TRUE(City().FindPlace(place::MISSION_FINISH, start->index)) << start->name;
  }
}

TEST_F(CityGeneratorTest, TheRaceLoopIsClosedAndRunsOnTheHighway) {
  const content::LayoutRoute* loop = City().FindRoute("HighwayLoop");
  ASSERT_TRUE(loop);
  EXPECT_TRUE(loop->closed);
  ASSERT_GT(loop->points.size(), 100u);
  for (size_t i = 0; i < loop->points.size(); ++i) {
    const LayoutPoint& a = loop->points[i];
    // The modulo joins the last point to the first, so the closing gap is held to the same limit
    // as the other steps.
    const LayoutPoint& b = loop->points[(i + 1) % loop->points.size()];
    EXPECT_LT(std::hypot(a.x - b.x, a.z - b.z), 25) << i;
    EXPECT_TRUE(OnSurface(a.x, a.z, {content::surface::ROAD})) << i;
  }
  const content::LayoutPlace* start = City().FindPlace(content::place::RACE_START);
  ASSERT_TRUE(start);
  EXPECT_LT(
      std::hypot(start->position.x - loop->points[0].x, start->position.z - loop->points[0].z), 25);
}

TEST_F(CityGeneratorTest, ThePictureShowsRoadsWaterAndGrassWhereTheyAre) {
  CityPicture picture = DrawCity(City(), 500, false);
  ASSERT_EQ(picture.width, 500);
  ASSERT_EQ(picture.height, 500);
  // Maps city coordinates to pixels, with rows counted down from the high-z edge. For bounds 1000
  // wide and deep centred on 0, (-496, 0) becomes column 2, row 250.
  auto pixelAt = [&](float x, float z) {
    const LayoutRect& b = City().bounds;
    int px = static_cast<int>((x - (b.x - b.width / 2)) / b.width * 500);
    int py = static_cast<int>(((b.z + b.depth / 2) - z) / b.depth * 500);
    return picture.Pixel(px, py);
  };
  // Packs the palette colour as red, green, blue from high to low byte, to match what Pixel
  // returns: 1, 2, 3 becomes 0x010203.
  auto rgb = [](content::Rgba8 c) {
    return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
  };
  const auto& roads = City().roads;
  ASSERT_FALSE(roads.empty());
  const auto& road = roads.front();
  EXPECT_EQ(pixelAt((road.from.x + road.to.x) / 2, (road.from.z + road.to.z) / 2),
            rgb(content::palette::ROAD));
  for (const auto& w : City().waters) {
    if (w.deep) {
      EXPECT_EQ(pixelAt(w.rect.x, w.rect.z), rgb(content::palette::DEEP_WATER));
    }
  }
  // Samples four units in from the low-x edge, at z 0, where grass is expected.
  EXPECT_EQ(pixelAt(City().bounds.x - City().bounds.width / 2 + 4, 0),
            rgb(content::palette::GRASS));
}

}  // namespace
}  // namespace citygen
