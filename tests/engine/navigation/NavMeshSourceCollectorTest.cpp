// What the collector takes from a scene: geometry under sources (with inheritance and
// overrides), the kinds of geometry, links and volumes; and what volumes and one-way links do
// to the bake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAreaVolume.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSourceCollector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/navigation/NavTesting.h"

namespace engine::testing {
namespace {

// Builds small scenes, runs NavMeshSourceCollector::Collect on them and compares the resulting
// input with values worked out by hand. Objects are found again by name, and an object that must
// not be collected is checked by its absence. Later tests pass an input on to the baker, to see
// that collected boxes face the right way and what volumes and one-way links do to the finished
// mesh. Nothing is stepped: the collector reads the scene as it stands when called.
class NavCollectTest : public NavQuietTest {
 protected:
  SceneObject& Object(const char* name, Vector3 position, Transform* parent = nullptr) {
    SceneObject& object = scene.CreateObject(name, parent);
    object.transform.SetPosition(position);
    return object;
  }
  // Returns the first match, so names have to be unique within a test. The pointer leads into
  // `input` and holds only as long as that is alive and its sources are not changed.
  const NavMeshBuildSource* Find(const NavMeshBuildInput& input, const char* name) {
    for (const NavMeshBuildSource& source : input.sources) {
      if (source.name == name) {
        return &source;
      }
    }
    return nullptr;
  }

  Engine engine;
  // The scene belongs to the engine above, which has to be declared first so that it exists when
  // this is initialised.
  Scene& scene = engine.CreateScene("Collect");
};

TEST_F(NavCollectTest, SourcesPassToChildrenUnlessTheyOverride) {
  SceneObject& roads = Object("Roads", {});
  roads.AddComponent<NavMeshSource>().SetArea(ROAD);
  Object("Lane", {0, 0, 0}, &roads.transform).AddComponent<BoxCollider>();
  SceneObject& kerb = Object("Kerb", {5, 0, 0}, &roads.transform);
  kerb.AddComponent<BoxCollider>();
  kerb.AddComponent<NavMeshSource>().SetArea(PAVEMENT);
  SceneObject& off = Object("Switched", {9, 0, 0}, &roads.transform);
  off.AddComponent<BoxCollider>();
  off.AddComponent<NavMeshSource>().SetEnabled(false);  // a disabled source counts for nothing
  SceneObject& hidden = Object("Hidden", {0, 0, 9}, &roads.transform);
  hidden.AddComponent<BoxCollider>();
  hidden.SetActive(false);
  SceneObject& alone = Object("Alone", {0, 0, 20});
  auto& aloneSource = alone.AddComponent<NavMeshSource>();
  // The source then covers its own object alone, and the child below is left out although it has a
  // collider.
  aloneSource.SetIncludeChildren(false);
  Object("NotIncluded", {0, 0, 22}, &alone.transform).AddComponent<BoxCollider>();
  // Has a collider but no source on itself or above it, so it takes no part.
  Object("Unmarked", {0, 0, 40}).AddComponent<BoxCollider>();
  SceneObject& trigger = Object("Trigger", {0, 0, 30}, &roads.transform);
  trigger.AddComponent<BoxCollider>().SetIsTrigger(true);

  NavMeshBuildInput input = NavMeshSourceCollector::Collect(scene);
  ASSERT_NE(Find(input, "Lane"), nullptr);
  EXPECT_EQ(Find(input, "Lane")->area, ROAD);
  ASSERT_NE(Find(input, "Kerb"), nullptr);
  EXPECT_EQ(Find(input, "Kerb")->area, PAVEMENT);
  ASSERT_NE(Find(input, "Switched"), nullptr);
  // The object is still collected. With its own source disabled it falls back to the one above and
  // gets the area of Roads.
  EXPECT_EQ(Find(input, "Switched")->area, ROAD);
  EXPECT_EQ(Find(input, "Hidden"), nullptr);
  EXPECT_EQ(Find(input, "NotIncluded"), nullptr);
  EXPECT_EQ(Find(input, "Unmarked"), nullptr);
  EXPECT_EQ(Find(input, "Trigger"), nullptr);
}

// Vertices have to arrive with scale, rotation and position already applied, whether they come
// from a mesh collider, a primitive shape or a drawn mesh.
TEST_F(NavCollectTest, GeometryIsInWorldSpaceForEveryKind) {
  SceneObject& plane = Object("Plane", {10, 2, 0});
  plane.transform.SetLocalScale({2, 1, 3});
  plane.transform.SetRotation(Quaternion::Euler(0, 90, 0));
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  mesh->indices = {0, 1, 2};
  plane.AddComponent<MeshCollider>().SetMesh(mesh);
  plane.AddComponent<NavMeshSource>();

  SceneObject& ball = Object("Ball", {0, 5, 0});
  ball.AddComponent<SphereCollider>().SetRadius(2);
  ball.AddComponent<NavMeshSource>().SetArea(NavArea::NOT_WALKABLE);

  SceneObject& drawn = Object("Drawn", {-5, 0, 0});
  MeshFilter& filter = drawn.AddComponent<MeshFilter>();
  filter.mesh = MeshFactory::Plane(4, 4);
  drawn.AddComponent<NavMeshSource>().SetGeometry(NavMeshSourceGeometry::RENDER_MESHES);

  NavMeshBuildInput input = NavMeshSourceCollector::Collect(scene);
  const NavMeshBuildSource* p = Find(input, "Plane");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->vertices.size(), 3u);
  // Local +z (scaled 3) turns to +x; local +x (scaled 2) to -z.
  EXPECT_TRUE(Vector3::ApproxEqual(p->vertices[0], {10, 2, 0}, 1e-4f));
  // Local (0, 0, 1) is scaled to (0, 0, 3), turned to (3, 0, 0) and moved by (10, 2, 0), giving
  // (13, 2, 0). Scaling after the turn would give a different point.
  EXPECT_TRUE(Vector3::ApproxEqual(p->vertices[1], {13, 2, 0}, 1e-4f));
  EXPECT_TRUE(Vector3::ApproxEqual(p->vertices[2], {10, 2, -2}, 1e-4f));

