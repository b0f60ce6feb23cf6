// The templates hold the parts their Parts look for, and the cars behave: a parked car rests
// on its wheels, a driven one moves off and stays upright.
#include <gtest/gtest.h>

#include <string>

#include "content/templates/CarModels.h"
#include "content/templates/CarTemplates.h"
#include "content/templates/PropTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/EnterExitCar.h"
#include "game/interaction/Gasoline.h"
#include "game/ownership/Trailer.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WheelCollider.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

using engine::Vector3;

// The first tests read the shared prototypes in TemplateLibrary directly. The driving and standing
// tests put copies into the inherited world instead, calling Ground() before Spawn() so that there
// is something to land on.
class TemplateTest : public ContentTest {
 protected:
  // A large flat static ground at y = 0.
  void Ground() {
    engine::SceneObject& ground = world.Create("Ground");
    auto& box = ground.AddComponent<engine::BoxCollider>();
    // The box is 1 thick, so a centre at y = -0.5 puts its top face at -0.5 + 0.5 = 0. Change the
    // thickness and the centre must move with it.
    box.SetCenter({0, -0.5f, 0});
    box.SetSize({400, 1, 400});
  }
  engine::SceneObject& Spawn(const std::string& name, Vector3 at = {}) {
    // The name must be a registered template. The check is an EXPECT because gtest's ASSERT macros
    // return nothing and cannot stand in a function that returns a reference.
    engine::SceneObject* prototype = engine::TemplateLibrary::Get(name);
    EXPECT_TRUE(prototype) << name;
    return engine::Instantiate(*prototype, at, engine::Quaternion::Identity());
  }
};

// Checks the prototypes themselves, without instantiating them. Each path is a chain of child
// names below the car's root, so renaming or re-parenting one of these objects in the templates
// fails here.
TEST_F(TemplateTest, EveryCarKindHasTheOpenablePartsOnHingesAndTheNamedPoints) {
  const char* paths[] = {
      "Body/Shell",          "Cabin/Glass",         "Cabin/Roof",          "Cabin/DriverSeat",
      "Cabin/SteeringWheel", "DoorFL/Panel",        "DoorFR/Panel",        "DoorRL/Panel",
      "DoorRR/Panel",        "Hood/Panel",          "Trunk/Panel",         "FuelLid/Panel",
      "FL Model/Wheel/Tyre", "FR Model/Wheel/Tyre", "RL Model/Wheel/Tyre", "RR Model/Wheel/Tyre",
      "HeadLightL/Light",    "HeadLightR/Light",    "TailLightL",          "TailLightR",
      "IndicatorFL",         "IndicatorRR",         "NumberPlateRear",     "GetOutPoint"};
  for (const CarModel& m : CarModels()) {
    for (CarTemplateKind kind : {CarTemplateKind::GAME, CarTemplateKind::DISPLAY,
                                 CarTemplateKind::AI, CarTemplateKind::ONLINE}) {
      std::string name = CarTemplateName(m.id, kind);
      const engine::SceneObject* car = engine::TemplateLibrary::Get(name);
      // ASSERT, since everything below reads through the pointer. The path checks in the loop are
      // EXPECTs, so one run reports every missing part.
      ASSERT_TRUE(car) << name;
      for (const char* path : paths) {
        EXPECT_TRUE(car->transform.Find(path)) << name << " lacks " << path;
      }
      // A hinge pivot is unscaled; its panel hangs off it, away from the hinge line.
      const engine::Transform* door = car->transform.Find("DoorFL");
      ASSERT_TRUE(door);
      // A scale on the pivot would also multiply the panel's size and its offset from the hinge.
      EXPECT_EQ(door->LocalScale(), Vector3::One()) << name;
      // Forward is +z. A door panel centred at negative z therefore lies behind its hinge, as the
      // trunk's does, while the hood's positive z puts its hinge at the rear edge.
      EXPECT_LT(door->Find("Panel")->LocalPosition().z, 0) << name << ": a door hinges in front";
      EXPECT_GT(car->transform.Find("Hood/Panel")->LocalPosition().z, 0) << name;
      EXPECT_LT(car->transform.Find("Trunk/Panel")->LocalPosition().z, 0) << name;
      // The driver gets out on the left, beside the front door.
      EXPECT_LT(car->transform.Find("GetOutPoint")->LocalPosition().x, -m.body.width / 2) << name;
      // Comparing both sides as booleans tests both directions: a display car that has a
      // controller fails just like a drivable kind that lacks one.
      bool drivable = kind != CarTemplateKind::DISPLAY;
      EXPECT_EQ(car->GetComponent<kits::CarController>() != nullptr, drivable) << name;
    }
  }
}

