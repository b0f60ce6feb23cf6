// The content checker's rules for tuning: every catalogue car's options are complete and name
// what exists, its stored key is its own, and every model of it carries the tuning parts and a
// controller of its own id, with kit values that the factory tuning leaves as they are.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/templates/CarModels.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/Instantiate.h"
#include "game/ownership/CarSettings.h"
#include "game/ownership/MaterialPainter.h"
#include "game/ownership/TuningController.h"
#include "game/persistence/HashedKey.h"
#include "kits/vehicle/CarController.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

using game::CarState;
using game::TuningConfig;

// Tells body paint from other materials by exact shader name. Car colours must pass it and the
// glass tint must fail it.
bool PaintShader(const std::string& shader) {
  using game::MaterialPainter;
  return shader == MaterialPainter::MASKED_SHADER || shader == MaterialPainter::CUSTOM_SHADER ||
         shader == MaterialPainter::COLOR_MASK_SHADER ||
         shader == MaterialPainter::COLOR_MASK_SPECULAR_SHADER;
}

// Every test walks the car catalogue, so adding a car there puts it under all of these rules
// without a change here.
class TuningContentTest : public ContentTest {
 protected:
  // Returns a reference, so the fallback for missing settings is a static empty list that outlives
  // the call. With an empty list the loops check nothing, which is why the key test asserts that
  // there are cars.
  static const std::vector<CarState>& Cars() {
    const game::CarSettings* settings = game::CarSettings::Instance();
    static const std::vector<CarState> none;
    return settings ? settings->cars : none;
  }
};

// The tuning key is the hash of the bare id: it must not land on any other stored key.
TEST_F(TuningContentTest, EveryCarsTuningKeyIsItsOwn) {
  // Names that are stored under their hash. The per-car names are added below, and all of them are
  // hashed together afterwards.
  std::vector<std::string> logical = {"charity_bonus", "first_launch_date", "player_money",
                                      "daily_bonus", "daily_bonus_stage"};
  for (const CarState& car : Cars()) {
    for (const char* pattern :
         {"{0}_gasoline", "{0}_passed_distance", "car_available_{0}", "car_bought_{0}",
          "{0}_engine_tear", "{0}_suspension_tear", "{0}_brakes_tear"}) {
      std::string key = pattern;
      // The 3 is the length of "{0}". For an id "abc", "{0}_engine_tear" becomes
      // "abc_engine_tear", and in "car_bought_{0}" the replacement starts at index 11. Each
      // pattern must contain the placeholder, since the result of find is used directly.
      key.replace(key.find("{0}"), 3, car.id);
      logical.push_back(key);
    }
  }
  // Maps each hash back to its readable name, so a failure can say which key was hit.
  std::map<std::string, std::string> taken;
  for (const std::string& key : logical) {
    taken[game::HashedKey(key)] = key;
  }
  // These are compared with the bare id as they stand, without hashing.
  const std::vector<std::string> plain = {"player_car", "player_nickname", "car_control_type",
                                          "application_current_language"};
  ASSERT_FALSE(Cars().empty());
  for (const CarState& car : Cars()) {
    const std::string key = game::HashedKey(car.id);
    // The lookup in the message runs only when the check fails. On a passing run it would
    // otherwise insert an empty entry for the key.
    EXPECT_FALSE(taken.contains(key)) << car.id << " shares its key with " << taken[key];
    EXPECT_EQ(std::count(logical.begin(), logical.end(), car.id), 0) << car.id;
    EXPECT_EQ(std::count(plain.begin(), plain.end(), car.id), 0) << car.id;
    // Added after the check, so a car never collides with itself but later cars are compared with
    // it. Two cars with one id fail at the second.
    taken[key] = car.id;
  }
}

