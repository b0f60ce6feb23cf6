// The bake of the fixture world: areas where the sources said, nothing on roofs or inside
// buildings, the enclosed courtyard dropped, the link kept; and the queries on the result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBaker.h"
#include "tests/engine/navigation/NavTesting.h"

namespace engine::testing {
namespace {

using ::testing::IsSupersetOf;

using NavMeshBake = NavQuietTest;
using NavMeshPathTest = NavQuietTest;
using NavMeshRaycast = NavQuietTest;

// Checks what a bake of the fixture world contains and how the finished mesh answers point, path
// and ray queries. Most tests read the mesh from NavFixtureMesh(); those that need other
// conditions take a fresh input from NavFixtureInput(), change it and pass it to
// NavMeshBaker::Bake. The fixture names are aliases of one quiet fixture and serve to group the
// tests. Expected places and areas sit in parameter tables, so a new case is usually one more row.
// Queries tell failure by an empty result or a status, and a failed bake by a null mesh.
TEST_F(NavMeshBake, FixtureHasTheThreeAreasAndNothingOnRoofs) {
  auto mesh = NavFixtureMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->TileCount(), 1);
  std::set<int> areas;
  float highest = -1e9f;
  for (const NavMesh::Triangle& t : mesh->Triangles()) {
    areas.insert(t.area);
    highest = std::max({highest, t.a.y, t.b.y, t.c.y});
  }
  EXPECT_THAT(areas, IsSupersetOf({ROAD, PAVEMENT, CROSSING}));
  EXPECT_EQ(areas.count(NavArea::NOT_WALKABLE), 0u);
  // The limit of 1 m lies between the kerbs and the building's roof at 8 m, so any triangle baked
  // up there lifts the maximum past it.
  EXPECT_LT(highest, 1.0f) << "a roof or wall top was baked";
}

struct PointCase {
  const char* name;
  Vector3 point;
  int area;  // -1: no mesh within a metre
};

class NavMeshPoint : public NavQuietTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(NavMeshPoint, SampleFindsTheAreaOrNothing) {
  const PointCase& c = GetParam();
  // The search reaches 1 m. A point meant to find nothing must therefore lie further than that
  // from any mesh, or a neighbouring surface answers for it.
  auto hit = NavFixtureMesh()->SamplePosition(c.point, 1.0f);
  if (c.area < 0) {
    // The streamed message is evaluated only when the check fails, and then `hit` does hold a
    // value.
    EXPECT_FALSE(hit.has_value()) << "found area " << hit->area;
  } else {
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->area, c.area);
    // Shows that the point lies on the surface it names and was not pulled over from a
    // neighbouring one inside the search range.
    EXPECT_LT(hit->distance, 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, NavMeshPoint,
    ::testing::Values(PointCase{"road", {0, 0, -5}, ROAD},
                      PointCase{"crossing_over_road", {0, 0.01f, 12}, CROSSING},
                      PointCase{"west_pavement", {-10, KERB, 0}, PAVEMENT},
                      PointCase{"east_pavement_south", {10, KERB, -5}, PAVEMENT},
                      PointCase{"lawn_beside_building", {20, 0, -20}, NavArea::WALKABLE},
                      PointCase{"inside_building", {20, 0, 0}, -1},
                      PointCase{"under_building_edge", {15.5f, 0, 5}, -1},
                      PointCase{"on_building_roof", {20, 8, 0}, -1},
                      PointCase{"under_the_wall", {10, KERB, 0}, -1},
                      PointCase{"courtyard_island", {-19.5f, 0, 0}, -1},
                      PointCase{"outside", {60, 0, 0}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The same courtyard point finds nothing in the default bake. Finding pavement here shows that the
// island filter removed it and that the sources do have a floor there.
TEST_F(NavMeshBake, CourtyardStaysWhenIslandsAreKept) {
  NavMeshBuildSettings settings;
  settings.minIslandArea = 0;
  auto mesh = NavMeshBaker::Bake(NavFixtureInput(settings));
  ASSERT_NE(mesh, nullptr);
  auto hit = mesh->SamplePosition({-19.5f, 0, 0}, 1.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->area, PAVEMENT);
}

TEST_F(NavMeshBake, LinkIsKeptWithItsArea) {
  auto links = NavFixtureMesh()->Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].area, CROSSING);
  EXPECT_TRUE(links[0].bidirectional);
  // Start and end keep their order, west to east. That order is what gives a one-way link its
  // direction.
  EXPECT_NEAR(links[0].start.x, -6, 0.01f);
  EXPECT_NEAR(links[0].end.x, 6, 0.01f);
}

TEST_F(NavMeshBake, NothingWalkableBakesNothingAndSaysSo) {
  LogCapture log;
  NavMeshBuildInput input;
  NavMeshBuildSource& wall = input.sources.emplace_back();
  wall.name = "OnlyWall";
  wall.area = NavArea::NOT_WALKABLE;
  wall.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  wall.indices = {0, 1, 2};
  // The result is null, not an empty mesh, so whoever bakes has to check it before use.
  EXPECT_EQ(NavMeshBaker::Bake(input), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "no walkable triangle"));
}

TEST_F(NavMeshBake, BadSourcesAreLoggedAndLeftOut) {
  LogCapture log;
  NavMeshBuildInput input = NavFixtureInput();
  NavMeshBuildSource& broken = input.sources.emplace_back();
  broken.name = "Broken";
  broken.area = ROAD;
  broken.vertices = {{0, 0, 0}, {0, 0, 1}};
  // Index 7 points past the two vertices given.
  broken.indices = {0, 1, 7};
  // `broken` is filled completely before this call, because adding another element may move the
  // earlier ones and leave the reference dangling.
  NavMeshBuildSource& wrongArea = input.sources.emplace_back();
  wrongArea.name = "WrongArea";
  // Area masks are 32 bits wide, so area numbers run from 0 to 31 and 40 could not be selected by
  // any mask.
  wrongArea.area = 40;
  auto mesh = NavMeshBaker::Bake(input);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "'Broken'"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "'WrongArea' has area 40"));
}

