/*
 * Checks how CarManager turns ownership data into a scene: which cars stand in the garage, which
 * one lands in the player's seat, which are still being delivered and what the dealer places show.
 * The fixture freezes the clock and writes a three-car catalogue, so results follow from indices
 * and stored purchase dates. Purchases and the default car must be stored before City() runs,
 * because activating the manager there reads them and spawns at once. Results come back through
 * the spawn event, the seat, the dealer UI and the manager's lists.
 */
#include "game/ownership/CarManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/GameState.h"
#include "game/core/PlayerSeat.h"
#include "game/core/ProcessState.h"
#include "game/ownership/CarStateHolder.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/HashedKey.h"
#include "kits/vehicle/CarBuilder.h"
#include "tests/game/ownership/CatalogueFixture.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

constexpr int64_t NOW = 638'000'000'000'000'000;
constexpr int64_t MINUTE = CarManager::TICKS_PER_MINUTE;

// Three cars: a free one, and two bought for money with a 30-minute delivery.
constexpr std::string_view CATALOGUE = R"({"cars": [
  {"id": "free", "lockType": 0, "gameModel": "CarManagerTest/Car", "garageModel": "CarManagerTest/Display"},
  {"id": "coupe", "lockType": 1, "cost": 500, "deliverMinutes": 30,
   "gameModel": "CarManagerTest/Car", "garageModel": "CarManagerTest/Display"},
  {"id": "van", "lockType": 1, "cost": 900, "deliverMinutes": 30,
   "gameModel": "CarManagerTest/Car", "garageModel": "CarManagerTest/Display"}
]})";

class CarManagerTest : public testing::CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    engine::Clock::SetNow(NOW);
    engine::TemplateLibrary::Register("CarManagerTest/Car", [](engine::SceneObject& root) {
      kits::BuildCar(root);
      root.AddComponent<CarBehaviour>();
      // The seat component sits on a child, so finding it takes a search through the model's
      // children rather than its root alone.
      engine::SceneObject& seat = root.GetScene().CreateObject("Seat", &root.transform);
      seat.AddComponent<EnterExitCar>();
    });
    engine::TemplateLibrary::Register("CarManagerTest/Display", [](engine::SceneObject&) {});
    WriteCatalogue(CATALOGUE);
    world = std::make_unique<engine::testing::HeadlessWorld>();
    spawned.clear();
    CarManager::onCarSpawnedInGarage.Add(
        [this](kits::CarController* car) { spawned.push_back(car); });
  }
  // The world goes before the base class unloads the catalogue, so no scene object outlives the
  // entries it was spawned from.
  void TearDown() override {
    ProcessState::Reset();
    world.reset();
    engine::Clock::UseSystem();
    CatalogueFixture::TearDown();
  }

  // Stores both halves of a purchase, the availability flag and the date in ticks: Buy("coupe",
  // 29) writes NOW - 29 * MINUTE. The id must be in the loaded catalogue, because the lookup
  // result is dereferenced unchecked.
  void Buy(const std::string& id, int64_t minutesAgo) {
    const CarState& car = *CarSettings::Instance()->FindCarById(id);
    car.SetAvailable(true);
    ExtendedPrefs::SetLong(HashedKey("car_bought_" + id), NOW - minutesAgo * MINUTE);
  }
  // The city's player seat, and a manager with `garage` garage places and `dealers` dealer places.
  CarManager& City(int garage, int dealers = 0) {
    seat = &world->Create("Game").AddComponent<PlayerSeat>();
    ui = &world->Create("Dealer UI").AddComponent<CarManagerUI>();
    engine::SceneObject& root = world->Create("CarManager");
    // The root stays inactive while places and manager are attached, so the manager starts at
    // SetActive(true) with its places already beneath it.
    root.SetActive(false);
    for (int i = 0; i < garage; ++i) {
      engine::SceneObject& place = world->Create("Garage " + std::to_string(i), &root.transform);
      // Place i stands at x = 10 * i, so a car's x tells its place: 20 means the third. Dealer
      // places use the same x but z = 50.
      place.transform.SetPosition({10.0f * static_cast<float>(i), 0.5f, 0});
      place.AddComponent<GarageSpawnPlace>();
    }
    for (int i = 0; i < dealers; ++i) {
      engine::SceneObject& place = world->Create("Dealer " + std::to_string(i), &root.transform);
      place.transform.SetPosition({10.0f * static_cast<float>(i), 0.5f, 50});
      place.AddComponent<DealerSpawnPlace>();
    }
    CarManager& manager = root.AddComponent<CarManager>();
    root.SetActive(true);
    return manager;
  }
  std::string CurrentId() const {
    const auto* car = seat->CarComponent<kits::CarController>();
    if (car == nullptr) {
      return "<none>";
    }
    return car->Owner().GetComponent<CarStateHolder>()->state->id;
  }
  float SpawnX(size_t i) const { return spawned.at(i)->Owner().transform.Position().x; }

  std::unique_ptr<engine::testing::HeadlessWorld> world;
  PlayerSeat* seat = nullptr;
  CarManagerUI* ui = nullptr;
  // Cars in the order the event reported them. The pointers refer into the world, so the list must
  // be cleared whenever the world is replaced.
  std::vector<kits::CarController*> spawned;
};

