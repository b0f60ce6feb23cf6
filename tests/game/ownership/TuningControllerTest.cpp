/*
 * Drives a TuningController through a small catalogue and a car built from plain boxes. A test
 * stores a state or none, calls Load, changes choices through the setters, and then reads the
 * result off the materials, wheels, doors, plate and kit values. Setters change currentState and
 * the look of the car; Save writes that to the store and to savedState, and Revert returns to
 * savedState. Further tests cover clamping, empty lists, unknown models, dressing without a car
 * controller and random states.
 */
#include "game/ownership/TuningController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/ownership/CarStateHolder.h"
#include "game/ownership/MaterialPainter.h"
#include "game/persistence/HashedKey.h"
#include "kits/vehicle/CarBuilder.h"
#include "kits/vehicle/CarController.h"
#include "tests/game/ownership/CatalogueFixture.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;

// These repeat entries of the catalogue below and must change with them: RED and BLUE are body
// colours 1 and 2, GOLD is wheel colour 1.
const Color RED{0.8f, 0.1f, 0.1f, 1}, BLUE{0.1f, 0.2f, 0.8f, 1}, GOLD{0.85f, 0.7f, 0.2f, 1};

// "coupe" offers everything with five colours, two wheels (the second chrome), three tiers
// of each part and two door styles; "bare" switches every option on with every list empty.
constexpr std::string_view CATALOGUE = R"({"cars": [
  {"id": "coupe", "tuning": {
    "chasisColor": true, "clirrens": true, "wheels": true, "wheelColor": true, "engine": true,
    "suspension": true, "brakes": true, "glassTint": true, "number": true, "doors": true,
    "glassTintConfig": {"material": "TuningTest/Glass", "min": 0.2, "max": 0.8},
    "chasisColors": [
      {"color": {"r": 1, "g": 1, "b": 1, "a": 1}, "material": "TuningTest/Paint"},
      {"color": {"r": 0.8, "g": 0.1, "b": 0.1, "a": 1}, "material": "TuningTest/Paint"},
      {"color": {"r": 0.1, "g": 0.2, "b": 0.8, "a": 1}, "material": "TuningTest/Paint"},
      {"color": {"r": 0, "g": 0, "b": 0, "a": 1}, "material": "TuningTest/Paint"},
      {"color": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1}, "material": "TuningTest/Paint"}],
    "wheelColors": [{"color": {"r": 1, "g": 1, "b": 1, "a": 1}},
                    {"color": {"r": 0.85, "g": 0.7, "b": 0.2, "a": 1}},
                    {"color": {"r": 0, "g": 0, "b": 0, "a": 1}}],
    "wheelConfigs": [{"template": "TuningTest/Wheel", "scale": 0.7},
                     {"template": "TuningTest/Wheel", "scale": 0.8, "colorable": false,
                      "positionOffset": {"x": 0, "y": 0.05, "z": 0}}],
    "engineConfigs": [{"power": 2000, "maxSpeed": 180}, {"power": 2400, "maxSpeed": 190},
                      {"power": 2800, "maxSpeed": 200}],
    "suspensionConfigs": [{}, {"front": 9000, "rear": 8000, "forward": 1500, "spring": 45000,
                               "damping": 5000}, {}],
    "brakesConfigs": [{"power": 2000}, {"power": 3000}, {"power": 4000}],
    "doorConfigs": [{"rotate": true, "rotation": {"x": 0, "y": 65, "z": 0}},
                    {"rotate": true, "move": true, "position": {"x": 0.1, "y": 0, "z": 0},
                     "rotation": {"x": -75, "y": 0, "z": 0}}]}},
  {"id": "bare", "tuning": {
    "chasisColor": true, "clirrens": true, "wheels": true, "wheelColor": true, "engine": true,
    "suspension": true, "brakes": true, "glassTint": true, "number": true, "doors": true}}
]})";

