/*
 * Checks how CarSettings reads Cars.json and what its entries then do. Loading fills in defaults,
 * replaces values out of range and logs them; lookups work by id or index; availability goes
 * through the preference store; models are built from registered templates. Instance() loads on
 * first use and keeps a good result until Unload(), so a test writes its catalogue before the
 * first Instance() call, and a log capture has to exist before that call to see the load's
 * warnings.
 */
#include "game/ownership/CarSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/ownership/CarStateHolder.h"
#include "game/persistence/HashedKey.h"
#include "tests/game/ownership/CatalogueFixture.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class CarSettingsTest : public testing::CatalogueFixture {};

// The entries are chosen for their edge cases: "hatch" leaves out deliverMinutes and names an
// unregistered AI model, the id "coupe" occurs twice, and "promo" has a lock type outside the
// known ones.
constexpr std::string_view CATALOGUE = R"({"cars": [
  {"name": "Hatch", "id": "hatch", "lockType": 0, "gameModel": "CarSettingsTest/Model",
   "garageModel": "CarSettingsTest/Model", "aiModel": "CarSettingsTest/Missing",
   "tuning": {"colors": [1, 2]}},
  {"name": "Coupe", "id": "coupe", "lockType": 1, "cost": 5000, "deliverMinutes": 2.5},
  {"name": "Second coupe", "id": "coupe", "lockType": 1},
  {"name": "Promo", "id": "promo", "lockType": 7}
]})";

TEST_F(CarSettingsTest, LoadsTheCatalogueByNameWithItsDefaults) {
  WriteCatalogue(CATALOGUE);
  const CarSettings* settings = CarSettings::Instance();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->cars.size(), 4u);
  EXPECT_EQ(CarSettings::Instance(), settings);  // kept, not reloaded
  const CarState& hatch = settings->cars[0];
  // The entry has no deliverMinutes, so this is the default; the coupe's 2.5 below shows that
  // fractions survive.
  EXPECT_EQ(hatch.deliverMinutes, 30);
  EXPECT_EQ(hatch.gameModel, "CarSettingsTest/Model");
  EXPECT_FALSE(hatch.localized);
  EXPECT_EQ(settings->cars[1].deliverMinutes, 2.5f);
  EXPECT_EQ(settings->cars[1].cost, 5000);
}

TEST_F(CarSettingsTest, FindsTheFirstEntryOfAnIdAndNothingForEmptyOrUnknownIds) {
  WriteCatalogue(CATALOGUE);
  const CarSettings& settings = *CarSettings::Instance();
  ASSERT_NE(settings.FindCarById("coupe"), nullptr);
  EXPECT_EQ(settings.FindCarById("coupe")->name, "Coupe");
  EXPECT_EQ(settings.FindCarById(""), nullptr);
  EXPECT_EQ(settings.FindCarById("Coupe"), nullptr);  // ordinal comparison
  EXPECT_EQ(settings.FindCarById("van"), nullptr);
  EXPECT_EQ(settings.IndexOf(settings.cars[1]), 1);
}

TEST_F(CarSettingsTest, AnUnknownLockTypeIsLoggedAndStaysLocked) {
  WriteCatalogue(CATALOGUE);
  engine::LogCapture log;
  const CarState& promo = CarSettings::Instance()->cars[3];
  EXPECT_EQ(promo.lockType, LockType::AD);
  EXPECT_FALSE(promo.Available());
  EXPECT_TRUE(log.Contains("promo"));
}

// A delivery time that never comes (or overflows the ticks) reads as the default; a negative
// price, which would pay the buyer, leaves the car locked.
TEST_F(CarSettingsTest, NumbersOutOfRangeAreLoggedAndReadSafely) {
  WriteCatalogue(R"({"cars": [
    {"id": "late", "lockType": 1, "cost": 10, "deliverMinutes": -5},
    {"id": "never", "lockType": 1, "cost": 10, "deliverMinutes": 1e12},
    {"id": "gift", "lockType": 1, "cost": -100, "deliverMinutes": 3}
  ]})");
  engine::LogCapture log;
  const CarSettings& settings = *CarSettings::Instance();
  EXPECT_EQ(settings.cars[0].deliverMinutes, CarState::DEFAULT_DELIVER_MINUTES);
  EXPECT_EQ(settings.cars[1].deliverMinutes, CarState::DEFAULT_DELIVER_MINUTES);
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "cars[0] (\"late\") has deliverMinutes -5"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "cars[1] (\"never\") has deliverMinutes"));
  EXPECT_EQ(settings.cars[2].lockType, LockType::AD);
  EXPECT_EQ(settings.cars[2].cost, 0);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::WARNING, "cars[2] (\"gift\") has the negative cost -100"));
}