// The hash decides whether a cached mesh still fits its input, so anything that shapes the mesh
// has to change it. Names appear in log lines and not in the mesh, so renaming an object must not
// force a new bake.
TEST_F(NavMeshBake, HashFollowsEveryPartOfTheInput) {
  NavMeshBuildInput base = NavFixtureInput();
  const uint64_t hash = base.Hash();
  EXPECT_EQ(NavFixtureInput().Hash(), hash);
  // Each call edits its own copy of the base input, so the changes do not add up and every result
  // speaks for one field.
  auto changed = [&](auto&& change) {
    NavMeshBuildInput copy = base;
    change(copy);
    return copy.Hash() != hash;
  };
  EXPECT_TRUE(changed([](NavMeshBuildInput& i) { i.settings.agentRadius += 0.1f; }));
  EXPECT_TRUE(changed([](NavMeshBuildInput& i) { i.sources[0].vertices[0].y += 0.01f; }));
  EXPECT_TRUE(changed([](NavMeshBuildInput& i) { i.sources[1].area = ROAD; }));
  EXPECT_TRUE(changed([](NavMeshBuildInput& i) { i.links[0].bidirectional = false; }));
  EXPECT_FALSE(changed([](NavMeshBuildInput& i) { i.sources[0].name = "Renamed"; }));
}

// Paths between the pavements for each kind of walker.
struct PathCase {
  const char* name;
  uint32_t mask;
  NavPathStatus status;
};

class NavMeshPathTable : public NavQuietTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(NavMeshPathTable, AcrossTheRoad) {
  const PathCase& c = GetParam();
  const NavMesh& mesh = *NavFixtureMesh();
  NavMeshPath path;
  bool found = mesh.CalculatePath({-10, KERB, 5}, {10, KERB, 5}, c.mask, path);
  // CalculatePath returns true for a partial path as well; false goes with INVALID alone.
  EXPECT_EQ(found, c.status != NavPathStatus::INVALID);
  EXPECT_EQ(path.status, c.status);
  if (c.status == NavPathStatus::INVALID) {
    EXPECT_TRUE(path.corners.empty());
    // Leaves early because front() and back() below need at least one corner.
    return;
  }
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_TRUE(Vector3::ApproxEqual(path.corners.front(), {-10, KERB, 5}, 0.3f));
  if (c.status == NavPathStatus::COMPLETE) {
    EXPECT_TRUE(Vector3::ApproxEqual(path.corners.back(), {10, KERB, 5}, 0.3f));
  } else {
    EXPECT_LT(path.corners.back().x, -4.0f) << "a partial path ends on its own side";
  }
}

