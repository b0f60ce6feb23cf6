/*
 * Checks how a camera maps world points to pixels and back, and which camera is chosen as the main
 * one. The fixture puts one unrotated camera in a headless world with an 800 by 600 screen, so the
 * expected centre is (400, 300) and screen y grows upwards. The projection tests move or
 * reconfigure that camera and compare pixels, depths and rays. The last two add further cameras
 * and switch them off and on, since the choice depends on depth, target texture and the order of
 * enabling.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // The initialisers run in the order the members are declared: the world must exist before it
  // creates the object, and the object before it takes the component. The screen size is set
  // before a test body runs because the pixel expectations depend on it.
  CameraTest() : object(world.Create("Camera")), camera(object.AddComponent<Camera>()) {
    InputSystem::Current().SetScreenSize(800, 600);
  }

  testing::HeadlessWorld world;
  SceneObject& object;
  Camera& camera;
};

TEST_F(CameraTest, PointsAheadLandWhereTheyShould) {
  // The camera stands at the origin looking along +Z, so the signs of x and y alone decide the
  // side of the centre. For example, (-1, 1, 10) must land left of 400 and above 300.
  struct Case {
    Vector3 world;
    bool right, up;  // of the screen centre
  };
  const Case cases[] = {
      {{1, 1, 10}, true, true},
      {{-1, 1, 10}, false, true},
      {{1, -1, 10}, true, false},
      {{-2, -3, 20}, false, false},
  };
  for (const Case& c : cases) {
    Vector3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_EQ(screen.x > 400, c.right) << c.world.x << "," << c.world.y;
    EXPECT_EQ(screen.y > 300, c.up) << c.world.x << "," << c.world.y;
    // The z of a screen point is the distance along the view in world units, not a normalised
    // depth value. With this camera it equals the world z.
    EXPECT_FLOAT_EQ(screen.z, c.world.z);
  }
  Vector3 centre = camera.WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 400, 1e-3);
  EXPECT_NEAR(centre.y, 300, 1e-3);
}

TEST_F(CameraTest, TopEdgeOfTheViewMapsToTheTopOfTheScreen) {
  // The field of view is the vertical angle. Half of 90 degrees has a tangent of 1, so at depth 10
  // the view reaches 10 up and 10 * 800 / 600 = 13.33 to the right, which must land on y = 600 and
  // x = 800.
  camera.fieldOfView = 90;
  // At 90 degrees the top edge rises one metre per metre of depth.
  Vector3 top = camera.WorldToScreenPoint({0, 10, 10});
  EXPECT_NEAR(top.y, 600, 1e-2);
  float aspect = 800.0f / 600.0f;
  Vector3 right = camera.WorldToScreenPoint({10 * aspect, 0, 10});
  EXPECT_NEAR(right.x, 800, 1e-2);
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
  object.transform.SetPosition({5, 0, 0});
  object.transform.SetEulerAngles({0, 90, 0});  // looking along +X
  // Depth is signed and measured from the camera at x = 5: the point at x = 10 is 5 ahead, the
  // origin 5 behind. Callers can tell a point behind the camera by the sign of z.
  EXPECT_GT(camera.WorldToScreenPoint({10, 0, 0}).z, 0);
  EXPECT_FLOAT_EQ(camera.WorldToScreenPoint({10, 0, 0}).z, 5);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, 0}).z, 0);
  EXPECT_FLOAT_EQ(camera.WorldToScreenPoint({0, 0, 0}).z, -5);
  // A point to the camera's right (world -Z here, as yaw 90 turns right to -Z) lies right.
  EXPECT_GT(camera.WorldToScreenPoint({10, 0, -1}).x, 400);
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
  // Each row is a position followed by Euler angles, from the identity to a pose turned about all
  // three axes.
  const Vector3 poses[][2] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 3, -4}, {20, 135, 0}},
      {{-7, 50, 2}, {80, 300, 15}},
  };
  const Vector3 points[] = {{0.5f, 0.2f, 10}, {-3, 4, 25}, {12, -1, 60}};
  for (const auto& pose : poses) {
    object.transform.SetPosition(pose[0]);
    object.transform.SetEulerAngles(pose[1]);
    // The points are given in camera space with positive z, so they stay ahead of the camera in
    // whichever pose it takes.
    for (Vector3 local : points) {
      Vector3 world = object.transform.TransformPoint(local);
      Vector3 screen = camera.WorldToScreenPoint(world);
      // The z from WorldToScreenPoint has to be passed back, because x and y alone describe a
      // whole line of world points.
      Vector3 back = camera.ScreenToWorldPoint(screen);
      EXPECT_TRUE(Vector3::ApproxEqual(back, world, 1e-3f))
          << back.x << "," << back.y << "," << back.z << " vs " << world.x << "," << world.y << ","
          << world.z;

      Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
      Vector3 toPoint = world - ray.origin;
      // The dot product is the distance along the ray only if the direction has unit length, so
      // the GetPoint check below also fails for a direction that is not normalised.
      float along = Vector3::Dot(toPoint, ray.direction);
      EXPECT_GT(along, 0);
      EXPECT_TRUE(Vector3::ApproxEqual(ray.GetPoint(along), world, 1e-3f));
    }
  }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAlongTheView) {
  object.transform.SetPosition({1, 2, 3});
  Ray ray = camera.ScreenPointToRay({400, 300});
  EXPECT_TRUE(Vector3::ApproxEqual(ray.origin, {1, 2, 3 + camera.nearClipPlane}, 1e-4f));
  EXPECT_TRUE(Vector3::ApproxEqual(ray.direction, Vector3::Forward(), 1e-5f));
}

TEST_F(CameraTest, ViewportAndTargetTextureSetThePixelRect) {
  // The viewport holds fractions of the target: x, y, width, height. The right half of 800 pixels
  // starts at 400 and is 400 wide, so a point straight ahead lands at 400 + 200 = 600.
  camera.viewport = {0.5f, 0, 0.5f, 1};
  EXPECT_FLOAT_EQ(camera.PixelRect().x, 400);
  EXPECT_EQ(camera.PixelWidth(), 400);
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 5}).x, 600, 1e-3);
  // The same fractions now apply to the texture instead of the screen: half of 256 is 128 wide by
  // 128 high.
  camera.targetTexture = std::make_shared<Texture>(256, 128);
  EXPECT_FALSE(camera.RendersToScreen());
  EXPECT_EQ(camera.PixelHeight(), 128);
  EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);  // half of 256 by 128
}

TEST_F(CameraTest, MainIsTheHighestDepthEnabledScreenCamera) {
  SceneObject& second = world.Create("Second");
  Camera& high = second.AddComponent<Camera>();
  high.depth = 5;
  SceneObject& third = world.Create("Minimap");
  Camera& minimap = third.AddComponent<Camera>();
  minimap.depth = 10;
  // Drawing into a texture rules this camera out as the main one, although its depth of 10 is the
  // highest.
  minimap.targetTexture = std::make_shared<Texture>(64, 64);

  EXPECT_EQ(Camera::Main(), &high);
  // An inactive object takes its camera out of the running just as disabling the component does,
  // so the choice falls back to the next depth.
  second.SetActive(false);
  EXPECT_EQ(Camera::Main(), &camera);
  camera.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::AllCameras().size(), 1u);  // the minimap
  second.SetActive(true);
  EXPECT_EQ(Camera::Main(), &high);
}

TEST_F(CameraTest, EqualDepthsPickTheEarliestEnabled) {
  Camera& other = world.Create("Other").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &camera);
  // Switching off and on moves the camera behind the other in the order, so ties follow the time
  // of enabling and not of creation.
  camera.SetEnabled(false);
  camera.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &other);
}

}  // namespace
}  // namespace engine