// Owns the materials, the world and the last plate text. The paint, glass and rim are kept as
// members so that tests can check that tuning a car leaves these shared originals alone.
class TuningControllerTest : public testing::CatalogueFixture {
 protected:
  // The base class comes first because the catalogue is written through it, and the materials and
  // the wheel template are registered before any car can look them up by name.
  void SetUp() override {
    CatalogueFixture::SetUp();
    WriteCatalogue(CATALOGUE);
    paint = engine::Material::Create(MaterialPainter::MASKED_SHADER, "TuningTest/Paint");
    glass = engine::Material::Create("Standard (Transparent)", "TuningTest/Glass");
    glass->SetMainColor({0.2f, 0.3f, 0.4f, 0.5f});
    engine::MaterialLibrary::Register("TuningTest/Paint", paint);
    engine::MaterialLibrary::Register("TuningTest/Glass", glass);
    rim = engine::Material::Colored(Color::White(), "TuningTest/Rim");
    // The renderer sits on a child, so the template's root is free to take the scale and the
    // position offset of a wheel config.
    engine::TemplateLibrary::Register("TuningTest/Wheel", [this](engine::SceneObject& root) {
      engine::SceneObject& part = root.GetScene().CreateObject("Rim", &root.transform);
      engine::MeshRenderer::Attach(part, engine::MeshFactory::Box({1, 1, 1}), rim);
      part.AddComponent<CarWheelRenderer>();
    });
    world = std::make_unique<engine::testing::HeadlessWorld>();
  }
  // The world goes first, while the materials its cars use are still registered. The library is
  // shared between tests, so both names are set to null here.
  void TearDown() override {
    world.reset();
    engine::MaterialLibrary::Register("TuningTest/Paint", nullptr);
    engine::MaterialLibrary::Register("TuningTest/Glass", nullptr);
    CatalogueFixture::TearDown();
  }

  // A car of the kit with a painted body, glass, a front-left and a front-right door, a plate
  // and the controller of `id`; `drivable` false leaves out the car controller.
  TuningController& Car(const std::string& id, bool drivable = true) {
    engine::SceneObject& root = world->Create("Car " + id);
    // Kept inactive while it is put together, so that the controller starts up with its carId,
    // wheels, doors and plate already in place. Switching the root on is the last step.
    root.SetActive(false);
    if (drivable) {
      kits::BuildCar(root);
    } else {
      // The same mount names as the kit's, so the loop below finds its four wheels whether or not
      // the car can drive.
      for (const char* name : {"FL Model", "FR Model", "RL Model", "RR Model"}) {
        world->Create(name, &root.transform);
      }
    }
    for (const char* name : {"FL Model", "FR Model", "RL Model", "RR Model"}) {
      engine::SceneObject& mount = root.transform.Find(name)->Owner();
      mount.AddComponent<CarWheel>();
      // Stands for the wheel the car came with. Tests look for its name to see that nothing
      // replaced it.
      world->Create("Factory wheel", &mount.transform);
    }
    engine::SceneObject& body = world->Create("Shell", &root.transform);
    engine::MeshRenderer::Attach(body, engine::MeshFactory::Box({1, 1, 1}), paint);
    body.AddComponent<CarChasisRenderer>();
    engine::SceneObject& window = world->Create("Glass", &root.transform);
    engine::MeshRenderer::Attach(window, engine::MeshFactory::Box({1, 1, 1}), glass);
    window.AddComponent<CarToneRenderer>();
    // The doors mirror each other at x = -0.9 and 0.9, which lets a test tell a mirrored offset
    // from a copied one. Their short opening time of 0.1 keeps the steps few.
    for (auto [name, type, x] : {std::tuple{"DoorFL", CarPartType::DOOR_FL, -0.9f},
                                 std::tuple{"DoorFR", CarPartType::DOOR_FR, 0.9f}}) {
      engine::SceneObject& door = world->Create(name, &root.transform);
      door.transform.SetLocalPosition({x, 0.5f, 1});
      door.AddComponent<InteractiveCarPart>().time = 0.1f;
      door.AddComponent<CarPart>().type = type;
      door.AddComponent<CarDoorHolder>();
    }
    auto& number = root.AddComponent<CarNumber>();
    number.onNumberUpdate.AddListener([this](std::string text) { plate = std::move(text); });
    auto& tuning = root.AddComponent<TuningController>();
    tuning.carId = id;
    root.SetActive(true);
    return tuning;
  }