// Goes through all four kinds of every model, so a tank that appears on a display or AI car is
// caught as well as one missing from a GAME or ONLINE car.
TEST_F(TemplateTest, OnlyThePlayersOwnCarsKeepATankUnderTheirId) {
  for (const CarModel& m : CarModels()) {
    for (CarTemplateKind kind : {CarTemplateKind::GAME, CarTemplateKind::DISPLAY,
                                 CarTemplateKind::AI, CarTemplateKind::ONLINE}) {
      std::string name = CarTemplateName(m.id, kind);
      const engine::SceneObject* car = engine::TemplateLibrary::Get(name);
      ASSERT_TRUE(car) << name;
      EXPECT_TRUE(car->GetComponent<game::CarBehaviour>()) << name;
      // The CarPart sits on the hinge pivot itself, not on the Panel below it.
      EXPECT_TRUE(car->transform.Find("DoorFL")->Owner().GetComponent<game::CarPart>()) << name;
      auto* tank = car->GetComponent<game::Gasoline>();
      // The parked own car and its networked copy, which the player drives online.
      EXPECT_EQ(tank != nullptr, kind == CarTemplateKind::GAME || kind == CarTemplateKind::ONLINE)
          << name;
      if (tank) {
        // The tank must carry the bare model id, not the template name, which also depends on the
        // kind.
        EXPECT_EQ(tank->carId, m.id) << name;
      }
    }
  }
  EXPECT_FALSE(engine::TemplateLibrary::Get("TrafficCar")->GetComponent<game::CarBehaviour>());
}

// The sets drop duplicates. Widths may repeat as long as four different ones remain, but each
// model needs a paint of its own: six models with two alike would leave five colours and fail.
TEST_F(TemplateTest, ModelsDifferInSizeAndColour) {
  std::set<float> widths;
  std::set<std::tuple<float, float, float>> colours;
  for (const CarModel& m : CarModels()) {
    widths.insert(m.body.width);
    colours.insert({m.paint.r, m.paint.g, m.paint.b});
  }
  EXPECT_GE(widths.size(), 4u);
  EXPECT_EQ(colours.size(), CarModels().size());
}

// Asks the shader for its list of paint properties instead of comparing shader names, so another
// shader passes as long as it declares at least one.
TEST_F(TemplateTest, CarBodiesArePaintedWithThePaintShader) {
  for (const CarModel& m : CarModels()) {
    const engine::SceneObject* car =
        engine::TemplateLibrary::Get(CarTemplateName(m.id, CarTemplateKind::GAME));
    ASSERT_TRUE(car);
    // A sample from the body, the cabin, a hinged door and the hood. The path test above looks for
    // these same four objects on every car.
    for (const char* part : {"Body/Shell", "Cabin/Roof", "DoorFL/Panel", "Hood/Panel"}) {
      auto* renderer = car->transform.Find(part)->Owner().GetComponent<engine::MeshRenderer>();
      ASSERT_TRUE(renderer) << m.id << " " << part;
      auto material = renderer->SharedMaterial();
      ASSERT_TRUE(material);
      EXPECT_FALSE(material->GetShader().paintProperties.empty())
          << m.id << " " << part << " is drawn with " << material->ShaderName();
    }
  }
}

