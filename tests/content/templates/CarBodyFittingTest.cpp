/*
 * Checks that the body fitting turns a bare model with named pivots into a car whose parts, tank,
 * odometer and fuel gauge work together. A shared helper builds the inactive model; the tests fit
 * components, switch the object or its clone on, and then look at the wiring or step the headless
 * world to see it move. Fitting comes before activation throughout.
 */
#include "content/templates/CarBodyFitting.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/interaction/InteractiveSound.h"
#include "game/interaction/Odometer.h"
#include "game/interaction/TrunkController.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// A model with the standard pivots, built inactive as templates are.
engine::SceneObject& Model(engine::testing::HeadlessWorld& world) {
  engine::SceneObject& root = world.Create("Car_sedan");
  root.SetActive(false);
  // The seven names are what the tests later look up by pivot name, and their number is the part
  // count of 7 expected below. A pivot added to the fitting's table has to be added here as well.
  for (const char* name : {"DoorFL", "DoorFR", "DoorRL", "DoorRR", "Hood", "Trunk", "FuelLid"}) {
    world.Create(name, &root.transform).transform.SetLocalPosition({0.8f, 1, -1});
  }
  return root;
}

TEST(CarBodyFittingTest, EveryPivotOpensWithSoundAndStateAndTheTrunkHoldsCargo) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& root = Model(world);
  CarBehaviour& body = CarBodyFitting::FitParts(root);
  root.SetActive(true);
  ASSERT_EQ(body.parts.size(), 7u);
  for (const CarBodyFitting::OpenablePart& part : CarBodyFitting::OPENABLE_PARTS) {
    engine::SceneObject& pivot = root.transform.Find(part.pivot)->Owner();
    EXPECT_NE(pivot.GetComponent<InteractiveSound>(), nullptr) << part.pivot;
    // Compares addresses: the state kept for a part type must point at the very component on that
    // pivot, so two swapped doors would fail.
    EXPECT_EQ(body.Get(part.type)->interactive.Get(), pivot.GetComponent<InteractiveCarPart>());
  }
  InteractiveCarPart& door =
      *root.transform.Find("DoorFL")->Owner().GetComponent<InteractiveCarPart>();
  // Interacting only starts the movement. The 60 steps give the door time to finish its swing
  // before the angle is read.
  door.Interact();
  world.Step(60);
  EXPECT_TRUE(body.IsCarPartOpened(CarPartType::DOOR_FL));
  EXPECT_NEAR(door.OwnerTransform().LocalEulerAngles().y, 65, 1e-3) << "swung on its hinge";

  TrunkController* trunk = root.GetComponentInChildren<TrunkController>();
  ASSERT_NE(trunk, nullptr);
  EXPECT_EQ(trunk->Items().size(), static_cast<size_t>(CarBodyFitting::TRUNK_SLOTS));
  EXPECT_NE(trunk->Owner().transform.Parent(), root.transform.Find("Trunk"))
      << "cargo does not ride on the lid";
}

TEST(CarBodyFittingTest, AClonedModelKeepsItsOwnPartsAndTank) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& model = Model(world);
  CarBodyFitting::FitParts(model);
  Gasoline& tank = CarBodyFitting::FitTankAndOdometer(model, "sedan");
  EXPECT_EQ(tank.carId, "sedan");
  EXPECT_EQ(model.GetComponent<Odometer>()->carId, "sedan");
  ASSERT_TRUE(tank.pistolPosition);

  engine::SceneObject& copy = world.engine.Clone(model, nullptr);
  copy.SetActive(true);
  CarBehaviour& body = *copy.GetComponent<CarBehaviour>();
  ASSERT_EQ(body.parts.size(), 7u);
  // The clone's part list has to lead to objects under the clone. A reference still aimed at the
  // model would fail here, and opening a door on one car would then act on another.
  EXPECT_TRUE(body.parts[0]->Owner().transform.IsChildOf(copy.transform));
  EXPECT_TRUE(copy.GetComponent<Gasoline>()->pistolPosition->transform.IsChildOf(copy.transform));
}

TEST(CarBodyFittingTest, TheGaugeFillFollowsTheShownLevel) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& gauge = world.Create("Fuel");
  gauge.SetActive(false);
  engine::SceneObject& fillObject = world.Create("Fill", &gauge.transform);
  engine::Image& fill = fillObject.AddComponent<engine::Image>();
  engine::SceneObject& lamp = world.Create("Lamp", &gauge.transform);
  GasolineUI& ui =
      CarBodyFitting::FitFuelGauge(gauge, fill, &lamp.AddComponent<engine::RectTransform>());
  gauge.SetActive(true);

  engine::SceneObject& car = world.Create("Car");
  car.SetActive(false);
  Gasoline& tank = *car.GetOrAddComponent<Gasoline>();
  car.SetActive(true);
  tank.gasoline = 0.3f;
  ui.SetGasoline(&tank);
  world.Step(1);
  // One step is enough for the gauge to take the level over: 0.3 in the tank becomes a fill amount
  // of 0.3.
  EXPECT_FLOAT_EQ(fill.FillAmount(), 0.3f);
  world.Step(1);
  // Only red above green is asked for, not an exact colour, so the shade can be tuned without
  // touching this test.
  EXPECT_GT(fill.color.r, fill.color.g) << "low fuel reads red";
}

}  // namespace
}  // namespace game
