// Ray casts and sphere, box and capsule overlaps: order, masks, triggers, and poses moved this
// frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTesting.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Three unit boxes along +Z at 5, 10 and 15 m on layers 1, 2 and 3, and a trigger at 3 m.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The boxes are 1 m deep, so their near faces lie at z 4.5, 9.5 and 14.5; the distances
    // expected below are measured to these faces. The index is one less than the number in the
    // name: boxes[0] is Box1.
    for (int i = 0; i < 3; ++i) {
      SceneObject& o = Object("Box" + std::to_string(i + 1), {0, 0, 5.0f * (i + 1)});
      o.SetLayer(i + 1);
      boxes[i] = &Box(o);
    }
    // The gate shares layer 1 with Box1, so a mask cannot separate the two; only the trigger
    // choice or the order of hits can.
    SceneObject& gate = Object("Gate", {0, 0, 3});
    gate.SetLayer(1);
    trigger = &Box(gate, {1, 1, 1}, true);
  }
  // Keeps the order of the hits, which lets the ray tests check nearest-first with ElementsAre.
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) {
      out.push_back(h.collider->Owner().Name());
    }
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) {
      out.push_back(c->Owner().Name());
    }
    return out;
  }

  BoxCollider* boxes[3] = {};
  BoxCollider* trigger = nullptr;
};

TEST_F(QueryTest, RaycastAllIsNearestFirstWithDistancesPointsAndNormals) {
  // The direction is 2 long, yet the distances expected are plain metres: 4.5 to Box1, not 2.25.
  // The length of the direction must not scale the result.
  auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 2}, 100);
  ASSERT_THAT(Names(hits), ElementsAre("Gate", "Box1", "Box2", "Box3"));
  EXPECT_NEAR(hits[1].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[3].distance, 14.5f, 1e-3f);
  EXPECT_TRUE(Vector3::ApproxEqual(hits[2].point, {0, 0, 9.5f}, 1e-3f));
  EXPECT_TRUE(Vector3::ApproxEqual(hits[2].normal, {0, 0, -1}, 1e-3f));
  EXPECT_EQ(hits[1].collider, boxes[0]);
  // A collider with no body above it reports a null rigidBody, so callers have to check before
  // using it.
  EXPECT_EQ(hits[1].rigidBody, nullptr);
}

// One row of the ray table. The expected names must be listed nearest first, because the first one
// also serves as the answer for the single-hit Raycast.
struct MaskCase {
  const char* name;
  LayerMask mask;
  QueryTriggers triggers;
  float maxDistance;
  std::vector<std::string> expected;
};

class RayMaskTable : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

// Sends the same arguments through RaycastAll and Raycast, so the two cannot drift apart in how
// they treat masks, triggers or distance.
TEST_P(RayMaskTable, RaycastAllKeepsWhatTheMaskAndTriggerChoiceAllow) {
  const MaskCase& c = GetParam();
  auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers);
  EXPECT_THAT(Names(hits), ::testing::ElementsAreArray(c.expected));
  auto nearest = physics.Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers);
  // An empty list has no front(), so a row that expects nothing is checked for an empty optional
  // instead.
  if (c.expected.empty()) {
    EXPECT_FALSE(nearest.has_value());
  } else {
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->collider->Owner().Name(), c.expected.front());
  }
}