TEST_F(CarSettingsTest, AMissingOrMalformedCatalogueGivesNoneAndIsTriedAgain) {
  // The default-constructed view stands for no file at all; the others are a wrong value type and
  // JSON cut off in the middle.
  for (std::string_view bad : {std::string_view(), std::string_view(R"({"cars": [{"cost": "a"}]})"),
                               std::string_view("{\"cars\": [")}) {
    // The previous round ended with a good catalogue loaded, which Instance() would otherwise keep
    // returning.
    CarSettings::Unload();
    std::filesystem::remove(root / "Cars.json");
    if (!bad.empty()) {
      WriteCatalogue(bad);
    }
    engine::LogCapture log;
    EXPECT_EQ(CarSettings::Instance(), nullptr) << bad;
    EXPECT_FALSE(log.Lines().empty());
    // There is no Unload() before the next call: a failed load is not remembered, so the repaired
    // file is picked up by itself.
    WriteCatalogue(CATALOGUE);
    EXPECT_NE(CarSettings::Instance(), nullptr);
  }
}

TEST_F(CarSettingsTest, AvailabilityIsStoredUnderTheHashedKey) {
  WriteCatalogue(CATALOGUE);
  const CarSettings& settings = *CarSettings::Instance();
  const CarState& hatch = settings.cars[0];
  const CarState& coupe = settings.cars[1];
  EXPECT_EQ(coupe.UniquePrefsTag(), HashedKey("car_available_coupe"));
  EXPECT_TRUE(hatch.Available());
  EXPECT_FALSE(coupe.Available());
  EXPECT_TRUE(coupe.SetAvailable(true));
  // The store holds 1 for available and -1 for locked, so locking writes a value rather than
  // removing the key.
  EXPECT_EQ(store->GetInt(coupe.UniquePrefsTag()), 1);
  EXPECT_TRUE(coupe.Available());
  EXPECT_TRUE(coupe.SetAvailable(false));
  EXPECT_EQ(store->GetInt(coupe.UniquePrefsTag()), -1);
  EXPECT_FALSE(coupe.Available());
  // A free car ignores what is stored.
  store->SetInt(hatch.UniquePrefsTag(), -1);
  EXPECT_TRUE(hatch.Available());
}

TEST_F(CarSettingsTest, ModelsCarryTheirEntryAndKeepTheirWorldPoseUnderAParent) {
  // The template brings its own CarStateHolder, so the count of one below shows that the entry
  // goes into the existing holder instead of a second one. Its NetworkIdentity must end up
  // disabled on the garage model.
  engine::TemplateLibrary::Register("CarSettingsTest/Model", [](engine::SceneObject& root) {
    root.AddComponent<engine::NetworkIdentity>();
    root.AddComponent<CarStateHolder>();
  });
  WriteCatalogue(CATALOGUE);
  engine::testing::HeadlessWorld world;
  const CarState& hatch = CarSettings::Instance()->cars[0];
  auto& parent = world.Create("Garage");
  parent.transform.SetPosition({10, 0, 0});
  const engine::Quaternion turn = engine::Quaternion::Euler(0, 90, 0);
  engine::SceneObject* model = hatch.InstantiateGarageModel({1, 2, 3}, turn, &parent.transform);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform.Parent(), &parent.transform);
  // The pose is given in world space: under a parent at (10, 0, 0) the local position becomes (-9,
  // 2, 3). Taken as local it would end at (11, 2, 3).
  EXPECT_NEAR(engine::Vector3::Distance(model->transform.Position(), {1, 2, 3}), 0, 1e-5f);
  EXPECT_FALSE(model->GetComponent<engine::NetworkIdentity>()->Enabled());
  ASSERT_EQ(model->GetComponents<CarStateHolder>().size(), 1u);
  ASSERT_TRUE(model->GetComponent<CarStateHolder>()->state);
  EXPECT_EQ(model->GetComponent<CarStateHolder>()->state->id, "hatch");

  engine::LogCapture log;
  // An unregistered template gives null and a log entry naming it, so callers have to check the
  // result.
  EXPECT_EQ(hatch.InstantiateAIModel({}, {}, nullptr), nullptr);
  EXPECT_TRUE(log.Contains("CarSettingsTest/Missing"));
}

}  // namespace
}  // namespace game