  const NavMeshBuildSource* b = Find(input, "Ball");
  ASSERT_NE(b, nullptr);
  // 36 indices are 12 triangles, as many as a box needs: the ball goes in as a coarse shape.
  EXPECT_EQ(b->indices.size(), 36u);
  ASSERT_EQ(b->solids.size(), 1u);
  // The solid spans the ball's height: centre 5 less and plus radius 2 gives 3 to 7.
  EXPECT_NEAR(b->solids[0].minY, 3, 1e-4f);
  EXPECT_NEAR(b->solids[0].maxY, 7, 1e-4f);

  const NavMeshBuildSource* d = Find(input, "Drawn");
  ASSERT_NE(d, nullptr);
  // A render mesh is taken over triangle for triangle. This object is neither turned nor scaled,
  // so its vertices differ from the mesh by the position alone.
  EXPECT_EQ(d->indices.size(), filter.mesh->Indices().size());
  EXPECT_TRUE(
      Vector3::ApproxEqual(d->vertices[0], filter.mesh->Vertices()[0] + Vector3{-5, 0, 0}, 1e-4f));
}

// Mirroring reverses the winding of triangles, and with it the side they face. Without a
// correction the top would face down and not count as floor. The turn of 37 degrees keeps the box
// off the axes.
TEST_F(NavCollectTest, BoxTopsAreFloorsWhateverTheirTurn) {
  SceneObject& box = Object("Box", {});
  box.transform.SetRotation(Quaternion::Euler(0, 37, 0));
  box.transform.SetLocalScale({-1, 1, 1});  // a mirrored box must still face outward
  box.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  box.AddComponent<NavMeshSource>();
  auto mesh = NavMeshBaker::Bake(NavMeshSourceCollector::Collect(scene));
  ASSERT_NE(mesh, nullptr);
  auto top = mesh->SamplePosition({0, 0.5f, 0}, 0.5f);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->position.y, 0.5f, 0.15f);
  // The bottom lies 1 m below the top. A reach of 0.4 m cannot find the top from there, so any hit
  // would come from the underside.
  EXPECT_FALSE(mesh->SamplePosition({0, -0.5f, 0}, 0.4f).has_value()) << "the bottom is no floor";
}

