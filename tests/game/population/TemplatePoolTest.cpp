/*
 * Checks how a pool hands out copies of its prototype: an active instance counts as in use, an
 * inactive one is given out again, and a destroyed one leaves the list. The caller does the
 * activating, and a pool without a prototype gives null.
 */
#include "game/population/TemplatePool.h"

#include <gtest/gtest.h>

#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

TEST(TemplatePoolTest, RecyclesFreeInstancesAndDropsDestroyedOnes) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& prototype = world.Create("Prototype");
  TemplatePool pool(&prototype);
  engine::SceneObject* a = pool.GetObject();
  ASSERT_NE(a, nullptr);
  a->SetActive(true);
  engine::SceneObject* b = pool.GetObject();
  EXPECT_NE(a, b) << "a live instance is not handed out again";
  b->SetActive(true);
  a->SetActive(false);
  EXPECT_EQ(pool.GetObject(), a) << "a released instance is reused";
  world.engine.Destroy(*a);
  world.Step(1);
  engine::SceneObject* c = pool.GetObject();
  EXPECT_NE(c, nullptr);
  // The two are b and c, which took the place of a.
  EXPECT_EQ(pool.InstantiatedObjects().size(), 2u) << "the destroyed one is dropped";
}

TEST(TemplatePoolTest, NoTemplateGivesNothing) {
  TemplatePool pool(nullptr);
  EXPECT_EQ(pool.GetObject(), nullptr);
}

}  // namespace
}  // namespace game