  // Reads the mask colour because the test paint uses the masked shader, which leaves its main
  // colour alone.
  static Color BodyColor(TuningController& car) {
    return car.chasisRenderers[0]->Renderer()->SharedMaterial(0)->GetColor("_MaskColor");
  }
  // Null while the mount holds just the factory wheel, which has no CarWheelRenderer.
  static engine::Renderer* RimOf(TuningController& car, int wheel) {
    CarWheelRenderer* rim =
        car.wheels[wheel]->Owner().GetComponentInChildren<CarWheelRenderer>(true);
    return rim ? rim->Renderer() : nullptr;
  }
  static InteractiveCarPart& Door(TuningController& car, int index) {
    return *car.carDoors[index]->door;
  }
  // Writes under the key Load reads, as an earlier session would have left it, so it has to run
  // before Load.
  void Store(const std::string& id, const TuningState& state) {
    store->SetString(HashedKey(id), state.Serialize());
  }

  std::shared_ptr<engine::Material> paint, glass, rim;
  std::unique_ptr<engine::testing::HeadlessWorld> world;
  std::string plate;
};

TEST_F(TuningControllerTest, LoadWithNothingStoredShowsAndStoresTheDefaultsUnderTheHashedId) {
  TuningController& car = Car("coupe");
  car.Load();
  EXPECT_EQ(store->GetString(HashedKey("coupe")), TuningState().Serialize());
  EXPECT_EQ(car.savedState, TuningState());
  EXPECT_EQ(plate, "PLAYER");
  // The default ride height 0.2 of the range 0.05 to 0.5.
  EXPECT_NEAR(car.carController->frontLeftWheel->suspensionDistance, 0.14f, 1e-6f);
  // A setter without Save is a preview: the store still holds colour 0, and the second Load brings
  // it back.
  car.SetChasisColor(2);
  car.Load();
  EXPECT_EQ(car.currentState.ChasisColor, 0) << "the second load reads the stored defaults";
}

TEST_F(TuningControllerTest, LoadShowsTheStoredStateOnEveryPart) {
  // Nearly every choice differs from its default, so a part that Load skipped would show. Front
  // and rear ride heights are opposite ends, which reveals swapped axles, and the wheel stays at 0
  // because wheel 1 takes no colour.
  TuningState stored;
  stored.ChasisColor = 1;
  stored.Wheel = 0;
  stored.WheelColor = 1;
  stored.EngineTear = 2;
  stored.SuspensionTear = 1;
  stored.BrakesTear = 1;
  stored.ClirrensFront = 1;
  stored.ClirrensRear = 0;
  stored.GlassTint = 0.5f;
  stored.Number = "CD 2027";
  stored.Door = 1;
  Store("coupe", stored);
  TuningController& car = Car("coupe");
  car.Load();
  EXPECT_EQ(car.currentState, stored);
  EXPECT_EQ(car.savedState, stored);
  EXPECT_EQ(BodyColor(car), RED);
  EXPECT_NE(paint->GetColor("_MaskColor"), RED) << "the shared paint stays untouched";
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(RimOf(car, i)) << "wheel " << i;
    EXPECT_EQ(RimOf(car, i)->SharedMaterial(0)->MainColor(), GOLD);
    // The newest child is the tuned wheel. The one it replaces can still be in the list, since
    // destroyed objects leave at the next step.
    EXPECT_FLOAT_EQ(car.wheels[i]->OwnerTransform().Children().back()->LocalScale().x, 0.7f);
  }
  kits::CarController& kit = *car.carController;
  // The stored fractions map onto the travel range: 1 gives 0.05 + 1 * 0.45 = 0.5 in front, and 0
  // gives 0.05 at the rear.
  EXPECT_FLOAT_EQ(kit.frontRightWheel->suspensionDistance, 0.5f);
  EXPECT_FLOAT_EQ(kit.rearLeftWheel->suspensionDistance, 0.05f);
  // Tiers count from 0, so engine tier 2 is the third entry with 2800 and 200, while brake tier 1
  // is the second with 3000.
  EXPECT_FLOAT_EQ(kit.engineTorque, 2800);
  EXPECT_FLOAT_EQ(kit.maxSpeedKmh, 200);
  EXPECT_FLOAT_EQ(kit.brakeTorque, 3000);
  EXPECT_FLOAT_EQ(kit.antiRollFrontHorizontal, 9000);
  EXPECT_FLOAT_EQ(kit.antiRollRearHorizontal, 8000);
  EXPECT_FLOAT_EQ(kit.antiRollVertical, 1500);
  // One suspension entry serves all four wheels; its front, rear and forward values went to the
  // anti-roll bars above.
  for (kits::WheelCollider* wheel : kit.Wheels()) {
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.spring, 45000);
    EXPECT_FLOAT_EQ(wheel->suspensionSpring.damper, 5000);
  }
  // Tinting changes how opaque the glass is and keeps its transparent shader, without which the
  // alpha would not show.
  const engine::Material& tinted = *car.toneRenderers[0]->Renderer()->SharedMaterial(0);
  EXPECT_FLOAT_EQ(tinted.MainColor().a, 0.5f);
  EXPECT_EQ(tinted.ShaderName(), "Standard (Transparent)");
  EXPECT_EQ(plate, "CD 2027");
  // Door style 1 is the one with "move" set, so the flag shows that the style reached the door.
  EXPECT_TRUE(Door(car, 0).moveOnInteract);
}