TEST_F(CarManagerTest, AFreshPlayerGetsTheFreeCarOnlyAndItBecomesCurrent) {
  CarManager& manager = City(3);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_FLOAT_EQ(SpawnX(0), 0);
  EXPECT_EQ(manager.playerCars.size(), 1u);
  EXPECT_EQ(CurrentId(), "free");
  const CarManager::Car current(*seat->car);
  EXPECT_TRUE(current.enterExit) << "the seat is found among the model's children";
  EXPECT_TRUE(current.behaviour);
  EXPECT_FALSE(current.aiController);
  EXPECT_TRUE(ui->deliveringCars.empty());
}

// With a 30-minute delivery, 29 minutes leave the coupe on its way and 31 put the van in the
// garage. The free car is reported first, which makes the van spawned[1].
TEST_F(CarManagerTest, DeliveryTimeDecidesBetweenGarageAndDeliveryList) {
  Buy("coupe", 29);
  Buy("van", 31);
  City(3);
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_FLOAT_EQ(SpawnX(1), 20) << "the van stands at its own place, the third";
  ASSERT_EQ(ui->deliveringCars.size(), 1u);
  EXPECT_EQ(ui->deliveringCars[0].first.id, "coupe");
  EXPECT_EQ(ui->deliveringCars[0].second, NOW - 29 * MINUTE);
}

TEST_F(CarManagerTest, DeliveredExactlyAtTheDeadlineIsStillOnItsWay) {
  const CarState& coupe = CarSettings::Instance()->cars[1];
  EXPECT_TRUE(CarManager::IsCarDelivered(CarSettings::Instance()->cars[0]));
  EXPECT_FALSE(CarManager::IsCarDelivered(coupe)) << "never bought";
  Buy("coupe", 0);
  // The delivery time is formed in 32-bit floating point: 30 minutes are 1024 ticks short.
  const auto delivery = static_cast<int64_t>(30.0f * static_cast<float>(MINUTE));
  EXPECT_EQ(delivery, 30 * MINUTE - 1024);
  // With an exact 30 * MINUTE as the deadline the last step would fail: at NOW + delivery + 1 just
  // 30 * MINUTE - 1023 ticks have passed.
  engine::Clock::SetNow(NOW + delivery);
  EXPECT_FALSE(CarManager::IsCarDelivered(coupe)) << "the comparison is strict";
  engine::Clock::SetNow(NOW + delivery + 1);
  EXPECT_TRUE(CarManager::IsCarDelivered(coupe));
  EXPECT_EQ(CarManager::GetBoughtDate(CarSettings::Instance()->cars[2]), -1);
}

