// A tuning stored earlier shows on the player's car in the real city: paint, wheels, ride
// height, glass and plate, and the car still drives. A stored tuning that cannot be read shows
// the factory look and stays stored as it was.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/ownership/TuningController.h"
#include "game/persistence/HashedKey.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::KeyCode;

// Both numbers index the car's TuningConfig lists, chasisColors and wheelConfigs, so each list
// needs at least three entries.
constexpr int COLOUR = 2;
constexpr int WHEEL = 2;

class TuningScenarioTest : public scenario::CityScenario {
 protected:
  // The text is kept in `stored` as well as written, so a test can later compare the store with
  // exactly what went in. It goes under the hashed id of the first car in CarSettings.
  void PrepareStore() override {
    const game::CarState& car = game::CarSettings::Instance()->cars[0];
    stored = StoredText();
    store->SetString(game::HashedKey(car.id), stored);
  }
  // Virtual so that a derived fixture can store another text under the same key. The clearance and
  // tint values of 1 stand for the top of their ranges: the test expects the `max` of
  // clirrensConfig and glassTintConfig.
  virtual std::string StoredText() const {
    game::TuningState state;
    state.ChasisColor = COLOUR;
    state.Wheel = WHEEL;
    state.ClirrensFront = 1;
    state.ClirrensRear = 1;
    state.GlassTint = 1;
    state.Number = "CD 2027";
    return state.Serialize();
  }
  // Needs a non-null `controller`, which the tests assert first. The pointer comes out null when
  // the player has no current car, the car has no controller or its object carries no
  // TuningController.
  game::TuningController& PlayersTuning() const {
    std::optional<game::CarManager::Car> car = controller->CurrentCar();
    auto* tuning = car && car->controller
                       ? car->controller->Owner().GetComponent<game::TuningController>()
                       : nullptr;
    EXPECT_NE(tuning, nullptr);
    return *tuning;
  }
  // Front plate first, then rear. A plate that is not found gives "(none)", so the comparison
  // fails with a readable text.
  static std::vector<std::string> PlateTexts(const engine::SceneObject& car) {
    std::vector<std::string> texts;
    for (const char* name : {"NumberPlateFront Text/Number", "NumberPlateRear Text/Number"}) {
      const engine::Transform* plate = car.transform.Find(name);
      texts.push_back(plate ? plate->Owner().GetComponent<engine::Text>()->text : "(none)");
    }
    return texts;
  }

  std::string stored;
};

TEST_F(TuningScenarioTest, TheStoredTuningShowsOnThePlayersCarWhichStillDrives) {
  ASSERT_NE(controller, nullptr);
  game::TuningController& tuning = PlayersTuning();
  // Ties the car under test to the key PrepareStore wrote; with another car the checks below would
  // say nothing about the stored tuning.
  ASSERT_EQ(tuning.carId, game::CarSettings::Instance()->cars[0].id);
  const game::TuningConfig& options = *tuning.Config();
  EXPECT_EQ(tuning.currentState.ChasisColor, COLOUR);
  for (const auto& body : tuning.chasisRenderers) {
    EXPECT_EQ(body->Renderer()->SharedMaterial(body->materialIndex)->GetColor("_MaskColor"),
              options.chasisColors[COLOUR].color)
        << body->Owner().Name();
  }
  // Exactly one child means the tuned wheel took the place of the earlier one instead of being
  // added beside it.
  for (const auto& mount : tuning.wheels) {
    EXPECT_EQ(mount->OwnerTransform().Children().size(), 1u);
    EXPECT_FLOAT_EQ(mount->OwnerTransform().Children()[0]->LocalScale().x,
                    options.wheelConfigs[WHEEL].scale);
  }
  kits::CarController& car = *tuning.carController;
  EXPECT_FLOAT_EQ(car.frontLeftWheel->suspensionDistance, options.clirrensConfig.max);
  EXPECT_FLOAT_EQ(tuning.toneRenderers[0]->Renderer()->SharedMaterial(0)->MainColor().a,
                  options.glassTintConfig.max);
  EXPECT_EQ(PlateTexts(car.Owner()), (std::vector<std::string>{"CD 2027", "CD 2027"}));
  // Loading and applying a tuning must leave the stored text unchanged.
  EXPECT_EQ(store->GetString(game::HashedKey(tuning.carId)), stored);

  // In with the enter-exit key beside the car, and off with the throttle.
  engine::InputSystem& input = engine::InputSystem::Current();
  // Down for one frame and up for the next makes a single tap.
  input.InjectKey(KeyCode::G, true);
  Frames(1);
  input.InjectKey(KeyCode::G, false);
  Frames(1);
  ASSERT_TRUE(controller->IsPlayerInCar());
  Seconds(1.5f);
  // Read after the wait, so movement before the throttle does not count towards the distance.
  const engine::Vector3 start = car.Owner().transform.Position();
  input.InjectKey(KeyCode::W, true);
  Seconds(3);
  input.InjectKey(KeyCode::W, false);
  EXPECT_GT(scenario::Flat(car.Owner().transform.Position(), start), 3.0f);
}

class UnreadableTuningScenarioTest : public TuningScenarioTest {
 protected:
  // Well-formed JSON, but 1e30 is far beyond any int. The plate text beside it is readable, yet
  // the test expects "PLAYER" on the plates: one bad value discards the whole tuning.
  std::string StoredText() const override { return R"({"ChasisColor":1e30,"Number":"X"})"; }
};

TEST_F(UnreadableTuningScenarioTest, TheFactoryLookShowsAndTheStoredTextStays) {
  ASSERT_NE(controller, nullptr);
  game::TuningController& tuning = PlayersTuning();
  EXPECT_EQ(tuning.currentState, game::TuningState());
  EXPECT_EQ(PlateTexts(tuning.Owner()), (std::vector<std::string>{"PLAYER", "PLAYER"}));
  EXPECT_EQ(store->GetString(game::HashedKey(tuning.carId)), stored);
}

}  // namespace