// Both single-area masks close the way across, but with different results. The pavement walker can
// start and gets as far as the kerb, which is PARTIAL; the road walker has no permitted ground
// under its start, which is INVALID.
INSTANTIATE_TEST_SUITE_P(
    Walkers, NavMeshPathTable,
    ::testing::Values(PathCase{"everything", NavArea::ALL_AREAS, NavPathStatus::COMPLETE},
                      PathCase{"pedestrian", PEDESTRIAN, NavPathStatus::COMPLETE},
                      PathCase{"pavement_only", 1u << PAVEMENT, NavPathStatus::PARTIAL},
                      PathCase{"road_only_starts_off_its_areas", 1u << ROAD,
                               NavPathStatus::INVALID}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshPathTest, PedestrianDetoursOverTheCrossingAndNeverTheRoad) {
  const NavMesh& mesh = *NavFixtureMesh();
  NavMeshPath direct;
  NavMeshPath walker;
  ASSERT_TRUE(mesh.CalculatePath({-10, KERB, 5}, {10, KERB, 5}, NavArea::ALL_AREAS, direct));
  ASSERT_TRUE(mesh.CalculatePath({-10, KERB, 5}, {10, KERB, 5}, PEDESTRIAN, walker));
  EXPECT_NEAR(direct.Length(), 20, 0.5f);
  EXPECT_GT(walker.Length(), direct.Length() + 4);
  for (size_t i = 1; i < walker.corners.size(); ++i) {
    // Corners sit where a path bends, so a segment could cross the road between two permitted
    // corners. Points in between are sampled too: a segment from x -6 to x 6 is tested at -3, 0
    // and 3.
    for (float t : {0.25f, 0.5f, 0.75f}) {
      Vector3 p = Vector3::Lerp(walker.corners[i - 1], walker.corners[i], t);
      auto hit = mesh.SamplePosition(p, 0.5f);
      ASSERT_TRUE(hit.has_value());
      EXPECT_NE(hit->area, ROAD) << "at " << p.x << "," << p.z;
    }
  }
}

TEST_F(NavMeshRaycast, StopsAtTheWallAndPassesOpenPavement) {
  const NavMesh& mesh = *NavFixtureMesh();
  // No value means an open line; a value describes what stopped the ray.
  EXPECT_FALSE(mesh.Raycast({-10, KERB, -5}, {-10, KERB, 5}).has_value());
  auto hit = mesh.Raycast({10, KERB, -5}, {10, KERB, 5});
  ASSERT_TRUE(hit.has_value());
  // The ray starts at z -5 and stops about 4.1 m on, short of the wall at z 0. The normal points
  // back along -z, towards the start.
  EXPECT_NEAR(hit->position.z, -0.9f, 0.3f);
  EXPECT_LT(hit->normal.z, -0.9f);
  EXPECT_NEAR(hit->distance, 4.1f, 0.3f);
  // A pedestrian's ray stops at the road; a car's passes over it.
  EXPECT_TRUE(mesh.Raycast({-10, KERB, -5}, {10, KERB, -5}, PEDESTRIAN).has_value());
  EXPECT_FALSE(mesh.Raycast({-4, 0, -5}, {4, 0, -5}, CAR).has_value());
}

TEST_F(NavMeshRaycast, QueriesFromNowhereFindNothing) {
  const NavMesh& mesh = *NavFixtureMesh();
  const float nan = std::nanf("");
  // NaN makes every ordered comparison false, so a plain range test can let it through, and 1e30
  // squared overflows a float to infinity. Each value is tried both as start and as goal.
  for (Vector3 bad : {Vector3{nan, 0, 0}, Vector3{1e30f, 0, 1e30f}, Vector3{0, -1e20f, 0}}) {
    NavMeshPath path;
    EXPECT_FALSE(mesh.CalculatePath(bad, {-10, KERB, 0}, NavArea::ALL_AREAS, path));
    EXPECT_FALSE(mesh.CalculatePath({-10, KERB, 0}, bad, NavArea::ALL_AREAS, path));
    EXPECT_FALSE(mesh.SamplePosition(bad, 5.0f).has_value());
    // An empty result would read as a clear line of sight, so a ray that cannot start has to
    // report a hit.
    EXPECT_TRUE(mesh.Raycast(bad, {-10, KERB, 0}).has_value())
        << "a ray from off the mesh hits at once";
  }
}

}  // namespace
}  // namespace engine::testing
