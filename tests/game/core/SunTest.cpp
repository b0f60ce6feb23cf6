// The sun's cycle, its lighting, the freezes its three users take in any order, and the street
// lamps' flares, on real lights, materials, renderers and cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/EmitRenderer.h"
#include "game/core/StreetLightFlare.h"
#include "game/core/StreetLightsController.h"
#include "game/core/Sun.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::Quaternion;

class SunTest : public ::testing::Test {
 protected:
  SunTest() {
    engine::RenderSettings::Current().skybox = engine::Material::Create("Sky/Procedural", "Sky");
  }

  Sun& MakeSun(float xDegrees, bool active = true) {
    engine::SceneObject& object = world.Create("Sun");
    object.SetActive(active);
    object.transform.SetRotation(Quaternion::Euler(xDegrees, 30, 0));
    object.AddComponent<engine::Light>();
    Sun& sun = object.AddComponent<Sun>();
    sun.nightDayColor.SetKeys({{{0.1f, 0.1f, 0.4f, 1}, 0}, {{1, 1, 0.9f, 1}, 1}}, {{1, 0}});
    sun.fogDensityCurve = engine::AnimationCurve::Linear(0, 0.01f, 1, 0.002f);
    sun.emissionGradient.SetKeys({{{1, 0.8f, 0.3f, 1}, 0}, {{0, 0, 0, 1}, 0.35f}}, {{1, 0}});
    sun.onLightsStateChanged.AddListener([this](bool on) { lights.push_back(on); });
    return sun;
  }
  static float X(const Sun& sun) { return sun.OwnerTransform().Rotation().EulerAngles().x; }

  engine::testing::HeadlessWorld world;
  std::vector<bool> lights;
};

TEST_F(SunTest, HeightLightAndSkyFollowTheMissionRotations) {
  Sun& sun = MakeSun(90);
  struct Case {
    float x, height;
    bool lamps;
  };
  for (Case c : {Case{90, 1, false}, Case{9, 0.297f, true}, Case{-90, 0, true}}) {
    sun.Freeze(Quaternion::Euler(c.x, 0, 0));
    EXPECT_NEAR(sun.Height(), c.height, 0.002f) << c.x;
    EXPECT_EQ(sun.IsLightsEnabled(), c.lamps) << c.x;
  }
  engine::RenderSettings& settings = engine::RenderSettings::Current();
  EXPECT_FLOAT_EQ(sun.mainLight->intensity, 0);
  EXPECT_FLOAT_EQ(settings.ambientIntensity, 0);
  EXPECT_NEAR(settings.fogDensity, 0.01f, 1e-6f);
  EXPECT_NEAR(settings.skybox->GetFloat("_AtmosphereThickness"), 0.87f, 1e-6f);
}

TEST_F(SunTest, TheLightsEventIsRaisedOnceAtStartAndThenOnlyOnChanges) {
  Sun& sun = MakeSun(12);  // h just above the threshold: lamps off
  sun.dayDuration = 6;     // 30 degrees a second: dusk within half a second
  world.Step(1);
  EXPECT_EQ(lights, (std::vector<bool>{false}));
  world.Step(60);
  EXPECT_EQ(lights, (std::vector<bool>{false, true}));
  EXPECT_LT(X(sun), 360) << "turned down past the horizon";
}

TEST_F(SunTest, ItTurnsSlowerByDayThanByNight) {
  Sun& day = MakeSun(60);
  world.Step(60);
  EXPECT_NEAR(X(day), 57, 0.1f);
  day.Freeze(Quaternion::Euler(-60, 0, 0));
  day.Release(1);
  // Released: the cycle goes on from where it stood before the freeze.
  EXPECT_NEAR(X(day), 57, 0.1f);
}

