#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// Never defined in this file: a holder of Refs to it must still build, copy and go away.
class Elsewhere;

struct Holder {
  Ref<Elsewhere> single;
  std::vector<Ref<Elsewhere>> many{Ref<Elsewhere>(), nullptr};
};

TEST(RefTest, HandlesToAnOnlyDeclaredTypeCopyAssignAndCompare) {
  Holder holder;
  Holder copy = holder;
  Holder moved = std::move(copy);
  moved.single = holder.single;
  moved.single = nullptr;
  EXPECT_FALSE(moved.single);
  EXPECT_TRUE(moved.single == nullptr);
  EXPECT_TRUE(moved.single == holder.single);
  EXPECT_EQ(moved.many.size(), 2u);
}

class Wheel : public Component {
 public:
  CITYDRIVE_COMPONENT(Wheel)
};

TEST(RefTest, ReadsNullOnceItsTargetIsDestroyedEvenWhenItsMemoryIsReused) {
  testing::HeadlessWorld world;
  SceneObject& car = world.Create("car");
  Ref<Wheel> wheel = car.AddComponent<Wheel>();
  Ref<Wheel> copy = wheel;
  ASSERT_TRUE(copy);
  Destroy(car);
  world.Step();
  // A new wheel may sit where the old one was; the old handles must not see it.
  Ref<Wheel> fresh = world.Create("other").AddComponent<Wheel>();
  EXPECT_FALSE(wheel);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_TRUE(fresh);
}

}  // namespace
}  // namespace engine