// Covers the catalogue data alone: no car is instantiated, and materials and wheel templates are
// only looked up by name.
TEST_F(TuningContentTest, EverySwitchedOnOptionHasChoicesThatNameWhatExists) {
  for (const CarState& car : Cars()) {
    const TuningConfig& t = car.tuning;
    const std::string& id = car.id;
    // These four must be off for every car and the ten below on, so switching one over in the
    // catalogue means changing this test too.
    EXPECT_FALSE(t.nitro || t.spoilers || t.hoods || t.wheelCamber)
        << id << " offers an option nothing applies";
    EXPECT_TRUE(t.chasisColor && t.wheels && t.wheelColor && t.clirrens && t.glassTint &&
                t.engine && t.suspension && t.brakes && t.number && t.doors)
        << id;
    EXPECT_GE(t.chasisColors.size(), 4u) << id;
    EXPECT_LE(t.chasisColors.size(), 6u) << id;
    EXPECT_GE(t.wheelConfigs.size(), 2u) << id;
    EXPECT_FALSE(t.wheelColors.empty()) << id << " paints wheels from an empty list";
    EXPECT_EQ(t.engineConfigs.size(), 3u) << id;
    EXPECT_EQ(t.suspensionConfigs.size(), 3u) << id;
    EXPECT_EQ(t.brakesConfigs.size(), 3u) << id;
    EXPECT_FALSE(t.doorConfigs.empty()) << id;
    for (const game::ChasisColorConfig& colour : t.chasisColors) {
      std::shared_ptr<engine::Material> paint = engine::MaterialLibrary::Find(colour.material);
      // ASSERT, because the shader name is read through the pointer next. It ends the whole test,
      // so later cars are not reported in that run.
      ASSERT_TRUE(paint) << id << ": " << colour.material;
      EXPECT_TRUE(PaintShader(paint->ShaderName())) << id << ": " << colour.material;
      EXPECT_EQ(colour.iconColor, colour.color) << id << " shows another colour on its swatch";
    }
    // Entry 0 stands for the factory state in these lists, as it does for the doors at the end of
    // this test.
    EXPECT_EQ(t.chasisColors[0].price, 0) << id << ": the factory colour is free";
    std::shared_ptr<engine::Material> glass =
        engine::MaterialLibrary::Find(t.glassTintConfig.material);
    ASSERT_TRUE(glass) << id;
    EXPECT_FALSE(PaintShader(glass->ShaderName())) << id << ": the tint is the main alpha";
    for (const game::TemplateConfig& wheel : t.wheelConfigs) {
      EXPECT_TRUE(engine::TemplateLibrary::Has(wheel.template_)) << id << ": " << wheel.template_;
    }
    // Starts at 1 to compare each stage with the one before: (1, 0), then (2, 1). Equal neighbours
    // fail too, so every upgrade must be a real gain. The index also reads the suspension and
    // brake lists, which relies on all three having the length of 3 expected above.
    for (size_t i = 1; i < t.engineConfigs.size(); ++i) {
      EXPECT_GT(t.engineConfigs[i].power, t.engineConfigs[i - 1].power) << id;
      EXPECT_GT(t.engineConfigs[i].maxSpeed, t.engineConfigs[i - 1].maxSpeed) << id;
      EXPECT_GT(t.suspensionConfigs[i].spring, t.suspensionConfigs[i - 1].spring) << id;
      EXPECT_GT(t.brakesConfigs[i].power, t.brakesConfigs[i - 1].power) << id;
      EXPECT_GT(t.engineConfigs[i].price, t.engineConfigs[i - 1].price) << id;
    }
    const game::DoorsConfig& door = t.doorConfigs[0];
    // The factory door turns 65 degrees about the vertical axis and does not slide.
    EXPECT_TRUE(door.rotate && !door.move) << id << ": the first doors are the hinged ones";
    EXPECT_EQ(door.rotation, (engine::Vector3{0, 65, 0})) << id;
  }
}

// The first Load of a new car must not visibly change it: the factory tuning holds the values
// the templates were built with.
TEST_F(TuningContentTest, EveryModelCarriesItsTuningPartsAndTheFactoryTuningChangesNothing) {
  for (const CarState& car : Cars()) {
    for (const std::string& name :
         {car.gameModel, car.aiModel, car.templateName, car.garageModel}) {
      const engine::SceneObject* prototype = engine::TemplateLibrary::Get(name);
      ASSERT_TRUE(prototype) << name;
      // Works on a copy, because ApplyState writes to the components and the prototype is shared
      // by the whole program.
      engine::SceneObject& model = engine::Instantiate(*prototype);
      EXPECT_EQ(model.GetComponentsInChildren<game::CarNumber>(true).size(), 1u) << name;
      EXPECT_EQ(model.GetComponentsInChildren<game::CarWheel>(true).size(), 4u) << name;
      EXPECT_EQ(model.GetComponentsInChildren<game::CarDoorHolder>(true).size(), 4u) << name;
      EXPECT_FALSE(model.GetComponentsInChildren<game::CarChasisRenderer>(true).empty()) << name;
      EXPECT_EQ(model.GetComponentsInChildren<game::CarToneRenderer>(true).size(), 1u) << name;
      auto* tuning = model.GetComponent<game::TuningController>();
      // The garage model takes its own way out: it has no TuningController to apply, so it is
      // checked for that and destroyed here, as the continue skips the Destroy at the end of the
      // loop.
      if (name == car.garageModel) {
        EXPECT_FALSE(tuning) << name << ": a display car is dressed, never loaded";
        engine::Destroy(model);
        continue;
      }
      ASSERT_TRUE(tuning) << name;
      EXPECT_EQ(tuning->carId, car.id) << name;
      kits::CarController& kit = *model.GetComponent<kits::CarController>();
      // Everything is copied out before ApplyState. The spring is held by value as well, so the
      // later comparison is with the old numbers and not with the live wheel.
      const float torque = kit.engineTorque, top = kit.maxSpeedKmh, brake = kit.brakeTorque;
      const float travel = kit.frontLeftWheel->suspensionDistance;
      const kits::SuspensionSpring spring = kit.rearRightWheel->suspensionSpring;
      const float antiRoll = kit.antiRollFrontHorizontal;
      // A default TuningState stands for a car on which nothing was ever chosen.
      tuning->ApplyState(game::TuningState());
      EXPECT_FLOAT_EQ(kit.engineTorque, torque) << name;
      EXPECT_FLOAT_EQ(kit.maxSpeedKmh, top) << name;
      EXPECT_FLOAT_EQ(kit.brakeTorque, brake) << name;
      // A small tolerance, where the other values must match to within float rounding.
      EXPECT_NEAR(kit.frontLeftWheel->suspensionDistance, travel, 1e-5f) << name;
      // Compared with the front wheel's travel from before, so this also requires both axles to be
      // built with the same travel.
      EXPECT_NEAR(kit.rearRightWheel->suspensionDistance, travel, 1e-5f) << name;
      EXPECT_FLOAT_EQ(kit.rearRightWheel->suspensionSpring.spring, spring.spring) << name;
      EXPECT_FLOAT_EQ(kit.rearRightWheel->suspensionSpring.damper, spring.damper) << name;
      EXPECT_FLOAT_EQ(kit.antiRollFrontHorizontal, antiRoll) << name;
      engine::Destroy(model);
    }
  }
  // Runs the world once more after the last Destroy, while the fixture is still up.
  world.Step();
}

}  // namespace
}  // namespace content::testing
