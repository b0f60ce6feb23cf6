// A name tag turned to the camera reads unmirrored: a point to the right on the tag's canvas
// shows to the right on the screen, from any side and from straight above.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/online/BillboardObject.h"
#include "game/online/NetworkUtility.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

TEST(BillboardObjectTest, ANameTagFacingTheCameraReadsLeftToRight) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& eye = world.Create("Camera");
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  engine::SceneObject& tag = world.Create("Tag");
  tag.transform.SetPosition({0, 2, 0});
  auto& billboard = tag.AddComponent<BillboardObject>();
  billboard.lookTransform = engine::Ref<engine::SceneObject>(&eye);
  for (engine::Vector3 at :
       {engine::Vector3{0, 2, -10}, engine::Vector3{10, 4, 3}, engine::Vector3{-6, 2, 8}}) {
    eye.transform.SetPosition(at);
    eye.transform.SetRotation(engine::Quaternion::LookRotation(tag.transform.Position() - at));
    billboard.Face();
    engine::Vector3 left = camera.WorldToScreenPoint(tag.transform.Position());
    engine::Vector3 right =
        camera.WorldToScreenPoint(tag.transform.Position() + tag.transform.Right() * 0.5f);
    EXPECT_GT(right.x, left.x + 1) << at.x << " " << at.z;
    EXPECT_NEAR(right.y, left.y, 0.5f);
  }
  // Straight above, and closer than a millimetre: a rotation that is a number, or the last one.
  eye.transform.SetPosition({0, 30, 0});
  billboard.Face();
  engine::Quaternion above = tag.transform.Rotation();
  EXPECT_TRUE(std::isfinite(above.x) && std::isfinite(above.w));
  eye.transform.SetPosition({0, 2, 0.0001f});
  billboard.Face();
  EXPECT_TRUE(engine::Quaternion::ApproxEqual(tag.transform.Rotation(), above));
}

TEST(NetworkUtilityTest, TheAvatarIsThePlaceholderAndThereIsNoInstanceWhileDisabled) {
  engine::testing::HeadlessWorld world;
  EXPECT_EQ(NetworkUtility::Instance(), nullptr);
  auto& utility = world.Create("Network").AddComponent<NetworkUtility>();
  utility.imagePlaceholder = engine::Sprite::Whole("ui/avatar", 64, 64);
  ASSERT_EQ(NetworkUtility::Instance(), &utility);
  engine::Sprite got;
  NetworkUtility::Instance()->GetAvatar({}, [&](const engine::Sprite& s) { got = s; });
  EXPECT_EQ(got, utility.imagePlaceholder);
  utility.SetEnabled(false);
  EXPECT_EQ(NetworkUtility::Instance(), nullptr);
}

}  // namespace
}  // namespace game
