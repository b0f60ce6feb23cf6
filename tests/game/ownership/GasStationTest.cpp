/*
 * Drives a gas station through refuelling: arrival, opening the lid, docking the pistol, paying,
 * putting the pistol back and leaving, plus the ways this goes wrong. The fixture builds wallet,
 * car, pump and payment dialog by hand, and the tests call the station's handlers directly instead
 * of moving bodies through its triggers. Lid and pistol take time to move, so Seconds() has to run
 * before end positions are checked, while flags such as PistolInCar change at once. Wallet
 * balance, tank level and the refuel counter together show whether a payment took place.
 */
#include "game/ownership/GasStation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerSeat.h"
#include "game/core/ProcessState.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/ownership/GasPistol.h"
#include "game/ownership/GasStationPaymentDialog.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/UIPopup.h"
#include "tests/game/interaction/InteractionTesting.h"

namespace game {
namespace {

// Every test starts with 1000 in the wallet, the player's car in the seat and the station idle.
// The object pointers refer into the base class's world and are valid as long as it is.
class GasStationTest : public testing::InteractionTest {
 protected:
  // The preference store is installed before the wallet and the tank are created, so whatever they
  // read or save goes to memory.
  GasStationTest() {
    engine::Prefs::SetCurrent(store);
    refuels = 0;
    GlobalEvents::onRefuelCarInGasStation.Add([this] { ++refuels; });
    BuildPopup();
    auto& walletObject = world.Create("Wallet");
    // Inactive until its fields are set, so activation already sees 1000 as the default;
    // PlayerCar() and Station() use the same pattern.
    walletObject.SetActive(false);
    wallet = &walletObject.AddComponent<PlayerMoney>();
    wallet->defaultMoney = 1000;
    wallet->withSound = false;
    walletObject.SetActive(true);
    seat = &world.Create("Game").AddComponent<PlayerSeat>();
    car = &PlayerCar();
    seat->car = &car->Owner();
    tank = car->Owner().GetComponent<Gasoline>();
    station = &Station();
  }
  ~GasStationTest() override {
    ProcessState::Reset();
    engine::Prefs::SetCurrent(nullptr);
  }

