/*
 * Checks which renderers the cameras see and when visibility listeners are told. The fixture puts
 * a camera at the origin looking along +Z and a unit box whose changes are recorded in a list.
 * Some tests ask the camera directly with CanSee; others step the world, which updates visibility
 * for the frame and fires the events. Moving or turning an object therefore shows up in the event
 * list only after a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest()
      : cameraObject(world.Create("Camera")),
        camera(cameraObject.AddComponent<Camera>()),
        box(world.Create("Box")),
        renderer(MeshRenderer::Attach(box, MeshFactory::Shared(PrimitiveShape::BOX),
                                      Material::Colored(Color::Red()))) {
    renderer.onVisibilityChanged.AddListener([this](bool v) { events.push_back(v); });
  }

  void PlaceBox(Vector3 position) { box.transform.SetPosition(position); }

  // Members are built in this order, and the references below point into the world, so it must
  // stay first. The listener is added in the constructor body, when the event list already exists.
  testing::HeadlessWorld world;
  SceneObject& cameraObject;
  Camera& camera;
  SceneObject& box;
  MeshRenderer& renderer;
  std::vector<bool> events;
};

TEST_F(VisibilityTest, CanSeeFollowsTheFrustum) {
  struct Case {
    Vector3 position;
    bool seen;
  };
  // The box reaches 0.5 each way. At z = 1001 its nearest face is at 1000.5, beyond the far plane,
  // while at 999 it is still inside. At x = 10.6 it starts at 10.1, inside the edge of about 10.8
  // at its far face; at 11.5 it starts at 11.0 and is out.
  const Case cases[] =
      {
          {{0, 0, 10}, true},      {{0, 0, -10}, false},  {{0, 0, 999}, true},
          {{0, 0, 1001}, false},   {{100, 0, 10}, false}, {{0, 100, 10}, false},
          {{10.6f, 0, 10}, true},  // straddles the right edge (x = 1.03 z at 16:9)
          {{11.5f, 0, 10}, false}, {{0, 0, 0.1f}, true},  // around the near plane
      };
  for (const Case& c : cases) {
    PlaceBox(c.position);
    EXPECT_EQ(camera.CanSee(renderer.WorldBounds(), 0), c.seen)
        << c.position.x << "," << c.position.y << "," << c.position.z;
  }
}

TEST_F(VisibilityTest, LayerCullDistanceHidesFartherObjectsOfThatLayerOnly) {
  // Zeroed entries mean that a layer has no distance of its own and uses the far plane, as layer 3
  // shows below.
  Camera::LayerDistances distances{};
  distances[8] = 50;
  camera.SetLayerCullDistances(distances);
  // The nearest face is at 59.5, past the 50 of layer 8 but well within the far plane that holds
  // for layer 0.
  PlaceBox({0, 0, 60});
  EXPECT_TRUE(camera.CanSee(renderer.WorldBounds(), 0));
  EXPECT_FALSE(camera.CanSee(renderer.WorldBounds(), 8));
  PlaceBox({0, 0, 40});
  EXPECT_TRUE(camera.CanSee(renderer.WorldBounds(), 8));
  EXPECT_FLOAT_EQ(camera.CullDistance(8), 50);
  EXPECT_FLOAT_EQ(camera.CullDistance(3), camera.farClipPlane);

  distances[8] = -5;  // refused as negative: back to the far plane
  camera.SetLayerCullDistances(distances);
  EXPECT_FLOAT_EQ(camera.LayerCullDistances()[8], 0);
}

TEST_F(VisibilityTest, CullingMaskExcludesLayers) {
  PlaceBox({0, 0, 10});
  box.SetLayer(5);
  camera.cullingMask = LayerMask::Everything();
  // Clears bit 5 alone, so every other layer is still drawn.
  camera.cullingMask.bits &= ~(1u << 5);
  world.Step();
  EXPECT_FALSE(renderer.IsVisible());
}

TEST_F(VisibilityTest, NotificationsFireOnChangeOnly) {
  PlaceBox({0, 0, 10});
  // Three frames with the box in view must give a single event.
  world.Step(3);
  EXPECT_TRUE(renderer.IsVisible());
  EXPECT_EQ(events, std::vector<bool>({true}));

  // Half a turn about Y makes the camera look along -Z, which leaves the box behind it.
  cameraObject.transform.SetEulerAngles({0, 180, 0});
  world.Step(2);
  EXPECT_FALSE(renderer.IsVisible());
  EXPECT_EQ(events, std::vector<bool>({true, false}));
}

TEST_F(VisibilityTest, SwitchedOffOrInactiveRenderersAreUnseen) {
  PlaceBox({0, 0, 10});
  world.Step();
  renderer.SetEnabled(false);
  // The answer changes at once, before any frame has run; the event is looked for after the next
  // step.
  EXPECT_FALSE(renderer.IsVisible());
  world.Step();
  EXPECT_EQ(events, std::vector<bool>({true, false}));

  renderer.SetEnabled(true);
  world.Step();
  box.SetActive(false);
  world.Step();
  // Seen, switched off, switched on again, object made inactive: one event for each change.
  EXPECT_EQ(events, std::vector<bool>({true, false, true, false}));
  EXPECT_FALSE(renderer.IsVisibleTo(camera));
}

TEST_F(VisibilityTest, AnyEnabledCameraCounts) {
  PlaceBox({0, 0, -10});  // behind the first camera
  SceneObject& back = world.Create("Back");
  back.transform.SetEulerAngles({0, 180, 0});
  Camera& backCamera = back.AddComponent<Camera>();
  backCamera.targetTexture = std::make_shared<Texture>(32, 32);  // render-to-texture counts too
  world.Step();
  EXPECT_TRUE(renderer.IsVisible());
  EXPECT_TRUE(renderer.IsVisibleTo(backCamera));
  EXPECT_FALSE(renderer.IsVisibleTo(camera));
  // The first camera still faces away, so without this one nobody sees the box.
  backCamera.SetEnabled(false);
  world.Step();
  EXPECT_FALSE(renderer.IsVisible());
}

// Headless, a renderer nobody listens to is not culled each frame; asked, it answers as the
// cameras see it now, and once it has a listener it is culled and heard again.
TEST_F(VisibilityTest, HeadlessRenderersWithoutListenersAnswerWhenAsked) {
  SceneObject& other = world.Create("Other");
  MeshRenderer& quiet = MeshRenderer::Attach(other, MeshFactory::Shared(PrimitiveShape::SPHERE),
                                             Material::Colored(Color::Blue()));
  other.transform.SetPosition({0, 0, 10});
  world.Step();
  EXPECT_TRUE(quiet.IsVisible());
  other.transform.SetPosition({0, 0, -10});
  EXPECT_FALSE(quiet.IsVisible()) << "asked between frames it answers for now";
  other.transform.SetPosition({0, 0, 10});
  quiet.SetEnabled(false);
  EXPECT_FALSE(quiet.IsVisible());
  quiet.SetEnabled(true);
  // Although the renderer is in view already, a new listener hears true on the next frame and does
  // not have to wait for a change.
  std::vector<bool> heard;
  quiet.onVisibilityChanged.AddListener([&](bool v) { heard.push_back(v); });
  world.Step();
  EXPECT_EQ(heard, std::vector<bool>({true}));
  other.transform.SetPosition({0, 0, -10});
  world.Step();
  EXPECT_EQ(heard, std::vector<bool>({true, false}));
}

TEST_F(VisibilityTest, ListenerMayDestroyTheRendererItHears) {
  PlaceBox({0, 0, 10});
  SceneObject& other = world.Create("Other");
  other.transform.SetPosition({0, 0, 12});
  MeshRenderer& second = MeshRenderer::Attach(other, MeshFactory::Shared(PrimitiveShape::SPHERE),
                                              Material::Colored(Color::Blue()));
  int heard = 0;
  // The other object is destroyed while visibility is being reported. Its renderer still hears its
  // own appearance, but its removal sends nothing more, so the count ends at 1.
  renderer.onVisibilityChanged.AddListener([&](bool) { Destroy(other); });
  second.onVisibilityChanged.AddListener([&](bool) { ++heard; });
  world.Step(3);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(world.scene.FindObject("Other"), nullptr);
}

TEST_F(VisibilityTest, BoundsFollowScaleAndRotation) {
  box.transform.SetPosition({1, 2, 3});
  box.transform.SetLocalScale({2, 4, 6});
  Bounds b = renderer.WorldBounds();
  EXPECT_TRUE(Vector3::ApproxEqual(b.center, {1, 2, 3}));
  // Half of the unit box times the scale: 0.5 x (2, 4, 6) = (1, 2, 3).
  EXPECT_TRUE(Vector3::ApproxEqual(b.extents, {1, 2, 3}));
  box.transform.SetEulerAngles({0, 90, 0});
  b = renderer.WorldBounds();
  // A quarter turn about Y swaps the X and Z extents; the tolerance takes up rounding in the
  // rotation.
  EXPECT_TRUE(Vector3::ApproxEqual(b.extents, {3, 2, 1}, 1e-4f));
}

}  // namespace
}  // namespace engine