TEST_F(TemplateTest, TheOtherTemplatesHoldTheirNamedParts) {
  // Holds only views and pointers to constant text, so the table owns no strings of its own apart
  // from the vectors.
  struct Case {
    std::string_view name;
    std::vector<const char*> paths;
  };
  const Case cases[] = {
      {PEDESTRIAN_TEMPLATE,
       {"Hips/Spine/Chest/Neck/Head", "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand",
        "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand",
        "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", "Hips/RightUpperLeg/RightLowerLeg/RightFoot"}},
      {TRAILER_TEMPLATE, {"Body", "Hitch", "CargoPoint", "WheelL Model", "WheelR Model"}},
      {CASH_MACHINE_TEMPLATE, {"Body", "Screen", "CashSlot", "TowPoint"}},
      {GAS_PUMP_TEMPLATE,
       {"Body", "HoseAnchor", "Holster/Pistol/Tip", "Holster/Pistol/HoseAnchor"}},
      {"TrafficCar", {"Body/Shell", "FL Model/Wheel/Tyre", "RR Model/Wheel/Tyre", "DoorFL/Panel"}},
  };
  for (const Case& c : cases) {
    const engine::SceneObject* root = engine::TemplateLibrary::Get(c.name);
    ASSERT_TRUE(root) << c.name;
    for (const char* path : c.paths) {
      EXPECT_TRUE(root->transform.Find(path)) << c.name << " lacks " << path;
    }
  }
  // Traffic cars must be kinematic: such a body is moved by code and does not answer to forces or
  // gravity.
  auto* trafficBody = engine::TemplateLibrary::Get("TrafficCar")->GetComponent<engine::RigidBody>();
  ASSERT_TRUE(trafficBody);
  EXPECT_TRUE(trafficBody->IsKinematic());
}

TEST_F(TemplateTest, AParkedCarRestsOnItsWheelsWhereItWasPut) {
  Ground();
  for (const CarModel& m : CarModels()) {
    // The model's index, taken from its address within the CarModels() storage, gives each car its
    // own lane 8 units wide: the third model has index 2 and stands at x = 16. The loop variable
    // must stay a reference, as a copy would have an unrelated address. Earlier cars remain in the
    // world while later ones are tested.
    engine::SceneObject& car = Spawn(CarTemplateName(m.id, CarTemplateKind::GAME),
                                     {static_cast<float>(&m - CarModels().data()) * 8, 0, 0});
    // Read before the first step, so the 0.25 allowed below covers the whole settling on the
    // suspension.
    Vector3 start = car.transform.Position();
    world.Step(60);
    Vector3 now = car.transform.Position();
    EXPECT_LT(Vector3::Distance(start, now), 0.25f) << m.id << " moved while parked";
    // The y of the up vector is the cosine of the tilt: 0.98 allows about 11 degrees, and the 0.95
    // used for moving vehicles about 18.
    EXPECT_GT(car.transform.Up().y, 0.98f) << m.id << " tipped over";
    EXPECT_EQ(car.GetComponent<kits::CarController>()->EngineRunning(), false) << m.id;
  }
}

TEST_F(TemplateTest, AnUnhitchedTrailerStandsLevelOnItsStandAtFiveTimesItsMass) {
  Ground();
  // Let go a little above the ground: it settles on its stand and axle blocks, wheels off.
  engine::SceneObject& trailer =
      Spawn(std::string(TRAILER_TEMPLATE), {0, TOW_EYE_HEIGHT + 0.2f, 0});
  world.Step(120);
  // The trailer starts 0.2 too high and must end within 0.1 of the eye height, so one that never
  // came down fails as well as one that sank.
  EXPECT_NEAR(trailer.transform.Position().y, TOW_EYE_HEIGHT, 0.1f);
  // These are the objects with the wheel colliders, separate from the "WheelL Model" and "WheelR
  // Model" objects checked earlier.
  for (const char* wheel : {"WheelL", "WheelR"}) {
    EXPECT_FALSE(trailer.transform.Find(wheel)
                     ->Owner()
                     .GetComponent<kits::WheelCollider>()
                     ->IsActiveAndEnabled())
        << wheel;
  }
  EXPECT_GT(trailer.transform.Up().y, 0.98f);
  EXPECT_LT(std::abs(trailer.transform.Position().z), 0.3f) << "it rolled away";
  // 600 is the mass the trailer has while hitched; standing alone it weighs 600 * 5 = 3000.
  EXPECT_FLOAT_EQ(trailer.GetComponent<engine::RigidBody>()->Mass(), 600 * 5);
}

TEST_F(TemplateTest, ADrivenCarMovesOffForwardAndStaysUpright) {
  Ground();
  for (const CarModel& m : CarModels()) {
    engine::SceneObject& car = Spawn(CarTemplateName(m.id, CarTemplateKind::AI),
                                     {static_cast<float>(&m - CarModels().data()) * 8, 0, 0});
    auto* controller = car.GetComponent<kits::CarController>();
    ASSERT_TRUE(controller) << m.id;
    // Throttle is the only input given. Unlike the towing test, nothing here starts the engine or
    // grants control, so the AI kind must drive off with gas alone.
    controller->inputs.gas = 1;
    // Cars from earlier rounds still have their throttle open and keep driving; the separate lanes
    // keep them out of the way.
    world.Step(100);
    Vector3 travelled = car.transform.Position();
    EXPECT_GT(travelled.z, 3) << m.id << " did not drive off";
    // Measured from the car's own lane: the second model starts at x = 8 and must end between 6
    // and 10.
    EXPECT_LT(std::abs(travelled.x - static_cast<float>(&m - CarModels().data()) * 8), 2) << m.id;
    EXPECT_GT(car.transform.Up().y, 0.95f) << m.id;
  }
}

}  // namespace
}  // namespace content::testing