TEST_F(TuningControllerTest, IndicesAndFractionsAreClampedIntoTheirRanges) {
  TuningController& car = Car("coupe");
  car.Load();
  // Five colours give the indices 0 to 4, so 99 ends at 4 and a negative index at 0.
  car.SetChasisColor(99);
  EXPECT_EQ(car.currentState.ChasisColor, 4);
  car.SetEngine(-3);
  EXPECT_EQ(car.currentState.EngineTear, 0);
  struct Case {
    float asked, stored, travel;
  };
  // The fraction is clamped first and then mapped: 1.5 is stored as 1 and gives 0.5, and 0.2 gives
  // 0.05 + 0.2 * 0.45 = 0.14. NaN compares false with every number and would slip through a plain
  // range check, so it needs its own case and ends at 0.
  for (const Case& c : {Case{1.5f, 1, 0.5f}, Case{-1, 0, 0.05f}, Case{0.2f, 0.2f, 0.14f},
                        Case{std::nanf(""), 0, 0.05f}}) {
    car.SetFrontClirrens(c.asked);
    EXPECT_FLOAT_EQ(car.currentState.ClirrensFront, c.stored) << c.asked;
    EXPECT_NEAR(car.carController->frontLeftWheel->suspensionDistance, c.travel, 1e-6f);
    EXPECT_NEAR(car.carController->frontRightWheel->suspensionDistance, c.travel, 1e-6f);
  }
}

// The travel sets where the car rests, and a parked car asleep wakes to settle there.
TEST_F(TuningControllerTest, ARideHeightChangeLiftsAParkedCar) {
  engine::SceneObject& ground = world->Create("Ground");
  ground.transform.SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
  TuningController& car = Car("coupe");
  car.Owner().transform.SetPosition({0, 0.6f, 0});
  car.Load();
  // The car has to come to rest first, or the height read here would be part of its drop from 0.6.
  world->Step(180);
  const float low = car.Owner().transform.Position().y;
  engine::RigidBody& body = *car.carController->Rigid();
  // Put to sleep by hand, so the test does not depend on when the physics would do it. A body left
  // asleep would stay at its old height whatever the new travel.
  body.Sleep();
  car.SetClirrens(1);
  EXPECT_FALSE(body.IsSleeping());
  world->Step(180);
  // From 0.14 to 0.5 of travel, resting at its middle: some 0.18 m higher.
  EXPECT_NEAR(car.Owner().transform.Position().y - low, 0.18f, 0.05f);
}

// Between a SetWheel and the next step, a mount can hold both the old wheel and the new one. Paint
// that landed on the old one would vanish with it, so the checks run before any step.
TEST_F(TuningControllerTest, ANewWheelIsPaintedNotTheOneItReplaces) {
  TuningController& car = Car("coupe");
  car.Load();
  car.SetWheelColor(2);
  car.SetWheel(1);  // chrome: white whatever the wheel colour
  for (int i = 0; i < 4; ++i) {
    const engine::Transform& mount = car.wheels[i]->OwnerTransform();
    EXPECT_EQ(RimOf(car, i)->SharedMaterial(0)->MainColor(), Color::White());
    EXPECT_FALSE(RimOf(car, i)->Owner().IsDestroying());
    // The rim's parent is the template's root, which takes the config's offset of 0.05 upwards.
    EXPECT_FLOAT_EQ(RimOf(car, i)->OwnerTransform().Parent()->LocalPosition().y, 0.05f);
    (void)mount;
  }
  // The wheel colour index 2 was kept while the chrome wheel ignored it, so the colourable wheel
  // comes back black.
  car.SetWheel(0);
  EXPECT_EQ(RimOf(car, 0)->SharedMaterial(0)->MainColor(), Color::Black());
  // Destroyed wheels leave the hierarchy during this step; after three different wheels per mount,
  // one must remain.
  world->Step();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(car.wheels[i]->OwnerTransform().Children().size(), 1u) << "one wheel per mount";
  }
  EXPECT_EQ(rim->MainColor(), Color::White()) << "the template's material stays untouched";
}