  void BuildPopup() {
    engine::SceneObject& root = world.Create("Popup");
    engine::SceneObject& panel = world.Create("Panel", &root.transform);
    panel.AddComponent<engine::RectTransform>();
    auto& popup = root.AddComponent<UIPopup>();
    popup.popupTransform = panel.GetComponent<engine::RectTransform>();
    popup.message = &world.Create("Message", &panel.transform).AddComponent<engine::Text>();
    // No translations are set up in this fixture, so the expectations compare the popup with the
    // bare text ids.
    popupMessage = popup.message.Get();
  }
  // A drivable car with a fuel lid and its pistol dock, a tank and a body.
  EnterExitCar& PlayerCar() {
    EnterExitCar& seat = SeatCar({0, 0, 0});
    engine::SceneObject& root = seat.Owner();
    root.SetActive(false);
    engine::SceneObject& lid = world.Create("FuelLid", &root.transform);
    lid.transform.SetLocalPosition({0.9f, 0.8f, -1.2f});
    // Shorter than the 0.2 seconds that ToggleLid() waits, so the lid has finished moving when it
    // returns.
    lid.AddComponent<InteractiveCarPart>().time = 0.05f;
    lid.AddComponent<CarPart>().type = CarPartType::GAS_TANK;
    engine::SceneObject& dock = world.Create("FuelFiller", &root.transform);
    dock.transform.SetLocalPosition({1.0f, 0.8f, -1.2f});
    auto& gasoline = root.AddComponent<Gasoline>();
    gasoline.carId = "gas_test";
    gasoline.pistolPosition = &dock;
    root.AddComponent<CarBehaviour>();
    root.SetActive(true);
    return seat;
  }
  engine::SceneObject& Child(engine::SceneObject& parent, const char* name,
                             engine::Vector3 local = {}) {
    engine::SceneObject& o = world.Create(name, &parent.transform);
    o.transform.SetLocalPosition(local);
    return o;
  }
  GasStation& Station() {
    engine::SceneObject& root = world.Create("Gas station");
    root.transform.SetPosition({20, 0, 0});
    root.SetActive(false);
    engine::SceneObject& pump = Child(root, "Pump", {0, 1, 0});
    engine::SceneObject& pistol = Child(pump, "Pistol", {0.3f, 0, 0});
    engine::SceneObject& thumbObject = Child(pistol, "Pistol thumb");
    auto& thumb = thumbObject.AddComponent<InteractiveThumb>();
    engine::SceneObject& hose = Child(pump, "Hose");
    auto& rope = hose.AddComponent<kits::Rope>();
    rope.startAnchor = &pump;
    rope.endAnchor = &pistol;
    rope.segmentCount = 4;

    // A second pistol object takes the place of the pump's one after a tear-off. It starts
    // kinematic, so it does not fall until it is released.
    engine::SceneObject& thrown = Child(root, "Torn-off pistol");
    thrown.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    thrown.AddComponent<engine::BoxCollider>();
    thrown.AddComponent<GasPistol>();
    Child(thrown, "Thumb").AddComponent<InteractiveThumb>();

    engine::SceneObject& carPlace = Child(root, "Car place");
    auto& carCollider = carPlace.AddComponent<engine::BoxCollider>();
    carCollider.SetIsTrigger(true);
    auto& carMark = carPlace.AddComponent<engine::MeshRenderer>();
    engine::SceneObject& payPlace = Child(root, "Payment place", {5, 0, 0});
    auto& payCollider = payPlace.AddComponent<engine::BoxCollider>();
    payCollider.SetIsTrigger(true);
    auto& payMark = payPlace.AddComponent<engine::MeshRenderer>();

    engine::SceneObject& dialogObject = Child(root, "Payment dialog");
    auto& group = dialogObject.AddComponent<GUIGroup>();
    // Without the fade the dialog's visibility changes at once, which lets the tests check it
    // right after a call.
    group.fade = false;
    auto& dialog = dialogObject.AddComponent<GasStationPaymentDialog>();
    dialog.priceText = &Child(dialogObject, "Price").AddComponent<engine::Text>();
    dialogObject.SetActive(false);

    // All references are set before the root is activated, since the station takes up its idle
    // state then.
    auto& station = root.AddComponent<GasStation>();
    station.pistol = &pistol;
    station.pistolThumb = &thumb;
    station.gasPistolThrowed = &thrown;
    station.carPlaceCollider = &carCollider;
    station.paymentPlaceCollider = &payCollider;
    station.carPlaceIndicator = &carMark;
    station.paymentPlaceIndicator = &payMark;
    station.paymentDialog = &dialog;
    station.titleTextId = "gas_station";
    station.openGasTankTextId = "open_gas_tank";
    station.notEnoughMoneyTextId = "not_enough_money";
    station.putPistolTargetTextId = "put_pistol";
    station.getPistolTargetTextId = "get_pistol";
    station.girlTarget = &Child(root, "Cashier").AddComponent<CameraTarget>();
    station.pistolTarget = &Child(pistol, "Pistol marker").AddComponent<CameraTarget>();
    root.SetActive(true);
    return station;
  }
  InteractiveCarPart& Lid() {
    return *car->Owner().transform.Find("FuelLid")->Owner().GetComponent<InteractiveCarPart>();
  }
  void ToggleLid() {
    Lid().Interact();
    Seconds(0.2f);
  }
  // Arrival with the tank at `level`.
  void Arrive(float level) {
    // The level must be set first, because the price is worked out on arrival.
    tank->gasoline = level;
    station->OnCarInPlace(true);
  }
  bool Shown(const engine::Ref<CameraTarget>& marker) const { return marker->Enabled(); }
  bool DialogShown() const { return station->paymentDialog->IsVisible(); }

  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
  PlayerMoney* wallet = nullptr;
  PlayerSeat* seat = nullptr;
  EnterExitCar* car = nullptr;
  Gasoline* tank = nullptr;
  GasStation* station = nullptr;
  engine::Text* popupMessage = nullptr;
  int refuels = 0;
};

TEST_F(GasStationTest, AWholeRefuelWalksThroughTheStationsStates) {
  // Idle means that the car place is marked, while pistol thumb, payment place and both camera
  // markers are off.
  EXPECT_TRUE(station->carPlaceIndicator->Enabled());
  EXPECT_FALSE(station->pistolThumb->Owner().ActiveSelf());
  EXPECT_FALSE(station->paymentPlaceCollider->Enabled());
  EXPECT_FALSE(Shown(station->pistolTarget));
  EXPECT_FALSE(Shown(station->girlTarget));

  Arrive(0.25f);
  EXPECT_TRUE(station->CarInPlace);
  EXPECT_EQ(station->RefuelCost, 750);
  EXPECT_EQ(station->paymentDialog->priceText->text, "750");
  EXPECT_FALSE(station->carPlaceIndicator->Enabled());
  EXPECT_TRUE(station->pistolThumb->Owner().ActiveSelf());
  EXPECT_TRUE(Shown(station->pistolTarget));
  EXPECT_EQ(station->pistolTarget->title, "open_gas_tank") << "the lid comes before the pistol";

  station->OnPistolClick();  // the lid is still closed
  EXPECT_FALSE(station->PistolInCar);
  EXPECT_EQ(popupMessage->text, "open_gas_tank");

  ToggleLid();
  EXPECT_EQ(station->pistolTarget->title, "put_pistol") << "the lid open, the pistol next";
  ToggleLid();
  EXPECT_EQ(station->pistolTarget->title, "open_gas_tank") << "shut again";
  ToggleLid();
  station->OnPistolClick();
  // The flag changes with the click, but the pistol still has to travel, so its new parent is
  // checked after the wait.
  EXPECT_TRUE(station->PistolInCar);
  Seconds(0.7f);
  EXPECT_EQ(station->pistol->transform.Parent(),
            &car->Owner().transform.Find("FuelFiller")->Owner().transform);
  EXPECT_TRUE(station->paymentPlaceCollider->Enabled());
  EXPECT_TRUE(station->paymentPlaceIndicator->Enabled());
  EXPECT_TRUE(Shown(station->girlTarget));
  EXPECT_FALSE(Shown(station->pistolTarget));

  station->OnPlayerInPaymentPlace(true);
  EXPECT_TRUE(DialogShown());
  station->paymentDialog->OnButtonClick();
  // The balance is 1000 - 750. The same tap fills the tank, closes the dialog, ends the payment
  // stage and points the player back to the pistol.
  EXPECT_EQ(wallet->Money(), 250);
  EXPECT_FLOAT_EQ(tank->gasoline, 1.25f) << "the old level plus one, until the next drain step";
  EXPECT_TRUE(station->PaymentDone);
  EXPECT_FALSE(DialogShown());
  EXPECT_FALSE(station->paymentPlaceCollider->Enabled());
  EXPECT_TRUE(Shown(station->pistolTarget));
  EXPECT_EQ(station->pistolTarget->title, "get_pistol");
  EXPECT_FALSE(Shown(station->girlTarget));
  EXPECT_EQ(refuels, 1);

  station->OnPistolClick();
  EXPECT_FALSE(station->PistolInCar);
  Seconds(0.7f);
  EXPECT_EQ(station->pistol->transform.Parent(), &station->pistolRoot->transform);
  EXPECT_NEAR(
      engine::Vector3::Distance(station->pistol->transform.Position(), station->pistolPosition), 0,
      1e-4f);
  EXPECT_FALSE(Shown(station->pistolTarget));
  station->OnCarInPlace(false);
  EXPECT_FALSE(station->CarInPlace);
  EXPECT_TRUE(station->carPlaceIndicator->Enabled());
  EXPECT_FALSE(station->gasPistolThrowed->ActiveSelf()) << "nothing torn off";
}

TEST_F(GasStationTest, OneTankIsPaidOnce) {
  Arrive(0.5f);
  ToggleLid();
  station->OnPistolClick();
  Seconds(0.7f);
  // The walker stands in the payment place while its trigger goes off and on: two enters.
  station->OnPlayerInPaymentPlace(true);
  // The second enter must not make the one tap pay twice: 1000 - 500 has to stay at 500, not drop
  // to 0.
  station->OnPlayerInPaymentPlace(true);
  station->paymentDialog->OnButtonClick();
  EXPECT_EQ(wallet->Money(), 500) << "one tap, one payment";
  EXPECT_EQ(refuels, 1);
  // Walking out and back in after paying opens nothing, and nothing more is charged.
  station->OnPlayerInPaymentPlace(false);
  station->OnPlayerInPaymentPlace(true);
  EXPECT_FALSE(DialogShown());
  // Both calls bypass the hidden dialog, so the refusal has to come from the payment state itself,
  // not from the button being out of sight.
  station->paymentDialog->OnButtonClick();
  station->ProcessPayment();
  EXPECT_EQ(wallet->Money(), 500);
  EXPECT_EQ(refuels, 1);
}

TEST_F(GasStationTest, PaymentClosesWhenThePistolGoesBack) {
  Arrive(0.5f);
  ToggleLid();
  station->OnPistolClick();
  Seconds(0.7f);
  station->OnPlayerInPaymentPlace(true);
  ASSERT_TRUE(DialogShown());
  ToggleLid();  // closing the lid sends the pistol back
  EXPECT_FALSE(station->PistolInCar);
  EXPECT_FALSE(DialogShown());
  EXPECT_FALSE(station->paymentPlaceCollider->Enabled());
  // The car is still in place and unpaid, yet both ways to pay must do nothing once the pistol has
  // left the tank.
  station->paymentDialog->OnButtonClick();
  station->ProcessPayment();
  EXPECT_EQ(wallet->Money(), 1000) << "no payment without the pistol in the tank";
  Seconds(0.7f);
  EXPECT_EQ(station->pistol->transform.Parent(), &station->pistolRoot->transform);
}

TEST_F(GasStationTest, ARefusedPaymentChangesNothingAndSaysWhy) {
  // GetMoney() takes money out: 1000 - 900 leaves 100, too little for an empty tank at 1000.
  wallet->GetMoney(900);
  Arrive(0);
  EXPECT_EQ(station->RefuelCost, 1000);
  ToggleLid();
  station->OnPistolClick();
  Seconds(0.7f);
  station->OnPlayerInPaymentPlace(true);
  station->paymentDialog->OnButtonClick();
  EXPECT_EQ(wallet->Money(), 100);
  EXPECT_FLOAT_EQ(tank->gasoline, 0);
  EXPECT_FALSE(station->PaymentDone);
  EXPECT_TRUE(DialogShown()) << "the dialog stays open";
  EXPECT_EQ(popupMessage->text, "not_enough_money");
  EXPECT_EQ(refuels, 0);
}

TEST_F(GasStationTest, PricesFollowTheMissingFuelAtEachArrival) {
  struct Case {
    float level;
    int32_t cost;
  };
  // A level of 0.9995 lacks about half a unit of money and costs 0. A level of 1.3, above full as
  // a refuel can leave it, also costs 0 rather than giving money back.
  for (const Case& c :
       {Case{1, 0}, Case{0.25f, 750}, Case{0.9995f, 0}, Case{0, 1000}, Case{1.3f, 0}}) {
    EXPECT_EQ(station->CostFor(c.level), c.cost) << c.level;
  }
  Arrive(0.5f);
  EXPECT_EQ(station->RefuelCost, 500);
  // Leaving without the pistol in the car ends the visit, and the next arrival prices the tank
  // afresh: (1 - 0.25) * 1000 = 750.
  station->OnCarInPlace(false);
  Arrive(0.25f);
  EXPECT_EQ(station->RefuelCost, 750) << "priced at the new arrival";
  EXPECT_FALSE(station->PaymentDone);
}

TEST_F(GasStationTest, WithNoTankToServeTheStationStaysIdle) {
  // There are two ways to have no tank: an empty seat, and below a car object without Gasoline.
  // Both leave CarInPlace false, so the later steps do not begin without a tank.
  seat->car = nullptr;
  station->OnCarInPlace(true);
  EXPECT_FALSE(station->CarInPlace);
  EXPECT_TRUE(station->carPlaceIndicator->Enabled());
  seat->car = &world.Create("Shell");
  station->OnCarInPlace(true);
  EXPECT_FALSE(station->CarInPlace);
}

TEST_F(GasStationTest, DrivingOffWithThePistolTearsItOff) {
  Arrive(0.5f);
  ToggleLid();
  station->OnPistolClick();
  Seconds(0.7f);
  engine::Transform& dock = car->Owner().transform.Find("FuelFiller")->Owner().transform;
  station->OnCarInPlace(false);
  engine::SceneObject& thrown = *station->gasPistolThrowed;
  auto& pistol = *thrown.GetComponent<GasPistol>();
  EXPECT_TRUE(thrown.ActiveSelf());
  EXPECT_EQ(thrown.transform.Parent(), &dock) << "it hangs at the departing car";
  EXPECT_FALSE(station->pistol->ActiveSelf());
  EXPECT_FALSE(station->rope->Owner().ActiveSelf());
  EXPECT_FALSE(station->PistolInCar);
  EXPECT_FALSE(Shown(station->pistolTarget));
  EXPECT_FALSE(Shown(station->girlTarget));
  // While it hangs, the pistol moves with its parent: a kinematic body with its collider off
  // neither falls nor pushes the car.
  EXPECT_TRUE(pistol.rigidBody->IsKinematic());
  EXPECT_FALSE(pistol.collider->Enabled());

  // Both values are read before Interact(), which detaches the pistol and shifts it against its
  // forward direction by THROWN_PISTOL_PUSH.
  const engine::Vector3 before = thrown.transform.Position();
  const engine::Vector3 back = thrown.transform.Forward() * -GasStation::THROWN_PISTOL_PUSH;
  pistol.Interact();
  EXPECT_EQ(thrown.transform.Parent(), &station->Owner().transform);
  EXPECT_NEAR(engine::Vector3::Distance(thrown.transform.Position(), before + back), 0, 1e-4f);
  EXPECT_FALSE(pistol.rigidBody->IsKinematic()) << "it falls";
  EXPECT_TRUE(pistol.collider->Enabled());
  EXPECT_FALSE(pistol.thumb->Owner().ActiveSelf());
  EXPECT_TRUE(station->pistol->ActiveSelf()) << "the pump has its pistol again";
  EXPECT_TRUE(station->rope->Owner().ActiveSelf());

  // Hide() takes effect after lifeTime. Reset() drops the pending one, so 2 seconds later the
  // pistol is still there; a fresh Hide() is done within 1.3 seconds, just past the 1 second set
  // here.
  pistol.lifeTime = 1;
  pistol.Hide();
  pistol.Reset();
  Seconds(2);
  EXPECT_TRUE(thrown.ActiveSelf()) << "a reset cancels the pending hide";
  pistol.Hide();
  Seconds(1.3f);
  EXPECT_FALSE(thrown.ActiveSelf());
}

TEST_F(GasStationTest, ThePumpGetsItsPistolBackWhenTheNextCarArrives) {
  Arrive(0.5f);
  ToggleLid();
  station->OnPistolClick();
  Seconds(0.7f);
  station->OnCarInPlace(false);
  // Time alone does not bring the pistol back, and here nobody takes the torn-off one, so the next
  // arrival has to restore pump and hose.
  Seconds(0.7f);
  ASSERT_FALSE(station->pistol->ActiveSelf());
  Arrive(0.5f);
  EXPECT_TRUE(station->pistol->ActiveSelf());
  EXPECT_TRUE(station->rope->Owner().ActiveSelf());
  // The pistol was docked at the car when it was torn off, so it must be moved back to its place
  // at the pump, not just switched on.
  EXPECT_NEAR(
      engine::Vector3::Distance(station->pistol->transform.Position(), station->pistolPosition), 0,
      1e-4f);
}

}  // namespace
}  // namespace game