namespace content::testing {
namespace {

// Sets up one car and one loose trailer for the hitching test, which follows the trailer through
// connecting, towing and release.
class TowingTest : public ContentTest {
 protected:
  void SetUp() override {
    engine::SceneObject& ground = world.Create("Ground");
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetCenter({0, -0.5f, 0});
    box.SetSize({400, 1, 400});
    // The networked kind: drivable by code here, with the same hitch as the player's own cars.
    car = &Spawn(CarTemplateName(CarModels().front().id, CarTemplateKind::ONLINE), {0, 0, 0});
    // Placed 3 to the side and 8 behind the car, away from the hitch, so that connecting has to
    // bring the two together.
    trailer = &Spawn(std::string(TRAILER_TEMPLATE), {3, TOW_EYE_HEIGHT, -8});
    // Lets both come to rest before a test hitches them.
    world.Step(30);
  }
  engine::SceneObject& Spawn(const std::string& name, Vector3 at) {
    engine::SceneObject* prototype = engine::TemplateLibrary::Get(name);
    EXPECT_TRUE(prototype) << name;
    return engine::Instantiate(*prototype, at, engine::Quaternion::Identity());
  }
  game::TrailerConnection& Hitch() { return *car->GetComponent<game::TrailerConnection>(); }
  game::Trailer& Towed() { return *trailer->GetComponent<game::Trailer>(); }

  engine::SceneObject* car = nullptr;
  engine::SceneObject* trailer = nullptr;
};

TEST_F(TowingTest, AHitchedTrailerRollsBehindTheDrivenCarAndStandsHeavyAgainWhenLeft) {
  // Must come before Hitch(), which dereferences the component.
  ASSERT_NE(car->GetComponent<game::TrailerConnection>(), nullptr);
  Hitch().Connect(Towed());
  ASSERT_TRUE(Towed().IsConnected());
  // While hitched the trailer is a child of the car and has its light mass; Disconnect() has to
  // undo both, which the end of the test checks.
  EXPECT_EQ(trailer->transform.Parent(), &car->transform);
  EXPECT_FLOAT_EQ(trailer->GetComponent<engine::RigidBody>()->Mass(), 600);
  auto* controller = car->GetComponent<kits::CarController>();
  // Nobody sits in the seat, which would hold the car: code drives it here.
  car->GetComponent<game::EnterExitCar>()->SetEnabled(false);
  // All of this follows the disabling of EnterExitCar above, so that the component does not take
  // control away again.
  controller->aiControlled = true;
  controller->canControl = true;
  controller->StartEngine(true);
  controller->inputs.gas = 1;
  world.Step(240);
  // Closes the throttle so the car is not still being driven during the steps after the release.
  controller->inputs.gas = 0;
  const Vector3 carAt = car->transform.Position();
  // Taken with no step in between, so the car, the hitch and the trailer are compared at the same
  // moment. The trailer's own position is its tow eye.
  const Vector3 eye = car->transform.Find("Hitch")->Position();
  EXPECT_GT(carAt.z, 10) << "the car towed the trailer off";
  EXPECT_LT(Vector3::Distance(trailer->transform.Position(), eye), 0.3f)
      << "the tow eye stays on the hitch";
  EXPECT_LT(trailer->transform.Position().z, carAt.z) << "behind the car";
  EXPECT_GT(trailer->transform.Up().y, 0.95f) << "upright";

  Hitch().Disconnect();
  world.Step(60);
  EXPECT_FALSE(Towed().IsConnected());
  EXPECT_EQ(trailer->transform.Parent(), nullptr);
  EXPECT_FLOAT_EQ(trailer->GetComponent<engine::RigidBody>()->Mass(), 600 * 5);
}

}  // namespace
}  // namespace content::testing
