// The first vertical slice played headless through player input only, in the real city: walk to
// the car, open its driver's door by the door's thumb, get in with the HUD's button, drive to the
// gas station with the keyboard, open the fuel lid by its thumb from the seat, get out, carry the
// pump's pistol to the tank, walk to the counter and pay, check the fuel and the money, walk
// back, hang the pistol up, get in and drive off.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/MemoryAnalytics.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/FPSCanvas.h"
#include "game/interaction/Gasoline.h"
#include "game/ownership/GasStation.h"
#include "game/ownership/GasStationPaymentDialog.h"
#include "game/persistence/HashedKey.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;
using scenario::Flat;
using scenario::FRAME;

constexpr float ARRIVAL_LEVEL = 0.25f;

class GasStationScenarioTest : public scenario::CityScenario {
 protected:
  void PrepareStore() override {
    const game::CarSettings* catalogue = game::CarSettings::Instance();
    // The first free car arrives with a quarter tank.
    store->SetFloat(game::HashedKey(catalogue->cars[0].id + "_gasoline"), ARRIVAL_LEVEL);
  }
  game::GasStation* StationInPlace() const {
    for (game::GasStation* s : engine::FindComponents<game::GasStation>()) {
      if (s->CarInPlace) {
        return s;
      }
    }
    return nullptr;
  }
};

TEST_F(GasStationScenarioTest, WalkDriveRefuelPayAndDriveOff) {
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(wallet, nullptr);
  ASSERT_TRUE(controller->CurrentCar() && controller->CurrentCar()->enterExit);
  game::EnterExitCar& seat = *controller->CurrentCar()->enterExit;
  kits::CarController& car = *controller->CurrentCar()->controller;
  engine::SceneObject& body = car.Owner();
  auto* tank = body.GetComponent<game::Gasoline>();
  ASSERT_NE(tank, nullptr);
  const int32_t balance = wallet->Money();
  ASSERT_GE(balance, 1000) << "a first balance pays a full tank";

  // On foot: the driver's door by its thumb, then the HUD's enter button.
  Seconds(1);
  OpenDoorAndGetIn();
  auto* walkingHud = engine::FindComponent<game::FPSCanvas>(true);

  // To the first pump: out of the garage lot, across the crossing, along the station's lot.
  const Vector3 start = body.transform.Position();
  // The lot is entered from the south, so the car stands nose north with its filler (right rear)
  // toward the pump and its driver's door away from it.
  DriveThrough(car, {start + Vector3{0, 0, -16},
                     {-60, 0, 40},
                     {-14, 0, 12},
                     {12, 0, -12},
                     {28, 0, -68},
                     {42.6f, 0, -60},
                     {42.6f, 0, -46.3f}});
  game::GasStation* station = StationInPlace();
  ASSERT_NE(station, nullptr) << "parked on a car place";
  // The quarter tank, less what the drive burnt.
  const int32_t cost = station->RefuelCost;
  EXPECT_NEAR(cost, 750, 10);

  // From the seat: the fuel lid by its thumb.
  auto* lidThumb =
      body.transform.Find("FuelLid/FuelLidThumb")->Owner().GetComponent<game::ButtonThumb>();
  ASSERT_NE(lidThumb, nullptr);
  Seconds(0.5f);
  TapThumb(*lidThumb, "fuel lid");
  Seconds(1);
  ASSERT_TRUE(controller->CurrentCar()->behaviour->IsCarPartOpened(game::CarPartType::GAS_TANK));

  // Out, and the pistol to the tank.
  auto* carHud = engine::FindComponent<game::CarCanvas>();
  ASSERT_TRUE(carHud->carExitButton->Owner().ActiveInHierarchy());
  Tap(ScreenOf(carHud->carExitButton->Owner()));
  ASSERT_FALSE(seat.isPlayerIn);
  ASSERT_TRUE(station->CarInPlace) << "after getting out";
  // Points around the parked car, in its own frame: right, forward.
  const engine::Transform& parkedPose = body.transform;
  const Vector3 centre = parkedPose.Position();
  const Vector3 right = parkedPose.Right();
  const Vector3 forward = parkedPose.Forward();
  auto around = [&](float x, float z) { return centre + right * x + forward * z; };
  for (Vector3 step : {around(-2, 3.4f), around(1.6f, 3.4f)}) {
    WalkTo(step, 0.5f);
  }
  Face(station->pistol->transform.Position());
  TapThumb(*station->pistolThumb, "pump pistol");
  Seconds(1);
  ASSERT_TRUE(station->PistolInCar);

  // Round the car's nose and along its left to the counter, and pay.
  for (Vector3 step : {around(-2, 3.4f), around(-2, -4)}) {
    WalkTo(step, 0.5f);
  }
  WalkTo(station->paymentPlaceCollider->Owner().transform.Position(), 0.6f);
  Seconds(0.5f);
  ASSERT_TRUE(station->paymentDialog->IsVisible())
      << "car in place " << station->CarInPlace << ", pistol in car " << station->PistolInCar;
  engine::Transform* pay = station->paymentDialog->Owner().transform.Find("Pay");
  ASSERT_NE(pay, nullptr);
  Tap(ScreenOf(pay->Owner()));
  EXPECT_TRUE(station->PaymentDone);
  EXPECT_EQ(wallet->Money(), balance - cost);
  EXPECT_GE(tank->gasoline, 1.0f) << "the tank is full (the level over 1 comes back to 1)";
  if (auto analytics =
          std::dynamic_pointer_cast<engine::MemoryAnalytics>(engine::Analytics::Current())) {
    auto events = analytics->Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) {
      return e.name == "refuel_gas_station";
    })) << "the paid refuel reaches the analytics";
  }

  // Back behind the car to the filler, the pistol back on the pump, and off.
  for (Vector3 step : {around(-2, -4), around(1.5f, -3.6f)}) {
    WalkTo(step, 0.5f);
  }
  Face(station->pistol->transform.Position());
  TapThumb(*station->pistolThumb, "pistol in the tank");
  Seconds(1);
  EXPECT_FALSE(station->PistolInCar);
  WalkTo(around(-2, -4), 0.5f);
  WalkTo(seat.getOutPosition->transform.Position(), 0.6f);
  Seconds(0.5f);
  ASSERT_TRUE(walkingHud->carEnterButton->Owner().ActiveInHierarchy());
  Tap(ScreenOf(walkingHud->carEnterButton->Owner()));
  ASSERT_TRUE(seat.isPlayerIn);
  Seconds(1.5f);
  const Vector3 parked = body.transform.Position();
  input.InjectKey(KeyCode::W, true);
  Seconds(3);
  input.InjectKey(KeyCode::W, false);
  Frames(1);
  EXPECT_GT(Flat(body.transform.Position(), parked), 6);
  EXPECT_FALSE(station->CarInPlace);
  EXPECT_FALSE(station->gasPistolThrowed->ActiveSelf()) << "nothing was torn off";
  EXPECT_EQ(wallet->Money(), balance - cost);
}

}  // namespace
