// The on-disk cache: written on the first load, read without baking on the next, and rebuilt
// with a log line when it is missing, stale, damaged or hostile. Caches live in a temp folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshCache.h"
#include "tests/engine/navigation/NavTesting.h"

namespace engine::testing {
namespace {

// Loads navigation meshes through NavMeshCache::LoadOrBake and judges each load by the mesh it
// returns and the lines LogCapture collects. The damage cases let a good cache be written, change
// its bytes on disk, then load again and expect a warning, a bake and a readable file. A second
// group works in memory: it takes the shared fixture mesh as NavMeshData, rewrites bytes inside a
// tile and hands the result to NavMesh::FromData, which must give either null with a fault text or
// a mesh that survives queries. TilePolygons finds the polygon records in a tile for that group.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so shorter `bytes` leave no tail of the old file. The stream creates no
// folders: the parent must exist, or nothing is written and no error is raised.
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class NavCacheTest : public ::testing::Test {
 protected:
  // `file` is built from `dir`, so `dir` must stay declared before it: members are initialised in
  // declaration order.
  NavCacheTest() : input(NavFixtureInput()), file(dir.Path() / "navigation" / "Fixture.navmesh") {}

  QuietConsole quiet;
  TempDir dir;
  NavMeshBuildInput input;
  std::filesystem::path file;
};

TEST_F(NavCacheTest, FirstLoadBakesAndWritesTheNextOnlyReads) {
  LogCapture log;
  auto baked = NavMeshCache::LoadOrBake(input, file);
  ASSERT_NE(baked, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::INFO, "none yet; baking"));
  EXPECT_TRUE(log.Contains("NavMesh bake:"));
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  // From here the log holds the second load only, which must not add a single line.
  log.Clear();
  auto cached = NavMeshCache::LoadOrBake(input, file);
  ASSERT_NE(cached, nullptr);
  EXPECT_FALSE(log.Contains("NavMesh bake:"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(cached->InputHash(), input.Hash());
  EXPECT_EQ(cached->Triangles().size(), baked->Triangles().size());
  EXPECT_EQ(cached->Links().size(), 1u);
  // Dropped islands stay dropped.
  EXPECT_FALSE(cached->SamplePosition({-19.5f, 0, 0}, 1.0f).has_value());
  NavMeshPath path;
  // PEDESTRIAN is bits 4 and 5 (48) and lacks the road's bit 3, so getting from x -10 to x 10
  // needs the crossing or the off-mesh link to have survived the cache.
  EXPECT_TRUE(cached->CalculatePath({-10, KERB, 5}, {10, KERB, 5}, PEDESTRIAN, path));
}

TEST_F(NavCacheTest, EncodeAndDecodeRoundTrip) {
  NavMeshData data = NavFixtureMesh()->ToData();
  std::string fault;
  auto decoded = NavMeshCache::Decode(NavMeshCache::Encode(data), fault);
  ASSERT_TRUE(decoded.has_value()) << fault;
  EXPECT_EQ(decoded->inputHash, data.inputHash);
  EXPECT_EQ(decoded->tiles, data.tiles);
  EXPECT_EQ(decoded->maxTiles, data.maxTiles);
  EXPECT_TRUE(Vector3::ApproxEqual(decoded->origin, data.origin, 0));
}

struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
  const char* fault;  // what the log line says
};

class NavCacheDamage : public NavCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(NavCacheDamage, IsLoggedAndRebuilt) {
  const Damage& damage = GetParam();
  // Puts a good cache on disk. The capture starts only after this load, so the bake line expected
  // below can come only from the second one.
  ASSERT_NE(NavMeshCache::LoadOrBake(input, file), nullptr);
  std::vector<uint8_t> bytes = ReadBytes(file);
  damage.apply(bytes);
  WriteBytes(file, bytes);

  LogCapture log;
  auto mesh = NavMeshCache::LoadOrBake(input, file);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, file.string() + ": ")) << "names the file";
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, damage.fault));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "rebaking"));
  EXPECT_TRUE(log.Contains("NavMesh bake:"));
  std::string fault;
  // Read returns null instead of baking, so a mesh here proves that the damaged file was replaced
  // on disk.
  EXPECT_NE(NavMeshCache::Read(file, input.Hash(), fault), nullptr) << "rewritten: " << fault;
}