// CutByDistance stops at 9.4 m, 0.1 m short of Box2's face at 9.5. The name of each row becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayMaskTable,
    ::testing::Values(
        MaskCase{"Everything",
                 LayerMask::Everything(),
                 QueryTriggers::INCLUDE,
                 100,
                 {"Gate", "Box1", "Box2", "Box3"}},
        MaskCase{"IgnoreTriggers",
                 LayerMask::Everything(),
                 QueryTriggers::IGNORE,
                 100,
                 {"Box1", "Box2", "Box3"}},
        MaskCase{"SkipsLayerTwo",
                 LayerMask::Of(1) | LayerMask::Of(3),
                 QueryTriggers::INCLUDE,
                 100,
                 {"Gate", "Box1", "Box3"}},
        MaskCase{"OnlyLayerThree", LayerMask::Of(3), QueryTriggers::INCLUDE, 100, {"Box3"}},
        MaskCase{"CutByDistance",
                 LayerMask::Everything(),
                 QueryTriggers::INCLUDE,
                 9.4f,
                 {"Gate", "Box1"}},
        MaskCase{"NothingMask", LayerMask::Nothing(), QueryTriggers::INCLUDE, 100, {}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

TEST_F(QueryTest, RayDistanceIsExactOnAHugeBox) {
  // Centred at y -0.5 and 1 m high, the box has its top at y 0, so the distance of a downward ray
  // equals its starting height.
  SceneObject& ground = Object("Ground", {0, -0.5f, 0});
  Box(ground, {4000, 1, 4000});
  for (float height : {0.44f, 0.6f, 2.0f}) {
    // At z 1.3 the ray drops clear of the gate, which begins at z 2.5, and of the boxes behind it.
    auto hit = physics.Raycast({0.3f, height, 1.3f}, Vector3::Down(), 10);
    ASSERT_TRUE(hit.has_value()) << height;
    EXPECT_EQ(hit->collider->Owner().Name(), "Ground");
    EXPECT_NEAR(hit->distance, height, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
    // The convex cast's normal is a little off on a box this size (under 0.2 degrees).
    EXPECT_TRUE(Vector3::ApproxEqual(hit->normal, Vector3::Up(), 0.005f));
  }
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotReportIt) {
  // z 5.2 lies inside Box1 (4.5 to 5.5), so the first hit has to be Box2.
  auto hit = physics.Raycast({0, 0, 5.2f}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, boxes[1]);
  EXPECT_THAT(Names(physics.RaycastAll({0, 0, 5.2f}, {0, 0, 1})), ElementsAre("Box2", "Box3"));
  // The same holds for a sphere and a capsule on a body.
  SceneObject& ball = Object("Ball", {20, 0, 0});
  // x 20 keeps this pair away from the boxes. The ball reaches from z -1 to 1, so a ray from z 0.5
  // starts inside it.
  Sphere(ball, 1);
  SceneObject& pill = Object("Pill", {20, 0, 4});
  // The capsule is laid along Z, which puts the later start at z 4.8 inside the pill, 0.8 m from
  // its centre.
  pill.AddComponent<CapsuleCollider>().SetDirection(2);
  Body(pill, false, true);
  EXPECT_THAT(Names(physics.RaycastAll({20, 0, 0.5f}, {0, 0, 1}, 10)), ElementsAre("Pill"));
  EXPECT_THAT(Names(physics.RaycastAll({20, 0, 4.8f}, {0, 0, -1}, 10)), ElementsAre("Ball"));
  // A zero direction gives no hit instead of an invalid ray.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, Vector3::Zero()).has_value());
}

TEST_F(QueryTest, QueriesSeeTriggersAndBodiesMovedThisFrame) {
  Steps(1);
  // Moved after the step and queried without another one: the gate must be found at the new place
  // and be gone from the old one.
  trigger->Owner().transform.SetPosition({30, 0, 0});
  EXPECT_THAT(Names(physics.OverlapSphere({30, 0, 0}, 0.1f)), ElementsAre("Gate"));
  EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 3}, 0.1f)), IsEmpty());
  SceneObject& car = Object("Car", {0, 0, 50});
  Box(car);
  Body(car);
  // This step runs with the car at z 50, so the move below changes a body that has already been
  // simulated.
  Steps(1);
  car.transform.SetPosition({0, 0, 7});
  // The ray starts in the gap behind Box1, which ends at z 5.5. The car's face at z 6.5 comes
  // before Box2's at 9.5.
  auto hit = physics.Raycast({0, 0, 6}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Owner().Name(), "Car");
  EXPECT_EQ(hit->rigidBody, car.GetComponent<RigidBody>());
}

TEST_F(QueryTest, OverlapSphereFindsEachTouchingColliderOnceWithMaskAndTriggerChoice) {
  // Around Gate (z 2.5-3.5) and Box1 (z 4.5-5.5): a sphere at z 4 of radius 0.6 touches both.
  EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 4}, 0.6f)), UnorderedElementsAre("Gate", "Box1"));
  EXPECT_THAT(
      Names(physics.OverlapSphere({0, 0, 4}, 0.6f, LayerMask::Everything(), QueryTriggers::IGNORE)),
      ElementsAre("Box1"));
  // Layer 2 holds only Box2, whose near face at z 9.5 is far out of reach.
  EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 4}, 0.6f, LayerMask::Of(2))), IsEmpty());
  // A radius of 0.4 covers z 3.6 to 4.4 and misses the gate and Box1 by 0.1 m each.
  EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 4}, 0.4f)), IsEmpty());
  // Deep inside a box counts too.
  EXPECT_THAT(Names(physics.OverlapSphere({0, 0, 10}, 0.1f)), ElementsAre("Box2"));
}