// The workshop's chain: a link forwards each setter to the next while it exists.
TEST_F(TuningControllerTest, ALinkOfTheChainForwardsToTheController) {
  TuningController& car = Car("coupe");
  car.Load();
  engine::SceneObject& workshop = world->Create("Workshop");
  auto& link = workshop.AddComponent<TuningBehaviour>();
  link.PassBehaviour = &car;
  link.SetChasisColor(2);
  link.SetCarNumber("LINK 1");
  link.SetFrontClirrens(1);
  EXPECT_EQ(BodyColor(car), BLUE);
  EXPECT_EQ(plate, "LINK 1");
  EXPECT_FLOAT_EQ(car.currentState.ClirrensFront, 1);
  // The car is gone after the step, and the link's reference to it then reads as empty, so the
  // setter below has to cope with no target.
  engine::Destroy(car.Owner());
  world->Step();
  link.SetChasisColor(1);  // nothing left to forward to
  EXPECT_FALSE(link.PassBehaviour);
}

TEST_F(TuningControllerTest, RightDoorsMirrorTheOffsetsOfTheOpenPose) {
  TuningController& car = Car("coupe");
  car.Load();
  // Style 1 moves by 0.1 in x: the left door goes from -0.9 to -0.8 and the right one, with the
  // sign flipped, from 0.9 to 0.8. The turn of -75 about x is the same on both sides, since a
  // mirror across the car's middle leaves it as it is.
  car.SetDoors(1);
  InteractiveCarPart& left = Door(car, 0);
  InteractiveCarPart& right = Door(car, 1);
  EXPECT_TRUE(Vector3::ApproxEqual(left.targetLocalPosition, {-0.8f, 0.5f, 1}, 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(right.targetLocalPosition, {0.8f, 0.5f, 1}, 1e-5f));
  EXPECT_TRUE(Vector3::ApproxEqual(left.targetLocalRotation, {-75, 0, 0}, 1e-3f));
  EXPECT_TRUE(Vector3::ApproxEqual(right.targetLocalRotation, {-75, 0, 0}, 1e-3f));
  // A turn about y does change its sign in that mirror, so 65 becomes -65 on the right. The
  // targets start again from the closed pose and keep nothing of style 1.
  car.SetDoors(0);
  EXPECT_TRUE(Vector3::ApproxEqual(left.targetLocalRotation, {0, 65, 0}, 1e-3f));
  EXPECT_TRUE(Vector3::ApproxEqual(right.targetLocalRotation, {0, -65, 0}, 1e-3f));
}

// The driver's door is usually open when the workshop reverts the car: its open target must
// still be the closed pose plus the style's turn, not the open pose plus it again.
TEST_F(TuningControllerTest, ADoorLeftOpenKeepsItsOpenTarget) {
  TuningController& car = Car("coupe");
  car.Load();
  InteractiveCarPart& door = Door(car, 0);
  door.Interact();
  world->Step(30);
  // Without a door that is really open the rest would prove nothing, because the open and the
  // closed pose would be the same.
  ASSERT_TRUE(door.IsOpened());
  ASSERT_NEAR(door.OwnerTransform().LocalEulerAngles().y, 65, 0.5f);
  // Each Revert applies the door style again. Taking the open pose as the base would give 65 + 65
  // = 130 instead of 65.
  for (int i = 0; i < 3; ++i) {
    car.Revert();
  }
  EXPECT_TRUE(Vector3::ApproxEqual(door.targetLocalRotation, {0, 65, 0}, 1e-3f));
  EXPECT_TRUE(Vector3::ApproxEqual(door.targetLocalPosition, {-0.9f, 0.5f, 1}, 1e-5f));
}

TEST_F(TuningControllerTest, RevertDropsAPreviewAndSaveKeepsIt) {
  TuningController& car = Car("coupe");
  car.Load();
  car.SetChasisColor(2);
  EXPECT_EQ(BodyColor(car), BLUE);
  // Returns to savedState, which still holds the white of the first Load because nothing was saved
  // in between.
  car.Revert();
  EXPECT_EQ(BodyColor(car), Color::White());
  EXPECT_EQ(car.currentState.ChasisColor, 0);
  car.SetChasisColor(1);
  ASSERT_TRUE(car.Save());
  EXPECT_EQ(car.savedState.ChasisColor, 1);
  // Reads the stored state by id, without going through the car.
  EXPECT_EQ(TuningController::GetTuningState("coupe").ChasisColor, 1);
}

// savedState has to match what the store holds. If it moved on after a refused write, a later
// Revert would show a choice that was never stored.
TEST_F(TuningControllerTest, ASaveTheStoreRefusesSaysSoAndKeepsTheSavedState) {
  TuningController& car = Car("coupe");
  car.Load();
  car.SetChasisColor(3);
  store->SetRefuseWrites(true);
  engine::LogCapture log;
  EXPECT_FALSE(car.Save());
  EXPECT_EQ(car.savedState.ChasisColor, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "could not store the tuning of \"coupe\""));
  // Writes are allowed again before the store is read, and it still holds colour 0 from Load.
  store->SetRefuseWrites(false);
  EXPECT_EQ(TuningController::GetTuningState("coupe").ChasisColor, 0);
}