TEST_F(NavCollectTest, LinksAndVolumesAreCollectedInWorldSpace) {
  SceneObject& holder = Object("Holder", {3, 1, 4});
  holder.transform.SetRotation(Quaternion::Euler(0, 90, 0));
  auto& link = holder.AddComponent<NavMeshLink>();
  link.SetStart({0, 0, 0});
  link.SetEnd({0, 0, 2});
  link.SetBidirectional(false);
  link.SetArea(CROSSING);
  auto& volume = holder.AddComponent<NavMeshAreaVolume>();
  volume.SetSize({2, 2, 4});
  volume.SetArea(CROSSING);

  NavMeshBuildInput input = NavMeshSourceCollector::Collect(scene);
  ASSERT_EQ(input.links.size(), 1u);
  EXPECT_TRUE(Vector3::ApproxEqual(input.links[0].start, {3, 1, 4}, 1e-4f));
  // The quarter turn takes local +z to +x, so the end (0, 0, 2) becomes (2, 0, 0) and lands at (5,
  // 1, 4) after adding the position.
  EXPECT_TRUE(Vector3::ApproxEqual(input.links[0].end, {5, 1, 4}, 1e-4f));
  EXPECT_FALSE(input.links[0].bidirectional);
  EXPECT_EQ(input.links[0].area, CROSSING);
  ASSERT_EQ(input.volumes.size(), 1u);
  // The box is 2 m high around y 1, which gives 0 to 2.
  EXPECT_NEAR(input.volumes[0].minY, 0, 1e-4f);
  EXPECT_NEAR(input.volumes[0].maxY, 2, 1e-4f);
  float minX = 1e9f, maxX = -1e9f;
  for (Vector3 p : input.volumes[0].footprint) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // The local z length of 4 now lies along x, reaching 2 m to each side of 3. Taken the extremes
  // of the corners, the check does not depend on their order.
  EXPECT_NEAR(minX, 1, 1e-4f);
  EXPECT_NEAR(maxX, 5, 1e-4f);
}

TEST_F(NavCollectTest, VolumesOverrideTheAreaOfTheSurfaceInside) {
  NavMeshBuildInput input = NavFixtureInput();
  // Makes a box over x -5 to 5 and y -1 to 1, so the road surface at height 0 lies well inside it.
  auto volume = [](float z0, float z1, int area) {
    NavMeshAreaVolumeSource v;
    v.footprint = {{-5, 0, z0}, {5, 0, z0}, {5, 0, z1}, {-5, 0, z1}};
    v.minY = -1;
    v.maxY = 1;
    v.area = area;
    return v;
  };
  input.volumes.push_back(volume(-4, 4, CROSSING));
  input.volumes.push_back(volume(20, 24, NavArea::NOT_WALKABLE));
  auto mesh = NavMeshBaker::Bake(input);
  ASSERT_NE(mesh, nullptr);
  auto marked = mesh->SamplePosition({0, 0, 0}, 0.5f);
  ASSERT_TRUE(marked.has_value());
  EXPECT_EQ(marked->area, CROSSING);
  // NOT_WALKABLE cuts the surface away instead of relabelling it. The point is 2 m from either end
  // of the volume, so the 0.5 m reach cannot touch the road beyond.
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 22}, 0.5f).has_value());
  // Road outside both volumes keeps its area.
  EXPECT_EQ(mesh->SamplePosition({0, 0, -10}, 0.5f)->area, ROAD);
}

TEST_F(NavCollectTest, OneWayLinkIsUsedOnlyForward) {
  NavMeshBuildInput input = NavFixtureInput();
  ASSERT_EQ(input.links.size(), 1u);
  // Only this copy of the input is changed; the link still leads from west to east.
  input.links[0].bidirectional = false;
  auto mesh = NavMeshBaker::Bake(input);
  ASSERT_NE(mesh, nullptr);
  NavMeshPath forward, back;
  ASSERT_TRUE(mesh->CalculatePath({-10, KERB, -20}, {10, KERB, -20}, PEDESTRIAN, forward));
  // Returns true although the goal is out of reach, since a partial path counts as found. The
  // status below makes the difference.
  ASSERT_TRUE(mesh->CalculatePath({10, KERB, -20}, {-10, KERB, -20}, PEDESTRIAN, back));
  EXPECT_EQ(forward.status, NavPathStatus::COMPLETE);
  EXPECT_NEAR(forward.Length(), 20, 1.0f);
  // The wall shuts the east pavement's south end off from the crossing strip.
  EXPECT_EQ(back.status, NavPathStatus::PARTIAL);
}

}  // namespace
}  // namespace engine::testing