// Each fault text pins which check speaks first. A flipped byte keeps the size, so only the
// checksum can tell; seven bytes fewer or one more must be reported as a length, not as a
// checksum; an empty file counts as no cache at all rather than as a short one. XOR with a
// non-zero mask changes the byte whatever it held.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NavCacheDamage,
    ::testing::Values(Damage{"flipped_byte", [](auto& b) { b[b.size() / 2] ^= 0x5a; }, "checksum"},
                      Damage{"cut_short", [](auto& b) { b.resize(b.size() - 7); }, "length"},
                      Damage{"padded", [](auto& b) { b.push_back(0); }, "length"},
                      Damage{"wrong_magic", [](auto& b) { b[0] = 'X'; },
                             "not a navigation mesh cache"},
                      Damage{"empty", [](auto& b) { b.clear(); }, "not a navigation mesh cache"},
                      Damage{"other_version", [](auto& b) { b[8] = 99; }, "format 99"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavCacheTest, StaleCacheIsRebuiltForTheNewInput) {
  ASSERT_NE(NavMeshCache::LoadOrBake(input, file), nullptr);
  NavMeshBuildInput changed = input;
  // The file itself stays intact; only the input's hash moves. The radius must differ from the
  // fixture's default, or the cache would still match.
  changed.settings.agentRadius = 0.6f;
  LogCapture log;
  auto mesh = NavMeshCache::LoadOrBake(changed, file);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "stale"));
  EXPECT_EQ(mesh->InputHash(), changed.Hash());
  std::string fault;
  // The one file now holds the new bake, so asking with the old hash finds nothing.
  EXPECT_EQ(NavMeshCache::Read(file, input.Hash(), fault), nullptr);
  EXPECT_NE(NavMeshCache::Read(file, changed.Hash(), fault), nullptr);
}

TEST_F(NavCacheTest, HostileTileBehindAGoodChecksumIsRefused) {
  NavMeshData data = NavFixtureMesh()->ToData();
  // With the expected hash in place the cache is not stale, so loading gets as far as looking at
  // the tile.
  data.inputHash = input.Hash();
  data.tiles[0][0] ^= 0xff;  // the tile's magic
  std::filesystem::create_directories(file.parent_path());
  // Encoding comes after the change, so the checksum covers the altered byte and matches it.
  WriteBytes(file, NavMeshCache::Encode(data));
  LogCapture log;
  ASSERT_NE(NavMeshCache::LoadOrBake(input, file), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "tile 0: tile has a wrong magic number"));
}

using NavMeshDataTest = NavQuietTest;

// The ground polygons of a tile as stored, for tests that rewrite their links.
struct TilePolygons {
  // Keeps a reference to `tile`, which must outlive this object, but only a copy of the header.
  // Values are moved with memcpy because a byte vector promises no alignment for Detour's structs.
  explicit TilePolygons(std::vector<uint8_t>& tile) : bytes(tile) {
    std::memcpy(&header, tile.data(), sizeof(header));
    // Detour stores the header, then the vertices, then the polygons, each block padded to 4
    // bytes. Ten vertices of three floats take 120 bytes, so the polygons start 120 bytes after
    // the padded header.
    offset = Align(sizeof(dtMeshHeader)) + Align(sizeof(float) * 3 * header.vertCount);
  }
  // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
  static size_t Align(size_t size) { return (size + 3) & ~size_t{3}; }
  dtPoly Get(int i) const {
    dtPoly p;
    std::memcpy(&p, bytes.data() + offset + sizeof(dtPoly) * i, sizeof(p));
    return p;
  }
  void Set(int i, const dtPoly& p) {
    std::memcpy(bytes.data() + offset + sizeof(dtPoly) * i, &p, sizeof(p));
  }
  // A ground polygon's edge that leads to another polygon of the tile.
  std::pair<int, int> InternalEdge() const {
    // Polygons from offMeshBase on are off-mesh connections, not ground.
    for (int i = 0; i < header.offMeshBase; ++i) {
      dtPoly p = Get(i);
      for (int j = 0; j < p.vertCount; ++j) {
        // In `neis`, 0 is a border, DT_EXT_LINK marks an edge to another tile, and any other value
        // is the neighbour's index plus one.
        if (p.neis[j] != 0 && !(p.neis[j] & DT_EXT_LINK)) {
          return {i, j};
        }
      }
    }
    return {-1, -1};
  }