// Each row wraps its whole query in a function, so box and capsule overlaps with different
// arguments can share one table.
struct ShapeCase {
  const char* name;
  std::function<std::vector<Collider*>(PhysicsWorld&)> query;
  std::vector<std::string> expected;
};

class OverlapShapeTable : public QueryTest, public ::testing::WithParamInterface<ShapeCase> {};

// Overlap results are compared without regard to order; unlike ray hits, they have no
// nearest-first rule to check here.
TEST_P(OverlapShapeTable, FindsWhatTheShapeTouchesTurnedMaskedAndWithTheTriggerChoice) {
  EXPECT_THAT(Names(GetParam().query(physics)),
              ::testing::UnorderedElementsAreArray(GetParam().expected));
}

// Between Gate (z 2.5-3.5) and Box1 (z 4.5-5.5), centred at z 4: a probe 1.2 m long along Z
// touches both; turned across, it touches neither.
const Quaternion ACROSS_Z = Quaternion::Euler(0, 90, 0);
// An unturned capsule stands along Y; a quarter turn about X lays its axis along Z.
const Quaternion LYING_ALONG_Z = Quaternion::Euler(90, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapShapeTable,
    ::testing::Values(ShapeCase{"BoxAlongZ",
                                [](PhysicsWorld& w) {
                                  // The size is given as half extents: 0.6 covers z 3.4 to 4.6,
                                  // which goes 0.1 m into the gate and into Box1.
                                  return w.OverlapBox({0, 0, 4}, {0.1f, 0.1f, 0.6f});
                                },
                                {"Gate", "Box1"}},
                      ShapeCase{"BoxTooShort",
                                [](PhysicsWorld& w) {
                                  // A half extent of 0.4 ends at z 3.6 and 4.4, inside the gap on
                                  // both sides.
                                  return w.OverlapBox({0, 0, 4}, {0.1f, 0.1f, 0.4f});
                                },
                                {}},
                      ShapeCase{"BoxTurnedAcross",
                                [](PhysicsWorld& w) {
                                  // The quarter turn about Y moves the long side onto X and leaves
                                  // only 0.1 m each way along Z. Were the rotation ignored, this
                                  // row would find both neighbours.
                                  return w.OverlapBox({0, 0, 4}, {0.1f, 0.1f, 0.6f}, ACROSS_Z);
                                },
                                {}},
                      ShapeCase{"BoxIgnoringTriggers",
                                [](PhysicsWorld& w) {
                                  return w.OverlapBox(
                                      {0, 0, 4}, {0.1f, 0.1f, 0.6f}, Quaternion::Identity(),
                                      LayerMask::Everything(), QueryTriggers::IGNORE);
                                },
                                {"Box1"}},
                      ShapeCase{"BoxOnOtherLayer",
                                [](PhysicsWorld& w) {
                                  return w.OverlapBox({0, 0, 4}, {0.1f, 0.1f, 0.6f},
                                                      Quaternion::Identity(), LayerMask::Of(2));
                                },
                                {}},
                      ShapeCase{"BoxDeepInside",
                                [](PhysicsWorld& w) {
                                  // The probe spans z 9.9 to 10.1, wholly within Box2, so touching
                                  // a surface is not required for an overlap.
                                  return w.OverlapBox({0, 0, 10}, {0.1f, 0.1f, 0.1f});
                                },
                                {"Box2"}},
                      ShapeCase{"CapsuleStandingFitsBetween",
                                [](PhysicsWorld& w) {
                                  // The height of 1.8 runs along Y. Along Z only the radius
                                  // counts, which covers 3.8 to 4.2.
                                  return w.OverlapCapsule({0, 0, 4}, 0.2f, 1.8f);
                                },
                                {}},
                      ShapeCase{"CapsuleLyingAlongZ",
                                [](PhysicsWorld& w) {
                                  // With the caps counted in the height, half of 1.4 reaches 0.7 m
                                  // each way: z 3.3 to 4.7, into both neighbours.
                                  return w.OverlapCapsule({0, 0, 4}, 0.2f, 1.4f, LYING_ALONG_Z);
                                },
                                {"Gate", "Box1"}},
                      ShapeCase{"CapsuleLyingIgnoringTriggers",
                                [](PhysicsWorld& w) {
                                  return w.OverlapCapsule({0, 0, 4}, 0.2f, 1.4f, LYING_ALONG_Z,
                                                          LayerMask::Everything(),
                                                          QueryTriggers::IGNORE);
                                },
                                {"Box1"}},
                      ShapeCase{"CapsuleShorterThanItsWidthIsABall",
                                [](PhysicsWorld& w) {
                                  // A height of 0.1 is less than the width of 1.2, so the shape is
                                  // expected to act as a sphere of radius 0.6, covering z 3.4 to
                                  // 4.6.
                                  return w.OverlapCapsule({0, 0, 4}, 0.6f, 0.1f);
                                },
                                {"Gate", "Box1"}},
                      ShapeCase{"CapsuleTopReachesABoxAbove",
                                [](PhysicsWorld& w) {
                                  // The top is at y -1.2 + 0.8 = -0.4, just above Box1's underside
                                  // at -0.5. Half the height is measured from the centre, so a
                                  // capsule placed by its foot would give other numbers.
                                  return w.OverlapCapsule({0, -1.2f, 5}, 0.2f, 1.6f);
                                },
                                {"Box1"}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST_F(QueryTest, CollidersOfOneBodyAreFoundOneByOne) {
  SceneObject& trailer = Object("Trailer", {40, 0, 0});
  Body(trailer, false);
  // The trailer's box ends at z 2 and the hitch covers z 2.25 to 2.75, so the small probe at z 2.6
  // below can touch the hitch alone.
  Box(trailer, {2, 1, 4});
  SceneObject& hitch = Object("Hitch", {40, 0, 2.5f}, &trailer.transform);
  Sphere(hitch, 0.25f);
  SceneObject& lamp = Object("Lamp", {40, 1, -2}, &trailer.transform);
  lamp.SetLayer(5);
  Sphere(lamp, 0.25f);
  EXPECT_THAT(Names(physics.OverlapSphere({40, 0, 2.6f}, 0.1f)), ElementsAre("Hitch"));
  // The 10 m sphere covers all three colliders, but only the lamp is on layer 5. The mask goes by
  // the layer of the collider's own object, not by that of the body it belongs to.
  EXPECT_THAT(Names(physics.OverlapSphere({40, 0, 0}, 10, LayerMask::Of(5))), ElementsAre("Lamp"));
  // The ray meets the hitch at z 2.75 and the trailer at z 2. It passes below the lamp, whose
  // lowest point is at y 0.75.
  auto hits = physics.RaycastAll({40, 0, 10}, {0, 0, -1}, 20);
  EXPECT_THAT(Names(hits), ElementsAre("Hitch", "Trailer"));
  // The hit names the child's collider, but the body it reports is the one on the parent.
  EXPECT_EQ(hits[0].rigidBody, trailer.GetComponent<RigidBody>());
}

TEST_F(QueryTest, RaysPassEveryColliderOfTheIgnoredBodyAndNoOther) {
  // A car with two boxes and a trigger on its way to the gate, and a van beyond the boxes.
  SceneObject& car = Object("Car", {0, 0, 0.5f});
  RigidBody& own = Body(car, false, true);
  // The car's parts cover z 0 to 1, 1.25 to 1.75 and 1.9 to 2.1, all ahead of the gate at 2.5 and
  // all on the ray's path. Missing one of them in the filter would change the first hit.
  Box(car, {2, 1, 1});
  Box(Object("Bumper", {0, 0, 1.5f}, &car.transform), {2, 0.5f, 0.5f});
  Box(Object("Sensor", {0, 0, 2}, &car.transform), {1, 1, 0.2f}, true);
  SceneObject& van = Object("Van", {0, 0, 20});
  Body(van, false, true);
  Box(van);
  auto all = physics.RaycastAll({0, 0, -2}, {0, 0, 1}, 30, LayerMask::Everything(),
                                QueryTriggers::INCLUDE, &own);
  EXPECT_THAT(Names(all), ElementsAre("Gate", "Box1", "Box2", "Box3", "Van"));
  auto nearest = physics.Raycast({0, 0, -2}, {0, 0, 1}, 30, LayerMask::Everything(),
                                 QueryTriggers::INCLUDE, &own);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->collider, trigger);
  // From z -2 to the gate's face at z 2.5 is 4.5 m.
  EXPECT_NEAR(nearest->distance, 4.5f, 1e-3f);
  // The same ray without the ignored body stops at the car, which proves that the car really was
  // in the way.
  auto unfiltered = physics.Raycast({0, 0, -2}, {0, 0, 1}, 30);
  ASSERT_TRUE(unfiltered.has_value());
  EXPECT_EQ(unfiltered->rigidBody, &own);
  // Only the one body: the van is still met once the static colliders are off the mask.
  auto beyond =
      physics.Raycast({0, 0, -2}, {0, 0, 1}, 30, LayerMask::Of(0), QueryTriggers::IGNORE, &own);
  // The van is a kinematic body on the same layer as the car, so a filter that dropped bodies by
  // kind or by layer would lose it.
  ASSERT_TRUE(beyond.has_value());
  EXPECT_EQ(beyond->collider->Owner().Name(), "Van");
}

TEST_F(QueryTest, SphereRadiusScalesWithTheLargestAxisOfTheWorldScale) {
  SceneObject& parent = Object("Parent", {0, 20, 0});
  parent.transform.SetLocalScale({1, 3, 1});
  SceneObject& pickup = Object("Pickup", {0, 20, 0}, &parent.transform);
  // The pickup sits exactly at its parent's origin, so scaling the parent does not shift its
  // position.
  SphereCollider& s = Sphere(pickup, 0.5f, true);
  pickup.transform.SetLocalScale({2, 1, 1});
  // Radius() gives back the value that was set; the scale is applied to the shape in the world
  // only.
  EXPECT_EQ(s.Radius(), 0.5f);
  // World scale (2, 3, 1): radius 1.5 m.
  EXPECT_THAT(Names(physics.OverlapSphere({1.45f, 20, 0}, 0.01f)), ElementsAre("Pickup"));
  // The probes lie along X, where the scale is only 2. Scaling by that axis would give 1 m and
  // miss the first probe; the largest axis gives 1.5 m and leaves this one outside.
  EXPECT_THAT(Names(physics.OverlapSphere({1.6f, 20, 0}, 0.01f)), IsEmpty());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(QueryTest, BackToBackQueriesSeeALayerChangeAndATriggerMovedBetweenThem) {
  auto first = physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of(1), QueryTriggers::INCLUDE);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->collider, trigger);
  trigger->Owner().SetLayer(4);  // no step between the queries
  // With the gate now on layer 4, the same mask of layer 1 lets the ray through to Box1.
  auto second =
      physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of(1), QueryTriggers::INCLUDE);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->collider, boxes[0]);
  trigger->Owner().SetLayer(1);
  trigger->Owner().transform.SetPosition({0, 0, -3});
  // The layer and the position both changed since the last query, and the ray now points
  // backwards, where only the moved gate can be hit.
  auto behind =
      physics.Raycast({0, 0, 0}, {0, 0, -1}, 100, LayerMask::Of(1), QueryTriggers::INCLUDE);
  ASSERT_TRUE(behind);
  EXPECT_EQ(behind->collider, trigger);
}