// A night mission whose player then visits the car service: each gives back only its own freeze,
// in whatever order, and the cycle comes back as it was found, with the lighting applied.
TEST_F(SunTest, OverlappingFreezesEachGiveBackOnlyTheirOwn) {
  Sun& sun = MakeSun(40);
  world.Step(2);
  Quaternion found = sun.OwnerTransform().Rotation();
  Sun::FreezeId mission = sun.Freeze(Quaternion::Euler(-90, 0, 0));
  EXPECT_FALSE(sun.Enabled());
  EXPECT_TRUE(sun.IsLightsEnabled());
  Sun::FreezeId service = sun.Freeze(Quaternion::Euler(90, 0, 0));
  EXPECT_FALSE(sun.IsLightsEnabled());
  sun.Release(mission);
  EXPECT_FALSE(sun.Enabled()) << "the car service still holds it";
  EXPECT_NEAR(sun.Height(), 1, 1e-4f);
  world.Step(30);
  EXPECT_NEAR(sun.Height(), 1, 1e-4f) << "frozen";
  sun.Release(service);
  sun.Release(service);
  EXPECT_TRUE(sun.Enabled());
  EXPECT_TRUE(Quaternion::ApproxEqual(sun.OwnerTransform().Rotation(), found, 1e-4f));
  EXPECT_EQ(sun.FreezeCount(), 0);
  EXPECT_FALSE(sun.IsLightsEnabled()) << "one step after restoring";

  // A sun someone had switched off stays off after the last freeze.
  sun.SetEnabled(false);
  sun.Release(sun.Freeze(Quaternion::Euler(9, 0, 0)));
  EXPECT_FALSE(sun.Enabled());
}

// Following another device's sun sits below a local freeze: the car service keeps showing noon,
// and on leaving it the sun stands where the master's does.
TEST_F(SunTest, FollowingSetsTheCycleUnderALocalFreeze) {
  Sun& sun = MakeSun(40);
  Sun::FreezeId service = sun.Freeze(Quaternion::Euler(90, 0, 0));
  sun.Follow(Quaternion::Euler(-30, 0, 0));
  EXPECT_NEAR(sun.Height(), 1, 1e-4f);
  EXPECT_TRUE(Quaternion::ApproxEqual(sun.CycleRotation(), Quaternion::Euler(-30, 0, 0), 1e-4f));
  sun.Release(service);
  EXPECT_FALSE(sun.Enabled()) << "still following";
  EXPECT_NEAR(X(sun), 330, 0.01f);
  sun.StopFollowing();
  EXPECT_TRUE(sun.Enabled());
  world.Step(60);
  EXPECT_LT(X(sun), 330) << "turns on from the followed rotation";
}

// A mission may freeze the sun before its first frame; the light and the sky are taken at
// creation, so a sun inactive at that moment still works once stepped by hand.
TEST_F(SunTest, ASunFrozenBeforeItsFirstFrameStillLights) {
  Sun& sun = MakeSun(40, false);
  sun.Step(0);
  EXPECT_TRUE(sun.mainLight);
  EXPECT_GT(sun.mainLight->intensity, 0);
  sun.Owner().SetActive(true);
  sun.Freeze(Quaternion::Euler(-90, 0, 0));
  world.Step(2);
  EXPECT_EQ(sun.mainLight->intensity, 0);
}

TEST_F(SunTest, GlowFollowsTheGradientAndAnEmptyGradientIsBlack) {
  engine::SceneObject& facade = world.Create("Facade");
  auto material = engine::Material::Colored(engine::Color::White(), "Windows");
  engine::MeshRenderer::Attach(facade, engine::MeshFactory::Shared(engine::PrimitiveShape::BOX),
                               material);
  facade.AddComponent<EmitRenderer>().useSharedMaterial = true;
  engine::SceneObject& broken = world.Create("Broken");
  broken.AddComponent<EmitRenderer>().materialIndex = 3;
  engine::LogCapture log;
  Sun& sun = MakeSun(-90);
  world.Step(1);
  EXPECT_TRUE(log.Contains("have no material at their index"));
  EXPECT_EQ(sun.emitMaterials.size(), 1u);
  EXPECT_GT(material->GetColor(engine::Material::EMISSION_COLOR).r, 0.9f);
  sun.Freeze(Quaternion::Euler(90, 0, 0));
  EXPECT_EQ(material->GetColor(engine::Material::EMISSION_COLOR), engine::Color::Black());
  sun.emissionGradient = {};
  sun.Freeze(Quaternion::Euler(-90, 0, 0));
  EXPECT_EQ(material->GetColor(engine::Material::EMISSION_COLOR), engine::Color::Black());
}