TEST_F(TuningControllerTest, ASaveCommitsWhatIsPaidForInTheSameTransaction) {
  TuningController& car = Car("coupe");
  car.Load();
  car.SetChasisColor(3);
  engine::PrefsBatch spend;
  spend.SetInt("money", 100);
  // Save adds the tuning to the caller's batch and commits both together; the test never commits
  // the batch itself. Money and tuning therefore change as one, and a player cannot pay for a
  // choice that was not stored.
  ASSERT_TRUE(car.Save(&spend));
  EXPECT_EQ(store->GetInt("money"), 100);
  EXPECT_EQ(TuningController::GetTuningState("coupe").ChasisColor, 3);
}

TEST_F(TuningControllerTest, EmptyListsStoreZeroAndChangeNothing) {
  TuningController& car = Car("bare");
  engine::LogCapture log;
  car.Load();
  // An index inside a usual list, one above it and one below it. With no entries there is nothing
  // to clamp to, so the stored index has to be 0 in each case.
  for (int index : {0, 5, -5}) {
    car.SetChasisColor(index);
    car.SetWheel(index);
    car.SetWheelColor(index);
    car.SetEngine(index);
    car.SetSuspension(index);
    car.SetBrakes(index);
    car.SetDoors(index);
  }
  EXPECT_EQ(car.currentState, TuningState());
  // The very same material as before: no copy was made for a colour that does not exist.
  EXPECT_EQ(car.chasisRenderers[0]->Renderer()->SharedMaterial(0), paint);
  EXPECT_EQ(car.wheels[0]->OwnerTransform().Children()[0]->Owner().Name(), "Factory wheel");
  // Compared with a newly made controller, so the test holds if the kit's default torque changes.
  EXPECT_FLOAT_EQ(car.carController->engineTorque, kits::CarController().engineTorque);
  // A random choice from an empty list must come out as 0 and not draw from an empty range.
  TuningState random = car.CreateRandomState(5);
  EXPECT_EQ(random.ChasisColor, 0);
  EXPECT_EQ(random.Wheel, 0);
  EXPECT_EQ(random.EngineTear, 0);
  EXPECT_FALSE(log.Contains(engine::LogLevel::ERROR, ""));
}

TEST_F(TuningControllerTest, AModelOutsideTheCatalogueIsNeitherTunedNorStored) {
  // Capturing starts before the car is built, because the warning comes when the controller starts
  // up inside Car.
  engine::LogCapture log;
  TuningController& car = Car("prototype");
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "\"prototype\" is not in the catalogue"));
  car.Load();
  car.SetChasisColor(2);
  EXPECT_FALSE(car.Save());
  // A complete state is turned away just like a single setter, so currentState stays at its
  // defaults.
  car.ApplyState(car.CreateRandomState(1));
  EXPECT_FALSE(store->HasKey(HashedKey("prototype")));
  EXPECT_EQ(car.currentState, TuningState());
}

