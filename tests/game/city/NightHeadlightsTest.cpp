// Headlights of running cars follow the street lights: switched at dusk and dawn, given to a
// car that starts later, and a driver's own switch stands until the next change.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "game/city/NightHeadlights.h"
#include "game/core/Sun.h"
#include "kits/vehicle/CarController.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

TEST(NightHeadlightsTest, RunningCarsLightUpAtDuskAndAStartedCarGetsTheCurrentState) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& light = world.Create("Sun");
  light.transform.SetRotation(engine::Quaternion::Euler(60, 0, 0));
  light.AddComponent<engine::Light>();
  Sun& sun = light.AddComponent<Sun>();
  world.Create("Headlights").AddComponent<NightHeadlights>();
  kits::CarController& running = world.Create("Running").AddComponent<kits::CarController>();
  engine::SceneObject& parkedObject = world.Create("Parked");
  parkedObject.SetActive(false);
  kits::CarController& parked = parkedObject.AddComponent<kits::CarController>();
  parked.runEngineAtStart = false;
  parkedObject.SetActive(true);
  running.StartEngine(true);
  world.Step(2);
  EXPECT_FALSE(running.lowBeamHeadLightsOn);

  Sun::FreezeId night = sun.Freeze(engine::Quaternion::Euler(-90, 0, 0));
  world.Step(2);
  EXPECT_TRUE(running.lowBeamHeadLightsOn);
  EXPECT_FALSE(parked.lowBeamHeadLightsOn) << "engine off";
  running.lowBeamHeadLightsOn = false;  // the driver's own choice
  parked.StartEngine(true);
  world.Step(40);
  EXPECT_TRUE(parked.lowBeamHeadLightsOn) << "started at night";
  EXPECT_FALSE(running.lowBeamHeadLightsOn) << "the driver's switch stands";

  sun.Release(night);
  world.Step(2);
  EXPECT_FALSE(parked.lowBeamHeadLightsOn);
}

}  // namespace
}  // namespace game
