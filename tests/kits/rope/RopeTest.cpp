// The rope between two anchors: laying, hanging, following, colliders, regenerating.
#include "kits/rope/Rope.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "tests/testing/HeadlessWorld.h"

namespace kits::testing {
namespace {

using engine::Vector3;

// Stretches a rope between a pump at x 0 and a pistol at x 4, both at height 2, and checks where
// its points and segment objects end up. The tests set the rope's fields, regenerate it, step the
// world and then read the points, which the segments, their colliders and the drawn tube have to
// match. The fields are read while laying, so a test that changes the count or length after Attach
// regenerates once more. The later tests depend on whether the rope is still swinging or has gone
// to sleep, and their step counts are chosen for that.
class RopeTest : public ::testing::Test {
 protected:
  RopeTest()
      : pump(world.Create("Pump")),
        pistol(world.Create("Pistol")),
        hose(world.Create("Hose").AddComponent<Rope>()) {
    pump.transform.SetPosition({0, 2, 0});
    pistol.transform.SetPosition({4, 2, 0});
  }

  void Steps(int steps) { world.Step(steps, engine::TimeState::FIXED_STEP_SECONDS); }
  void Attach() {
    hose.startAnchor = &pump;
    hose.endAnchor = &pistol;
    hose.Regenerate();
  }
  // The largest relative error of a segment's length.
  float Stretch() const {
    float worst = 0;
    const auto& p = hose.Points();
    // Written as i + 1 < size because size is unsigned: size - 1 would wrap round on an empty
    // rope. With fewer than two points the loop is skipped and the result is 0.
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      float d = Vector3::Distance(p[i], p[i + 1]);
      // Squeezed segments count as much as stretched ones. At a nominal length of 0.5, distances
      // of 0.49 and 0.51 both give 0.02.
      worst = std::max(worst, std::fabs(d - hose.SegmentLength()) / hose.SegmentLength());
    }
    return worst;
  }