TEST_F(TuningControllerTest, ADisplayModelIsDressedWithoutACarController) {
  engine::SceneObject& model = Car("coupe", false).Owner();
  // Car adds a controller, so it is removed and the step lets it go; Dress then has to supply one
  // itself and take the id from the CarStateHolder.
  engine::Destroy(*model.GetComponent<TuningController>());
  world->Step();
  model.AddComponent<CarStateHolder>().state = *CarSettings::Instance()->FindCarById("coupe");
  TuningState look;
  look.ChasisColor = 2;
  look.EngineTear = 2;
  TuningController& dressed = TuningController::Dress(model, look);
  EXPECT_EQ(dressed.carId, "coupe");
  EXPECT_FALSE(dressed.carController);
  EXPECT_EQ(BodyColor(dressed), BLUE);
  // The engine tier is kept in the state although there is no car controller to apply it to.
  EXPECT_EQ(dressed.currentState.EngineTear, 2);
  EXPECT_FALSE(store->HasKey(HashedKey("coupe"))) << "dressing stores nothing";
}

TEST_F(TuningControllerTest, RandomStatesTakeTheTierAndNeverTheLastChoice) {
  TuningController& car = Car("coupe");
  // A fixed seed makes the draws repeat from run to run, and 200 of them are plenty to meet each
  // of the four possible colours.
  engine::Random::Seed(7);
  std::set<int> colours, wheelColours;
  for (int i = 0; i < 200; ++i) {
    TuningState state = car.CreateRandomState(1);
    EXPECT_EQ(state.EngineTear, 1);
    EXPECT_EQ(state.BrakesTear, 1);
    EXPECT_EQ(state.NitroTear, 0) << "no nitro tiers";
    EXPECT_EQ(state.Wheel, 0) << "of two wheels the last is never drawn";
    EXPECT_GE(state.ClirrensFront, 0.05f);
    EXPECT_LE(state.ClirrensRear, 0.5f);
    colours.insert(state.ChasisColor);
    wheelColours.insert(state.WheelColor);
  }
  // The last entry is left out of the draw: five body colours give 0 to 3, and three wheel colours
  // give 0 and 1.
  EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(wheelColours, (std::set<int>{0, 1}));
  // A tier beyond the list is clamped: three engines make 2 the highest index.
  EXPECT_EQ(car.CreateRandomState(9).EngineTear, 2);
}

TEST_F(TuningControllerTest, ThePlateShowsAShortCleanText) {
  TuningController& car = Car("coupe");
  car.Load();
  struct Case {
    std::string asked, shown;
  };
  // Control characters are dropped and long texts are cut. The umlauts take two bytes each in
  // UTF-8, so the third text keeps 12 characters in 21 bytes, and the cut must not split a letter.
  // The second text is written as two literals because C is a hex digit and would otherwise join
  // the escape before it.
  const Case cases[] = {
      {"ABC 123", "ABC 123"},
      {"A\nB\x1b"
       "C",
       "ABC"},
      {"ÄÖÜ-ÄÖÜ-ÄÖÜ-ÄÖÜ", "ÄÖÜ-ÄÖÜ-ÄÖÜ-"},
      {std::string(100000, 'Z'), std::string(TuningController::MAX_NUMBER_LENGTH, 'Z')},
  };
  for (const Case& c : cases) {
    car.SetCarNumber(c.asked);
    EXPECT_EQ(plate, c.shown);
    EXPECT_EQ(car.currentState.Number, c.shown);
  }
}

TEST_F(TuningControllerTest, AChoiceWithoutItsMaterialOrTemplateChangesNothing) {
  WriteCatalogue(R"({"cars": [{"id": "coupe", "tuning": {"chasisColor": true, "wheels": true,
    "chasisColors": [{"material": "TuningTest/Missing"}], "wheelConfigs": [{"template": ""}],
    "glassTint": true, "glassTintConfig": {"material": ""}}}]})");
  // Drops the catalogue already in memory, so that the car built next reads the one just written.
  CarSettings::Unload();
  TuningController& car = Car("coupe");
  engine::LogCapture log;
  // The defaults choose entry 0 of each list, so Load runs into the unusable entries without any
  // setter being called.
  car.Load();
  EXPECT_EQ(car.chasisRenderers[0]->Renderer()->SharedMaterial(0), paint);
  EXPECT_EQ(car.toneRenderers[0]->Renderer()->SharedMaterial(0), glass);
  EXPECT_EQ(car.wheels[0]->OwnerTransform().Children()[0]->Owner().Name(), "Factory wheel");
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "names no material \"TuningTest/Missing\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "names no template"));
}

}  // namespace
}  // namespace game