// A query brings only the layers it can see up to date; a later query on the others, or one
// after a layer change made while the move was still unread, sees the move all the same.
TEST_F(QueryTest, MovesOnLayersAQueryCannotSeeWaitForTheQueryThatCan) {
  SceneObject& car = Object("Car", {0, 0, 50});
  car.SetLayer(6);
  Box(car);
  Body(car, false, true);
  // Simulates the car at z 50 first, so the move below is a pending change to a known body and not
  // its first placement.
  Steps(1);
  car.transform.SetPosition({0, 0, 7});
  // Layer 2 does not include the car, so the ray passes its new place and reaches Box2. This query
  // must not discard the move it had no need to read.
  auto other = physics.Raycast({0, 0, 6}, {0, 0, 1}, 100, LayerMask::Of(2));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->collider, boxes[1]);
  auto seen = physics.Raycast({0, 0, 6}, {0, 0, 1}, 100, LayerMask::Of(6));
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->collider->Owner().Name(), "Car");
  // The car's near face is at z 6.5, half a metre from the start at z 6.
  EXPECT_NEAR(seen->distance, 0.5f, 1e-3f);

  car.transform.SetPosition({0, 0, 8});  // unread when the layer changes
  car.SetLayer(7);
  auto moved = physics.Raycast({0, 0, 6}, {0, 0, 1}, 100, LayerMask::Of(7));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider->Owner().Name(), "Car");
  // Centred at z 8, the car has its near face at 7.5, 1.5 m from the start. A lost move would
  // still give 0.5.
  EXPECT_NEAR(moved->distance, 1.5f, 1e-3f);
  // The car must also have left its old layer; nothing else in the scene is on layer 6.
  EXPECT_FALSE(physics.Raycast({0, 0, 6}, {0, 0, 1}, 100, LayerMask::Of(6)));
  Steps(1);
  // The step must keep the position set by hand and not write back an earlier pose.
  EXPECT_NEAR(car.transform.Position().z, 8.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
