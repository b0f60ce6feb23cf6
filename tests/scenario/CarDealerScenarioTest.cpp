// Buying a car played headless through player input only, in the real city: walk from the start
// across the street to the dealer's lot, step up to the pickup for sale and tap its dialog's buy
// button, see the count-down in the delivery list, let the delivery time pass on the clock, see
// the pickup arrive at its garage place, walk there, open its driver's door by its thumb, get in
// with the HUD's button and drive it off the lot with the keyboard.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "game/ownership/CarDeliveringUI.h"
#include "game/ownership/CarManager.h"
#include "game/ownership/CarManagerUI.h"
#include "game/ownership/CarStateHolder.h"
#include "game/ownership/DealerCarDialogUI.h"
#include "game/ownership/GarageSpawnPlace.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;
using scenario::Flat;

constexpr int64_t START = 638'000'000'000'000'000;
constexpr int32_t SAVINGS = 20000;

class CarDealerScenarioTest : public scenario::CityScenario {
 protected:
  void PrepareStore() override {
    engine::Clock::SetNow(START);
    store->SetString(game::PlayerMoney::PrefsTag(), game::PlayerMoney::Encode(SAVINGS));
  }
  void TearDown() override {
    engine::Clock::UseSystem();
    CityScenario::TearDown();
  }
  static engine::SceneObject* ModelOf(std::string_view id) {
    for (game::CarStateHolder* holder : engine::FindComponents<game::CarStateHolder>()) {
      if (holder->state && holder->state->id == id &&
          holder->Owner().GetComponent<kits::CarController>()) {
        return &holder->Owner();
      }
    }
    return nullptr;
  }
};

TEST_F(CarDealerScenarioTest, BuyAPickupWaitForItsDeliveryGetInAndDriveIt) {
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(wallet->Money(), SAVINGS);
  const game::CarSettings& catalogue = *game::CarSettings::Instance();
  const game::CarState& pickup = *catalogue.FindCarById("pickup");
  ASSERT_EQ(pickup.lockType, game::LockType::MONEY);
  ASSERT_LE(pickup.cost, SAVINGS);
  ASSERT_EQ(ModelOf("pickup"), nullptr) << "not owned yet";
  auto* ui = engine::FindComponent<game::CarManagerUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->dialog);
  Seconds(1);

  // Across the street to the lot, and up to the pickup's nose.
  engine::SceneObject* forSale = engine::Engine::Current().FindObject("DealerPlace_2");
  ASSERT_NE(forSale, nullptr);
  const Vector3 car = forSale->transform.Position();
  for (Vector3 step : {Vector3{-20, 0, 65}, Vector3{20, 0, 65}, car + Vector3{0, 0, -6}}) {
    WalkTo(step, 1.0f);
  }
  WalkTo(car + Vector3{0, 0, -4}, 0.4f);
  Seconds(0.5f);
  game::DealerCarDialogUI& dialog = *ui->dialog;
  ASSERT_TRUE(dialog.IsShown()) << "the dialog opens on the place";
  ASSERT_TRUE(dialog.lastCar && dialog.lastCar->id == "pickup");
  TapButton(dialog.buyButton->Owner(), "buy");
  Seconds(0.5f);
  EXPECT_EQ(wallet->Money(), SAVINGS - pickup.cost);
  EXPECT_TRUE(pickup.Available());
  EXPECT_FALSE(dialog.buyButton->Owner().ActiveInHierarchy()) << "paid once";
  ASSERT_TRUE(dialog.deliveringUI->ActiveInHierarchy());
  ASSERT_FALSE(ui->deliveringUIs.empty());
  game::CarDeliveringUI& row = *ui->deliveringUIs.front();
  EXPECT_TRUE(row.Owner().ActiveInHierarchy()) << "the delivery list shows it";
  EXPECT_EQ(row.timeText->text,
            game::CarManager::RemainingTimeText(pickup, game::CarManager::GetBoughtDate(pickup)));

  // The delivery time passes; the pickup stands at its garage place at the next refresh.
  engine::Clock::Advance(game::CarManager::DeliveryTicks(pickup) +
                         game::CarManager::TICKS_PER_SECOND);
  Seconds(1);
  engine::SceneObject* delivered = ModelOf("pickup");
  ASSERT_NE(delivered, nullptr) << "delivered";
  EXPECT_FALSE(row.Owner().ActiveInHierarchy());
  const int index = catalogue.IndexOf(pickup);
  auto places = engine::FindComponent<game::CarManager>()->garagePlaces;
  ASSERT_LT(index, static_cast<int>(places.size()));
  const Vector3 garage = places[index]->OwnerTransform().Position();
  EXPECT_LT(Flat(delivered->transform.Position(), garage), 0.5f);

  // Back across the street to the garage, in front of the pickup, and in.
  StepBack(car, 8);
  for (Vector3 step : {Vector3{20, 0, 65}, Vector3{-20, 0, 65}, garage + Vector3{0, 0, -7}}) {
    WalkTo(step, 1.0f);
  }
  auto* seat = delivered->GetComponentInChildren<game::EnterExitCar>(true);
  ASSERT_NE(seat, nullptr) << "the delivered car has its seat";
  WalkTo(seat->getOutPosition->transform.Position(), 0.8f);
  OpenDoorAndGetIn(*delivered);
  ASSERT_EQ(&controller->CurrentCar()->controller->Owner(), delivered) << "seated in the pickup";

  // Off the lot with the keyboard.
  kits::CarController& drive = *controller->CurrentCar()->controller;
  DriveThrough(drive, {garage + Vector3{0, 0, -14}, garage + Vector3{0, 0, -30}});
  EXPECT_GT(Flat(delivered->transform.Position(), garage), 25);
}

}  // namespace