  // Has to stay the first member: the references below are bound to objects created in it, and
  // members are initialised in the order they are declared.
  engine::testing::HeadlessWorld world;
  engine::SceneObject& pump;
  engine::SceneObject& pistol;
  Rope& hose;
};

TEST_F(RopeTest, RegenerateLaysItStraightBetweenTheAnchors) {
  hose.segmentCount = 8;
  Attach();
  // Neighbouring segments share a point, so 8 segments have 9 points.
  ASSERT_EQ(hose.Points().size(), 9u);
  EXPECT_EQ(hose.Points().front(), (Vector3{0, 2, 0}));
  EXPECT_EQ(hose.Points().back(), (Vector3{4, 2, 0}));
  EXPECT_NEAR(hose.SegmentLength(), 4 * hose.slack / 8, 1e-5f);
  std::vector<engine::SceneObject*> segments = hose.Segments();
  ASSERT_EQ(segments.size(), 8u);
  for (engine::SceneObject* s : segments) {
    EXPECT_TRUE(s->transform.IsChildOf(hose.OwnerTransform()));
    ASSERT_NE(s->GetComponent<engine::CapsuleCollider>(), nullptr);
    EXPECT_TRUE(s->GetComponent<engine::RigidBody>()->IsKinematic());
  }
  // A fixed length wins over the slack.
  hose.length = 10;
  hose.Regenerate();
  EXPECT_NEAR(hose.SegmentLength(), 10.0f / 8, 1e-5f);
}

TEST_F(RopeTest, ItHangsUnderGravityAndKeepsItsLength) {
  hose.length = 6;
  Attach();
  Steps(150);
  const auto& p = hose.Points();
  Vector3 middle = p[p.size() / 2];
  // Six units of rope across a gap of four could drop at most sqrt(3² - 2²), about 2.24, as a
  // sharp V. A real curve hangs less deep, so only a drop of more than 1 is asked for.
  EXPECT_LT(middle.y, 2 - 1.0f) << "sags between the anchors";
  EXPECT_NEAR(middle.x, 2, 0.05f) << "evenly between equal anchors";
  EXPECT_LT(Stretch(), 0.03f);
  // At rest once it has settled.
  Vector3 before = middle;
  Steps(50);
  EXPECT_LT(Vector3::Distance(hose.Points()[p.size() / 2], before), 0.01f);
}

TEST_F(RopeTest, ItFollowsItsEndsAndItsSegmentObjectsFollowIt) {
  Attach();
  Steps(50);
  for (int i = 0; i < 25; ++i) {
    // Over the 25 steps the pistol travels 1 down and 1 along z, ending at (4, 1, 1).
    pistol.transform.SetPosition(pistol.transform.Position() + Vector3{0, -0.04f, 0.04f});
    Steps(1);
  }
  // Compared exactly: the ends are set onto the anchors within the same step and do not trail
  // behind them.
  EXPECT_EQ(hose.Points().back(), pistol.transform.Position());
  EXPECT_EQ(hose.Points().front(), pump.transform.Position());
  std::vector<engine::SceneObject*> segments = hose.Segments();
  const auto& p = hose.Points();
  for (size_t i = 0; i < segments.size(); ++i) {
    // Segment i spans points i and i + 1, so it sits at their midpoint with its up axis running
    // from the first to the second. The dot product is signed: a segment turned end for end would
    // give -1, and 0.999 allows about 2.6 degrees.
    EXPECT_TRUE(
        Vector3::ApproxEqual(segments[i]->transform.Position(), (p[i] + p[i + 1]) * 0.5f, 1e-4f));
    Vector3 along = segments[i]->transform.Up();
    EXPECT_GT(Vector3::Dot(along, (p[i + 1] - p[i]).Normalized()), 0.999f);
  }
  // Pulled beyond its length it runs straight from end to end.
  pistol.transform.SetPosition({20, 2, 0});
  Steps(20);
  EXPECT_NEAR(hose.Points()[hose.Points().size() / 2].y, 2, 0.05f);
}

TEST_F(RopeTest, AtRestItSleepsUntilAnAnchorMoves) {
  hose.length = 6;
  Attach();
  Steps(300);
  // Asserted, since the unchanged poses checked below would say nothing about sleeping if the rope
  // were still awake.
  ASSERT_TRUE(hose.IsSleeping());
  std::vector<engine::SceneObject*> segments = hose.Segments();
  std::vector<uint64_t> versions;
  for (engine::SceneObject* s : segments) {
    versions.push_back(s->transform.PoseVersion());
  }
  // A copy, so it keeps the old positions for the comparison after the steps.
  const std::vector<Vector3> rest = hose.Points();
  Steps(120);  // past its look once a second
  EXPECT_EQ(hose.Points(), rest);
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i]->transform.PoseVersion(), versions[i]) << "segment " << i;
  }
  pistol.transform.SetPosition({3, 1.5f, 0.5f});
  Steps(1);
  EXPECT_FALSE(hose.IsSleeping());
  EXPECT_EQ(hose.Points().back(), pistol.transform.Position());
  EXPECT_NE(segments.back()->transform.PoseVersion(), versions.back());
}

TEST_F(RopeTest, ASleepingRopeLyingOnABlockerFallsOnceItIsTakenAway) {
  auto& box = world.Create("Box");
  box.transform.SetPosition({2, 1.5f, 0});
  // Covers x from -1 to 5 with its top at 1.6, so it lies under the whole gap, 0.4 below the
  // anchors.
  box.AddComponent<engine::BoxCollider>().SetSize({6, 0.2f, 6});
  box.SetLayer(3);
  hose.blockers = engine::LayerMask::Of(3);
  hose.length = 6;
  Attach();
  Steps(300);
  ASSERT_TRUE(hose.IsSleeping());
  EXPECT_GT(hose.Points()[hose.Points().size() / 2].y, 1.5f);
  // Neither anchor moves here, so the rope has to notice by itself that its support is gone. The
  // 120 steps leave time for its periodic look and for the fall.
  box.SetActive(false);
  Steps(120);
  EXPECT_LT(hose.Points()[hose.Points().size() / 2].y, 1.0f) << "it fell within a second or so";
}

TEST_F(RopeTest, ItsSegmentCollidersCanBeFeltAndSwitchedOff) {
  Attach();
  Steps(2);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  const auto& p = hose.Points();
  Vector3 onHose = (p[2] + p[3]) * 0.5f;
  auto hit = physics.Raycast(onHose + Vector3{0, 0, -2}, {0, 0, 1}, 4);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Owner().Name().rfind("Segment", 0), 0u);
  // The ray starts 2 in front of the rope's centre line and meets it at right angles, so it stops
  // one radius short of 2.
  EXPECT_NEAR(hit->distance, 2 - hose.radius, 0.01f);
  hose.SetCollidersEnabled(false);
  EXPECT_FALSE(physics.Raycast(onHose + Vector3{0, 0, -2}, {0, 0, 1}, 4).has_value());
  hose.SetCollidersEnabled(true);
  EXPECT_TRUE(physics.Raycast(onHose + Vector3{0, 0, -2}, {0, 0, 1}, 4).has_value());
}