  std::vector<uint8_t>& bytes;
  dtMeshHeader header;
  size_t offset = 0;
};

struct LinkDamage {
  const char* name;
  // Rewrites edge `j` of polygon `i`; the tile has `ground` ground polygons.
  std::function<unsigned short(int i, int ground, const TilePolygons&)> neighbour;
  const char* fault;
};

class NavTileLinks : public NavQuietTest, public ::testing::WithParamInterface<LinkDamage> {};

// A polygon that names itself, or a link the other side does not return, once sent Detour's ray
// cast round for ever: such a tile is refused before Detour sees it.
TEST_P(NavTileLinks, AreRefused) {
  NavMeshData data = NavFixtureMesh()->ToData();
  int tileIndex = -1, poly = -1, edge = -1;
  for (size_t t = 0; t < data.tiles.size() && tileIndex < 0; ++t) {
    TilePolygons polys(data.tiles[t]);
    std::tie(poly, edge) = polys.InternalEdge();
    // With just two linked polygons the other one leads back, and the one_way case would find no
    // candidate.
    if (poly >= 0 && polys.header.offMeshBase > 2) {
      tileIndex = static_cast<int>(t);
    }
  }
  ASSERT_GE(tileIndex, 0) << "the fixture has a tile with linked polygons";
  TilePolygons polys(data.tiles[tileIndex]);
  dtPoly p = polys.Get(poly);
  p.neis[edge] = GetParam().neighbour(poly, polys.header.offMeshBase, polys);
  polys.Set(poly, p);

  std::string fault;
  EXPECT_EQ(NavMesh::FromData(data, fault), nullptr);
  EXPECT_THAT(fault, ::testing::HasSubstr(GetParam().fault));
}

// Both functions return the stored form, index plus one: for polygon 4, the self case writes 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NavTileLinks,
    ::testing::Values(LinkDamage{"self",
                                 [](int i, int, const TilePolygons&) { return uint16_t(i + 1); },
                                 "its own neighbour"},
                      LinkDamage{"one_way",
                                 [](int i, int ground, const TilePolygons& polys) {
                                   // A polygon that has no edge back to `i`.
                                   for (int k = 0; k < ground; ++k) {
                                     dtPoly other = polys.Get(k);
                                     bool back = false;
                                     for (int j = 0; j < other.vertCount; ++j) {
                                       back |= other.neis[j] == i + 1;
                                     }
                                     if (k != i && !back) {
                                       return uint16_t(k + 1);
                                     }
                                   }
                                   return uint16_t(0);
                                 },
                                 "one-way link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshDataTest, MutatedTilesAreRefusedOrSafeToQuery) {
  const NavMeshData good = NavFixtureMesh()->ToData();
  // The fixed seed repeats the same mutations on every run, so a failing round can be reproduced.
  std::mt19937 random(1234);
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    NavMeshData data = good;
    std::vector<uint8_t>& tile = data.tiles[random() % data.tiles.size()];
    for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) {
      // One to four bytes are overwritten per round. A random value may equal the old one, so a
      // round can leave the tile unchanged and valid.
      tile[random() % tile.size()] = static_cast<uint8_t>(random());
    }
    std::string fault;
    auto mesh = NavMesh::FromData(data, fault);
    if (!mesh) {
      EXPECT_FALSE(fault.empty());
      ++refused;
      continue;
    }
    // Whatever got through must answer queries without reading out of bounds.
    NavMeshPath path;
    mesh->CalculatePath({-10, KERB, -25}, {10, KERB, 25}, NavArea::ALL_AREAS, path);
    mesh->SamplePosition({0, 0, 0}, 2.0f);
    mesh->Raycast({-10, KERB, -5}, {10, KERB, 5});
    mesh->Triangles();
  }
  // Keeps the test from passing when the checks let nearly everything through.
  EXPECT_GT(refused, 50);
}

TEST_F(NavCacheTest, UnwritableCacheIsLoggedAndTheMeshStillServes) {
  // A plain file stands where the cache's folder should be, so writing fails whatever rights the
  // user has.
  std::filesystem::path blocker = dir.Path() / "blocker";
  WriteBytes(blocker, {1, 2, 3});
  LogCapture log;
  auto mesh = NavMeshCache::LoadOrBake(input, blocker / "Fixture.navmesh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "could not be written"));
}

}  // namespace
}  // namespace engine::testing
