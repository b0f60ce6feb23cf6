// World values kept per transform: after every kind of change of a local pose, a parent's pose
// or the parent itself, the kept values equal the ones composed afresh from the local values,
// and a watcher hears the change once until the pose is read again.
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {
namespace {

// The world matrix composed from the local values alone, up the whole chain.
Matrix4x4 Composed(const Transform& t) {
  Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  return t.Parent() ? Composed(*t.Parent()) * local : local;
}

Quaternion ComposedRotation(const Transform& t) {
  return t.Parent() ? ComposedRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

struct Counting final : PoseWatcher {
  int told = 0;
  void PoseChanged(Transform&) override { ++told; }
};

struct Chain {
  explicit Chain(HeadlessWorld& world)
      : root(world.Create("Root").transform),
        middle(world.Create("Middle", &root).transform),
        leaf(world.Create("Leaf", &middle).transform),
        other(world.Create("Other").transform) {
    root.SetPosition({300, 2, -40});
    middle.SetLocalPosition({1, 0, 2});
    middle.SetLocalRotation(Quaternion::Euler({0, 30, 0}));
    leaf.SetLocalPosition({0, 1, 0.5f});
    leaf.SetLocalScale({2, 1, 1});
    other.SetPosition({-50, 0, 10});
    other.SetEulerAngles({0, 90, 0});
  }
  Transform& root;
  Transform& middle;
  Transform& leaf;
  Transform& other;
};

struct Change {
  std::string name;
  std::function<void(Chain&)> apply;
};

class TransformCacheTest : public ::testing::TestWithParam<Change> {};

TEST_P(TransformCacheTest, KeptWorldValuesFollowTheChange) {
  HeadlessWorld world;
  Chain chain(world);
  Counting watcher;
  chain.leaf.SetPoseWatcher(&watcher);
  // Read everything once, so the change has kept values to make stale.
  chain.leaf.LocalToWorldMatrix();
  uint64_t version = chain.leaf.PoseVersion();

  GetParam().apply(chain);

  EXPECT_EQ(watcher.told, 1);
  EXPECT_GT(chain.leaf.PoseVersion(), version);
  Matrix4x4 composed = Composed(chain.leaf);
  EXPECT_TRUE(Near(chain.leaf.LocalToWorldMatrix(), composed));
  EXPECT_TRUE(Near(chain.leaf.Position(), composed.MultiplyPoint(Vector3::Zero()), 1e-3f));
  EXPECT_TRUE(Near(chain.leaf.Rotation(), ComposedRotation(chain.leaf)));
  EXPECT_TRUE(Near(chain.leaf.TransformPoint({1, 2, 3}), composed.MultiplyPoint({1, 2, 3}), 1e-3f));
  chain.leaf.SetPoseWatcher(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        Change{"OwnPosition",
               [](Chain& c) {
                 c.leaf.SetLocalPosition({3, 0, 0});
               }},
        Change{"OwnRotation",
               [](Chain& c) {
                 c.leaf.SetLocalEulerAngles({10, 0, 5});
               }},
        Change{"OwnScale",
               [](Chain& c) {
                 c.leaf.SetLocalScale({1, 3, 1});
               }},
        Change{"OwnWorldPose",
               [](Chain& c) {
                 c.leaf.SetPositionAndRotation({5, 5, 5}, {});
               }},
        Change{"ParentPosition",
               [](Chain& c) {
                 c.middle.SetLocalPosition({0, 4, 0});
               }},
        Change{"ParentRotation",
               [](Chain& c) {
                 c.middle.Rotate({0, 45, 0});
               }},
        Change{"RootScale",
               [](Chain& c) {
                 c.root.SetLocalScale({0.5f, 0.5f, 0.5f});
               }},
        Change{"RootMove",
               [](Chain& c) {
                 c.root.Translate({0, 0, 7}, Space::WORLD);
               }},
        Change{"NewParentKeepingWorldPose", [](Chain& c) { c.leaf.SetParent(&c.other, true); }},
        Change{"NewParentKeepingLocalPose", [](Chain& c) { c.leaf.SetParent(&c.other, false); }},
        Change{"ParentReparented", [](Chain& c) { c.middle.SetParent(&c.other, false); }},
        Change{"MadeARoot", [](Chain& c) { c.leaf.SetParent(nullptr, false); }},
        Change{"LayerChange", [](Chain& c) { c.leaf.Owner().SetLayer(3); }}),
    [](const auto& info) { return info.param.name; });

// Changes before the pose is read again are told once; the next change after a read is told.
TEST(TransformWatchTest, AWatcherIsToldOncePerReadOfThePose) {
  HeadlessWorld world;
  Chain chain(world);
  Counting watcher;
  chain.leaf.SetPoseWatcher(&watcher);
  chain.leaf.PoseVersion();
  chain.root.SetPosition({0, 0, 0});
  chain.middle.SetLocalPosition({0, 0, 0});
  chain.leaf.SetLocalPosition({0, 0, 0});
  EXPECT_EQ(watcher.told, 1);
  chain.middle.Position();  // a read above the leaf leaves the leaf's own values stale
  chain.root.SetPosition({1, 0, 0});
  EXPECT_EQ(watcher.told, 1);
  EXPECT_TRUE(Near(chain.leaf.Position(), Vector3{1, 0, 0}));
  chain.root.SetPosition({2, 0, 0});
  EXPECT_EQ(watcher.told, 2);
  EXPECT_TRUE(Near(chain.leaf.Position(), Vector3{2, 0, 0}));
  chain.leaf.SetPoseWatcher(nullptr);
}

}  // namespace
}  // namespace engine::testing