TEST_F(CarManagerTest, TheStoredDefaultCarBecomesCurrentWhateverItsIndex) {
  Buy("van", 60);
  GameState::SetDefaultCar("van");
  City(3);
  EXPECT_EQ(CurrentId(), "van");
  GameState::SetDefaultCar("gone");
  // These pointers die with the old world; City() below renews the seat and UI pointers in the
  // same way.
  spawned.clear();
  world.reset();
  world = std::make_unique<engine::testing::HeadlessWorld>();
  City(3);
  EXPECT_EQ(CurrentId(), "free") << "an unknown default: the lowest index";
}

TEST_F(CarManagerTest, NoDeliveredCarLeavesNoCurrentCar) {
  store->SetInt(CarSettings::Instance()->cars[0].UniquePrefsTag(), -1);  // ignored for free cars
  WriteCatalogue(
      R"({"cars": [{"id": "coupe", "lockType": 1, "gameModel": "CarManagerTest/Car"}]})");
  // The tag lookup above already loaded the first catalogue, and Instance() keeps what it loaded,
  // so the new file is read only after an unload.
  CarSettings::Unload();
  City(2);
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(seat->car);
}

TEST_F(CarManagerTest, PlacesAndEntriesPairUpByIndexOnly) {
  Buy("coupe", 60);
  Buy("van", 60);
  CarManager& manager = City(2);
  EXPECT_EQ(spawned.size(), 2u) << "the van has no place";
  // The van has index 2 and the places end at index 1; a car outside the catalogue has no index at
  // all. Both give null.
  EXPECT_EQ(manager.SpawnCar(CarSettings::Instance()->cars[2]), nullptr);
  CarState stranger;
  stranger.id = "stranger";
  EXPECT_EQ(manager.SpawnCar(stranger), nullptr);

  // A car delivered later stands at its place but is neither listed nor current.
  engine::SceneObject* later = manager.SpawnCar(CarSettings::Instance()->cars[1]);
  ASSERT_NE(later, nullptr);
  EXPECT_FLOAT_EQ(later->transform.Position().x, 10);
  EXPECT_EQ(manager.playerCars.size(), 2u);
  // Still two, so a direct SpawnCar() call does not raise the garage event.
  EXPECT_EQ(spawned.size(), 2u);
  EXPECT_EQ(CurrentId(), "free");
}

TEST_F(CarManagerTest, DealerPlacesOfferTheirCarAndFreeOnesAreSwitchedOff) {
  CarManager& manager = City(0, 3);
  ASSERT_EQ(manager.dealerPlaces.size(), 3u);
  EXPECT_FALSE(manager.dealerPlaces[0]->Owner().ActiveSelf());
  EXPECT_TRUE(manager.dealerPlaces[1]->Owner().ActiveSelf());
  ASSERT_TRUE(manager.dealerPlaces[2]->state);
  EXPECT_EQ(manager.dealerPlaces[2]->state->id, "van");
  int displays = 0;
  // Places and display models are siblings under the manager. The display template is empty, so a
  // holder on a child without a DealerSpawnPlace marks a spawned display.
  for (engine::Transform* child : manager.OwnerTransform().Children()) {
    auto* holder = child->Owner().GetComponent<CarStateHolder>();
    displays += holder != nullptr && !child->Owner().GetComponent<DealerSpawnPlace>() ? 1 : 0;
  }
  EXPECT_EQ(displays, 2) << "display models for the two cars for sale, beside their places";
}

TEST_F(CarManagerTest, AMissingCatalogueSpawnsNothingAndSaysSo) {
  std::filesystem::remove(root / "Cars.json");
  CarSettings::Unload();
  engine::LogCapture log;
  City(3);
  EXPECT_TRUE(spawned.empty());
  EXPECT_FALSE(seat->car);
  EXPECT_TRUE(log.Contains("Cars"));
}

}  // namespace
}  // namespace game