TEST_F(SunTest, TheSpeedKeysCountOnlyWhileNoTextIsTyped) {
  Sun& sun = MakeSun(60);
  engine::InputSystem& input = engine::InputSystem::Current();
  input.InjectKey(engine::KeyCode::E, true);
  input.SetTextInputActive(true);
  world.Step(60);
  EXPECT_NEAR(X(sun), 57, 0.1f) << "typing an E";
  input.SetTextInputActive(false);
  world.Step(60);
  EXPECT_NEAR(X(sun), 42, 0.2f) << "five times as fast";
}

TEST_F(SunTest, ADurationOfZeroOrAThresholdOfOneNeitherBreaksNorTurns) {
  engine::LogCapture log;
  Sun& sun = MakeSun(60);
  sun.dayDuration = 0;
  sun.nightDuration = -1;
  sun.minPoint = 1;
  sun.minAmbientPoint = 1;
  world.Step(30);
  EXPECT_TRUE(log.Contains("dayDuration must be a positive number"));
  EXPECT_NEAR(X(sun), 60, 0.01f);
  EXPECT_TRUE(std::isfinite(sun.mainLight->intensity));
  EXPECT_TRUE(std::isfinite(engine::RenderSettings::Current().ambientIntensity));
}

class StreetLightsTest : public SunTest {
 protected:
  StreetLightsTest() {
    engine::SceneObject& eye = world.Create("Camera");
    eye.AddComponent<engine::Camera>();
  }
  // A bulb renderer with its flare `metres` in front of the camera, under the controller.
  StreetLightFlare& Lamp(engine::SceneObject& heads, float metres) {
    engine::SceneObject& bulb = world.Create("Bulb", &heads.transform);
    bulb.transform.SetPosition({0, 0, metres});
    engine::MeshRenderer::Attach(bulb, engine::MeshFactory::Shared(engine::PrimitiveShape::BOX),
                                 engine::Material::Colored(engine::Color::White()));
    engine::SceneObject& glare = world.Create("Flare", &bulb.transform);
    glare.AddComponent<engine::LensFlare>();
    return glare.AddComponent<StreetLightFlare>();
  }
};

TEST_F(StreetLightsTest, LampsComeOnWithTheSunsLightsAndFadeWithDistance) {
  engine::SceneObject& heads = world.Create("StreetLights");
  heads.AddComponent<StreetLightsController>();
  StreetLightFlare& near = Lamp(heads, 100);
  StreetLightFlare& far = Lamp(heads, 250);
  Sun& sun = MakeSun(90);
  sun.onLightsStateChanged.AddPersistentListener(engine::Ref<engine::SceneObject>(&heads),
                                                 &engine::SceneObject::SetActive);
  world.Step(2);
  EXPECT_FALSE(heads.ActiveSelf()) << "day";
  EXPECT_FALSE(near.flare->IsActiveAndEnabled());

  sun.Freeze(Quaternion::Euler(-90, 0, 0));
  world.Step(3);
  EXPECT_TRUE(heads.ActiveSelf());
  EXPECT_TRUE(near.IsVisible());
  EXPECT_TRUE(near.flare->IsActiveAndEnabled());
  EXPECT_NEAR(near.flare->brightness, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(far.flare->brightness, 0);

  // Out of view: the flare switches itself off until the lamp is seen again.
  near.Owner().transform.Parent()->SetPosition({0, 0, -100});
  world.Step(3);
  EXPECT_FALSE(near.flare->IsActiveAndEnabled());
}

}  // namespace
}  // namespace game