// Drawn as one tube through every point: no gaps where segments bend, and no segment meshes.
TEST_F(RopeTest, RegeneratingReplacesTheSegmentsAndMaterialDrawsOneContinuousTube) {
  Attach();
  hose.segmentCount = 5;
  hose.material = std::make_shared<engine::Material>();
  hose.Regenerate();
  // The list holds just the new segments at once, while the old objects remain children until the
  // frame ends. That is why the child count is checked only after stepping.
  EXPECT_EQ(hose.Segments().size(), 5u);
  Steps(10);  // the old segments go at the end of the frame
  EXPECT_EQ(hose.OwnerTransform().ChildCount(), 5);
  EXPECT_EQ(hose.Segments()[0]->GetComponent<engine::MeshRenderer>(), nullptr);
  auto* renderer = hose.Owner().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  const engine::Mesh& tube = *renderer->GetMesh();
  const size_t rings = hose.Points().size();
  ASSERT_EQ(tube.Vertices().size() % rings, 0u);
  const size_t sides = tube.Vertices().size() / rings;
  ASSERT_GE(sides, 6u);
  // Each pair of neighbouring rings is joined by one quad per side, two triangles each, with no
  // end caps. Five segments make 6 rings, so 6 sides would give 5 * 6 * 2 = 60 triangles.
  EXPECT_EQ(tube.TriangleCount(), static_cast<int>((rings - 1) * sides * 2));
  // Every ring lies around its point at the rope's radius: the tube follows the sag.
  for (size_t i = 0; i < rings; ++i) {
    // The mesh is in the owner's local space and the points are in world space, so they are
    // converted before measuring.
    const Vector3 point = hose.OwnerTransform().InverseTransformPoint(hose.Points()[i]);
    for (size_t k = 0; k < sides; ++k) {
      EXPECT_NEAR(Vector3::Distance(tube.Vertices()[i * sides + k], point), hose.radius, 1e-4f);
    }
  }
}

// A point resting against a blocker does not sink through it.
TEST_F(RopeTest, PointsRestOnBlockersInsteadOfPassingThrough) {
  auto& floor = world.Create("Floor");
  floor.transform.SetPosition({0, -0.6f, 0});
  // The floor's top is at -0.6 + 0.1 = -0.5, the height the points are held to below.
  floor.AddComponent<engine::BoxCollider>().SetSize({20, 0.2f, 20});
  floor.SetLayer(3);
  Attach();
  hose.length = 9;  // sags well below the floor, were the floor not there
  hose.blockers = engine::LayerMask::Of(3);
  hose.Regenerate();
  Steps(200);
  for (const Vector3& p : hose.Points()) {
    EXPECT_GE(p.y, -0.5f - 0.01f) << "a point went through the floor";
  }
  float lowest = 1e9f;
  for (const Vector3& p : hose.Points()) {
    lowest = std::min(lowest, p.y);
  }
  // Without this a rope that never came down would pass the check above.
  EXPECT_LT(lowest, -0.4f) << "the rope lies on the floor";
}

TEST_F(RopeTest, HiddenItRestsAndWithoutAnchorsItSaysSo) {
  Attach();
  // Ten steps leave the rope still swinging. Had it settled, its points would not change after it
  // is shown again and the last comparison would fail.
  Steps(10);
  std::vector<Vector3> held = hose.Points();
  hose.Owner().SetActive(false);
  Steps(20);
  EXPECT_EQ(hose.Points(), held);
  hose.Owner().SetActive(true);
  Steps(1);
  EXPECT_NE(hose.Points(), held);

  engine::LogCapture log;
  Rope& loose = world.Create("Loose").AddComponent<Rope>();
  loose.Regenerate();
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "Loose"));
  EXPECT_TRUE(loose.Points().empty());
  // Stepping a rope that has neither anchors nor points must get through without a crash.
  Steps(2);
}

}  // namespace
}  // namespace kits::testing
