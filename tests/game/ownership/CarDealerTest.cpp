// The dealer and delivery: buying through the dialog, the count-downs, the delivery to a free
// garage place and the speed-up, on the real wallet, store, physics and UI groups.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerSeat.h"
#include "game/core/ProcessState.h"
#include "game/ownership/CarManager.h"
#include "game/ownership/CarManagerUI.h"
#include "game/ownership/CarStateHolder.h"
#include "game/ownership/DealerCarDialogUI.h"
#include "game/ownership/DealerSpawnPlace.h"
#include "game/ownership/DealerTrigger.h"
#include "game/ownership/TuningController.h"
#include "game/ownership/TuningState.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/HashedKey.h"
#include "game/persistence/PlayerMoney.h"
#include "game/ui/UIPopup.h"
#include "kits/vehicle/CarBuilder.h"
#include "tests/game/ownership/CatalogueFixture.h"
#include "tests/testing/HeadlessWorld.h"
#include "tests/testing/RecordingStore.h"

namespace game {
namespace {

// Buys cars through the dealer's dialog and follows them to the garage, with the wallet, places
// and interface built in code for each test. Dealer() sets the scene and must run before a test
// uses wallet, ui, dialog or panels. Two times run apart: At() moves the clock that decides how
// much of a delivery is left, while Frames() and Seconds() run the frames in which the manager and
// the dialog refresh. A test therefore moves the clock first and then steps. Count-down, speed-up
// and delivery all work from the stored moment of buying.
constexpr int64_t NOW = 638'000'000'000'000'000;
constexpr int64_t MINUTE = CarManager::TICKS_PER_MINUTE;
constexpr int64_t SECOND = CarManager::TICKS_PER_SECOND;
// 20 frames make a second, so Seconds(0.6f) runs 12 of them.
constexpr float FRAME = 0.05f;
// The manager's deliveryBlockers mask holds this layer, so a collider on it over a garage place
// holds a delivery back.
constexpr int BLOCKER_LAYER = 9;

// The order counts: the van is third, so its garage place is at x = 20. Delivery times of 2, 5 and
// 30 minutes let one move of the clock make some cars due while others wait. Cars with lockType 1
// are sold; the ad car with lockType 3 is not, whatever the balance.
constexpr std::string_view CATALOGUE = R"({"cars": [
  {"id": "free", "name": "Free", "lockType": 0, "gameModel": "CarDealerTest/Car",
   "garageModel": "CarDealerTest/Display"},
  {"id": "coupe", "name": "Coupe", "lockType": 1, "cost": 500, "deliverMinutes": 30,
   "gameModel": "CarDealerTest/Car", "garageModel": "CarDealerTest/Display",
   "tuning": {"number": true}},
  {"id": "van", "name": "Van", "lockType": 1, "cost": 900, "deliverMinutes": 2,
   "gameModel": "CarDealerTest/Car", "garageModel": "CarDealerTest/Display"},
  {"id": "truck", "name": "Truck", "lockType": 1, "cost": 100, "deliverMinutes": 5,
   "gameModel": "CarDealerTest/Car", "garageModel": "CarDealerTest/Display"},
  {"id": "ad", "name": "Ad", "lockType": 3, "cost": 100, "deliverMinutes": 5,
   "gameModel": "CarDealerTest/Car", "garageModel": "CarDealerTest/Display"}
]})";

class CarDealerTest : public testing::CatalogueFixture {
 protected:
  void SetUp() override {
    // The base goes first, because the store and the catalogue used below come from it.
    CatalogueFixture::SetUp();
    // Fixed before the world exists, so that bought moments can be compared with NOW exactly.
    engine::Clock::SetNow(NOW);
    // Template names have to match the gameModel and garageModel paths in the catalogue.
    engine::TemplateLibrary::Register("CarDealerTest/Car", [](engine::SceneObject& root) {
      kits::BuildCar(root);
      root.AddComponent<CarBehaviour>();
      root.GetScene().CreateObject("Seat", &root.transform).AddComponent<EnterExitCar>();
    });
    // An empty display model has no CarController, which is how ModelsOf() tells a delivered car
    // from one on show.
    engine::TemplateLibrary::Register("CarDealerTest/Display", [](engine::SceneObject&) {});
    WriteCatalogue(CATALOGUE);
    world = std::make_unique<engine::testing::HeadlessWorld>();
    // The listeners capture this fixture and must not outlive it; ProcessState::Reset() in
    // TearDown() drops them.
    GlobalEvents::onCarBought.Add([this](const CarState& car) { bought.push_back(car.id); });
    GlobalEvents::onWatchedSppedUpDeliveryReward.Add(
        [this](const CarState& car) { spedUp.push_back(car.id); });
  }
  void TearDown() override {
    // The time scale outlives the world, so a test that ended while paused would otherwise hold up
    // the next one.
    engine::Time::SetTimeScale(1);
    ProcessState::Reset();
    world.reset();
    // The world is gone by now, so nothing in it sees the clock jump from the fixed moment to the
    // real one.
    engine::Clock::UseSystem();
    CatalogueFixture::TearDown();
  }

  engine::SceneObject& Child(engine::SceneObject& parent, std::string name) {
    return world->Create(std::move(name), &parent.transform);
  }
  engine::Text& Label(engine::SceneObject& parent, std::string name) {
    return Child(parent, std::move(name)).AddComponent<engine::Text>();
  }
  engine::Button& Button(engine::SceneObject& parent, std::string name) {
    return Child(parent, std::move(name)).AddComponent<engine::Button>();
  }

  // The tests hand text ids to the manager and the interface and find the same words in
  // popupMessage, such as "no_money" or "delivered".
  void Popup() {
    engine::SceneObject& root = world->Create("Popup");
    engine::SceneObject& panel = Child(root, "Panel");
    panel.AddComponent<engine::RectTransform>();
    auto& popup = root.AddComponent<UIPopup>();
    popup.popupTransform = panel.GetComponent<engine::RectTransform>();
    popup.message = &Label(panel, "Message");
    popupMessage = popup.message.Get();
  }
  // With fewer rows than cars on their way, the later cars have no panel; one test uses two rows
  // for three cars to get there.
  void Interface(int rows) {
    engine::SceneObject& root = world->Create("Dealer UI");
    for (int i = 0; i < rows; ++i) {
      engine::SceneObject& row = Child(root, "Row " + std::to_string(i));
      auto& panel = row.AddComponent<CarDeliveringUI>();
      panel.nameText = &Label(row, "Name");
      panel.timeText = &Label(row, "Time");
      panel.button = &row.AddComponent<engine::Button>();
      // Rows start hidden, so a visible one means that a car was given to it.
      row.SetActive(false);
      panels.push_back(&panel);
    }
    engine::SceneObject& face = Child(root, "Dialog");
    dialog = &face.AddComponent<DealerCarDialogUI>();
    dialog->group = &face.AddComponent<GUIGroup>();
    dialog->carNameText = &Label(face, "Name");
    dialog->priceText = &Label(face, "Price");
    dialog->timerText = &Label(face, "Timer");
    dialog->priceUI = &Child(face, "PriceSection");
    dialog->deliveringUI = &Child(face, "DeliverySection");
    dialog->boughtUI = &Child(face, "BoughtSection");
    dialog->buyButton = &Button(face, "Buy");
    dialog->speedUpButton = &Button(face, "SpeedUp");
    // The speed-up tap is wired by hand to the dialog; the buy button gets no listener in this
    // helper.
    dialog->speedUpButton->onClick.AddPersistentListener(engine::Ref<DealerCarDialogUI>(dialog),
                                                         &DealerCarDialogUI::OnSpeedUpClick);
    // Added after the rows and the dialog, so that both already hang below the root when the
    // component starts.
    ui = &root.AddComponent<CarManagerUI>();
    ui->deliveredTitleId = "delivered_title";
    ui->deliveredTextId = "delivered";
  }
  // The wallet with `balance`, the popup, `rows` delivery rows, one garage and one dealer place
  // per car, and the manager.
  CarManager& Dealer(int32_t balance, int rows = 4) {
    world->Create("Game").AddComponent<PlayerSeat>();
    wallet = &world->Create("Wallet").AddComponent<PlayerMoney>();
    wallet->withSound = false;
    wallet->SetMoney(balance);
    Popup();
    Interface(rows);
    engine::SceneObject& root = world->Create("CarManager");
    // Kept inactive until the places, the blocker mask and the text ids are set, so the manager
    // wakes with all of them present.
    root.SetActive(false);
    // One place of each kind per car, so no delivery fails for lack of places and a blocked place
    // concerns its own car.
    const size_t cars = CarSettings::Instance()->cars.size();
    for (size_t i = 0; i < cars; ++i) {
      engine::SceneObject& place = Child(root, "Garage " + std::to_string(i));
      place.transform.SetPosition({10.0f * static_cast<float>(i), 0, 0});
      place.AddComponent<GarageSpawnPlace>();
    }
    for (size_t i = 0; i < cars; ++i) {
      engine::SceneObject& place = Child(root, "Dealer " + std::to_string(i));
      // The dealer row stands 50 along z from the garage row, so a collider over a garage place
      // does not reach a dealer place.
      place.transform.SetPosition({10.0f * static_cast<float>(i), 0, 50});
      place.AddComponent<DealerSpawnPlace>();
    }
    manager = &root.AddComponent<CarManager>();
    manager->deliveryBlockers = engine::LayerMask::Of(BLOCKER_LAYER);
    manager->notEnoughMoneyTitleId = "no_money_title";
    manager->notEnoughMoneyTextId = "no_money";
    root.SetActive(true);
    Frames(1);
    return *manager;
  }
  // The id has to be in the catalogue, as the result is dereferenced directly.
  static const CarState& Car(std::string_view id) {
    return *CarSettings::Instance()->FindCarById(id);
  }
  // Looks a place up by the car it holds, so it works only after Dealer(). The exception ends the
  // test with the id in its message, where a null result would have to be checked by each caller.
  static DealerSpawnPlace& Place(std::string_view id) {
    for (DealerSpawnPlace* place : engine::FindComponents<DealerSpawnPlace>()) {
      if (place->state && place->state->id == id) {
        return *place;
      }
    }
    throw std::runtime_error("no dealer place of " + std::string(id));
  }
  void Frames(int n) { world->Step(n, FRAME); }
  // Adding a half before the cut rounds to the nearest frame: 0.3 / 0.05 may come out just under 6
  // in floats and still gives 6 frames.
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
  void At(int64_t ticks) { engine::Clock::SetNow(ticks); }
  // Opens the car's dialog and taps its buy button.
  void BuyThroughDialog(std::string_view id) {
    ui->ShowDealerDialog(Car(id));
    // One frame lets the dialog set its sections for this car before the button is looked at.
    Frames(1);
    ASSERT_TRUE(dialog->buyButton->Owner().ActiveInHierarchy()) << id << ": no buy button";
    dialog->buyButton->Click();
  }
  bool Shown(const engine::Ref<engine::SceneObject>& section) const {
    return section->ActiveInHierarchy();
  }
  // Cars on show have a CarStateHolder as well, so only a holder with a CarController on the same
  // object counts as delivered.
  size_t ModelsOf(std::string_view id) const {
    size_t n = 0;
    for (CarStateHolder* holder : engine::FindComponents<CarStateHolder>()) {
      n += holder->state && holder->state->id == id &&
                   holder->Owner().GetComponent<kits::CarController>() != nullptr
               ? 1
               : 0;
    }
    return n;
  }

  // Owns the objects behind the raw pointers below, so those are dead once it is reset.
  std::unique_ptr<engine::testing::HeadlessWorld> world;
  PlayerMoney* wallet = nullptr;
  CarManager* manager = nullptr;
  CarManagerUI* ui = nullptr;
  DealerCarDialogUI* dialog = nullptr;
  std::vector<CarDeliveringUI*> panels;
  engine::Text* popupMessage = nullptr;
  std::vector<std::string> bought;
  std::vector<std::string> spedUp;
};

TEST_F(CarDealerTest, ABuyPaysOnceAndStartsTheCountDownAtOnce) {
  Dealer(1000);
  BuyThroughDialog("coupe");
  // 1000 less the coupe's price of 500.
  EXPECT_EQ(wallet->Money(), 500);
  EXPECT_TRUE(Car("coupe").Available());
  EXPECT_EQ(CarManager::GetBoughtDate(Car("coupe")), NOW);
  ASSERT_EQ(ui->deliveringCars.size(), 1u);
  EXPECT_EQ(bought, std::vector<std::string>{"coupe"});
  // The sections follow at once, not at the next refresh.
  EXPECT_FALSE(dialog->buyButton->Owner().ActiveSelf());
  EXPECT_TRUE(Shown(dialog->deliveringUI));
  EXPECT_EQ(dialog->timerText->text, "29:59") << "30 minutes less the float's rounding";

  // A second tap a minute later, by the same listener: nothing paid, the count-down kept.
  At(NOW + MINUTE);
  // The buy button is hidden by now, so the test calls its listeners directly, and then raises the
  // dialog's intent event as a second way in. Neither may charge for a car that is already bought.
  dialog->buyButton->onClick.Invoke();
  DealerCarDialogUI::onIntentBuyCar.Invoke(Car("coupe"));
  EXPECT_EQ(wallet->Money(), 500);
  EXPECT_EQ(CarManager::GetBoughtDate(Car("coupe")), NOW);
  EXPECT_EQ(bought.size(), 1u);
  // Just over a second of frames brings the next refresh. The clock still stands at one minute
  // after the purchase, so one minute is gone, not one minute and a second.
  Seconds(1.1f);
  EXPECT_EQ(dialog->timerText->text, "28:59");
  EXPECT_EQ(panels[0]->timeText->text, "28:59");
}

TEST_F(CarDealerTest, TheWalletDecidesAndARefusalShowsTheNotEnoughMoneyPopup) {
  struct Case {
    const char* car;
    int32_t balance;
    bool sold;
    int32_t left;
    const char* popup;
  };
  const Case cases[] = {
      {"coupe", 500, true, 0, ""},             // exactly the balance
      {"coupe", 499, false, 499, "no_money"},  // one short
      {"ad", 1000, false, 1000, ""},           // ad cars are not sold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.car) + " at " + std::to_string(c.balance));
    // Each case starts like a new run: the world goes first, then the process state, then the
    // stored values. Without DeleteAll() the coupe bought in the first case would still be owned
    // in the second.
    world.reset();
    ProcessState::Reset();
    store->DeleteAll();
    world = std::make_unique<engine::testing::HeadlessWorld>();
    // These pointers belong to the world just destroyed. Interface() appends, so old entries left
    // here would stand in front of the new rows.
    panels.clear();
    bought.clear();
    // The reset above dropped the listener added in SetUp(), so purchases would go uncounted
    // without this.
    GlobalEvents::onCarBought.Add([this](const CarState& car) { bought.push_back(car.id); });
    Dealer(c.balance);
    ui->ShowDealerDialog(Car(c.car));
    Frames(1);
    // BuyThroughDialog() is not used, because it fails the test when a car has no visible buy
    // button.
    dialog->buyButton->Click();
    EXPECT_EQ(wallet->Money(), c.left);
    EXPECT_EQ(Car(c.car).Available(), c.sold);
    EXPECT_EQ(bought.size(), c.sold ? 1u : 0u);
    // The moment of buying is stored in two halves under separate keys; the low half is enough to
    // show whether a purchase was written.
    EXPECT_EQ(store->HasKey(HashedKey(std::string("car_bought_") + c.car) + "_lowBits"), c.sold);
    EXPECT_EQ(popupMessage->text, c.popup);
  }
}

TEST_F(CarDealerTest, TheSpendAndThePurchaseCommitTogetherOrNotAtAll) {
  auto recording = std::make_shared<engine::testing::RecordingStore>();
  // Made current before Dealer(), so that the wallet and the manager work on the recording store
  // from the start.
  engine::Prefs::SetCurrent(recording);
  Dealer(1000);
  // Setting up the scene may write too; clearing leaves only what the purchase commits, one
  // transaction of four values.
  recording->transactions.clear();
  BuyThroughDialog("coupe");
  // The balance, both halves of the moment and the flag.
  EXPECT_EQ(recording->transactions, std::vector<size_t>{4});

  recording->refuseFrom = static_cast<int>(recording->transactions.size());
  BuyThroughDialog("van");
  EXPECT_EQ(wallet->Money(), 500) << "the money stays with the player";
  EXPECT_FALSE(Car("van").Available());
  EXPECT_EQ(CarManager::GetBoughtDate(Car("van")), -1);
  EXPECT_EQ(ui->deliveringCars.size(), 1u);
  EXPECT_EQ(bought, std::vector<std::string>{"coupe"});
}

TEST_F(CarDealerTest, RemainingTimeReadsMinutesAndSecondsWithinRange) {
  struct Case {
    int64_t bought;
    const char* text;
  };
  // Bought so that the coupe's delivery (30 minutes, formed in floats) leaves so much.
  const int64_t due = NOW - CarManager::DeliveryTicks(Car("coupe"));
  // What is left is the bought moment plus the delivery time less now, so due + 90 minutes and 5
  // seconds reads 90:05, with no turn into hours. A rest below zero reads 0:00. The far future is
  // held to the largest 32-bit count of seconds: 2147483647 is 35791394 minutes and 7 seconds.
  const Case cases[] = {
      {due + 30 * MINUTE, "30:00"},
      {due + 90 * MINUTE + 5 * SECOND, "90:05"},
      {due + 59 * SECOND, "0:59"},
      {NOW - 31 * MINUTE, "0:00"},                           // overdue
      {-1, "0:00"},                                          // never bought
      {std::numeric_limits<int64_t>::max(), "35791394:07"},  // corrupt, far ahead
      {std::numeric_limits<int64_t>::min(), "0:00"},         // corrupt, far back
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CarManager::RemainingTimeText(Car("coupe"), c.bought), c.text) << c.bought;
  }
}

TEST_F(CarDealerTest, ABoughtCarWithoutAValidMomentStartsItsDeliveryNow) {
  engine::LogCapture log;
  // Set before Dealer(), so the manager meets a car that is owned but has no moment when it
  // starts.
  Car("van").SetAvailable(true);  // the moment's write was lost
  Dealer(0);
  ASSERT_EQ(ui->deliveringCars.size(), 1u);
  EXPECT_EQ(ui->deliveringCars[0].second, NOW);
  // The new moment is stored and not just listed, so the count-down has a fixed start to go on
  // from.
  EXPECT_EQ(CarManager::GetBoughtDate(Car("van")), NOW);
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "\"van\""));
  Seconds(0.6f);
  EXPECT_EQ(panels[0]->timeText->text, "2:00");
  // One second past the van's 2 minutes, so the delivery is clearly due.
  At(NOW + 2 * MINUTE + SECOND);
  Seconds(0.6f);
  EXPECT_EQ(ModelsOf("van"), 1u);
}

TEST_F(CarDealerTest, ADeliveryWaitsWhileItsGaragePlaceIsTaken) {
  Dealer(1000);
  BuyThroughDialog("van");
  engine::SceneObject& parked = world->Create("Parked car");
  parked.SetLayer(BLOCKER_LAYER);
  parked.transform.SetPosition({20, 0.8f, 1});  // over the van's place, the third
  parked.AddComponent<engine::BoxCollider>().SetSize({2, 1.5f, 4.5f});
  // The van is due after 2 minutes, so at 3 only the parked car holds it back. Two seconds of
  // frames give the manager more than one try.
  At(NOW + 3 * MINUTE);
  Seconds(2);
  EXPECT_EQ(ModelsOf("van"), 0u);
  ASSERT_EQ(ui->deliveringCars.size(), 1u) << "it stays listed";
  // An overdue car has no time left to show, so its row is hidden while the car is still in the
  // list.
  EXPECT_FALSE(panels[0]->Owner().ActiveSelf());

  engine::Destroy(parked);
  // Nothing needs to be told that the place is free: the next regular check finds it so and
  // delivers.
  Seconds(0.6f);
  ASSERT_EQ(ModelsOf("van"), 1u);
  EXPECT_TRUE(ui->deliveringCars.empty());
  EXPECT_EQ(manager->playerCars.size(), 2u) << "the free car and the van";
  EXPECT_EQ(popupMessage->text, "delivered");
  // A delivered car goes to the end of the list, behind the free car.
  const kits::CarController* van = manager->playerCars.back().Get();
  ASSERT_NE(van, nullptr);
  EXPECT_NEAR(van->Owner().transform.Position().x, 20, 0.01f);
  EXPECT_TRUE(CarManager::Car(van->Owner()).enterExit) << "it has its seat";
}

TEST_F(CarDealerTest, ADeliveryDueDuringAPauseArrivesOnResume) {
  Dealer(1000);
  BuyThroughDialog("van");
  // Frames still run at scale 0 but game time stands still, so moving the clock past the due
  // moment must not deliver yet.
  engine::Time::SetTimeScale(0);
  At(NOW + 3 * MINUTE);
  Seconds(2);
  EXPECT_EQ(ModelsOf("van"), 0u) << "paused";
  engine::Time::SetTimeScale(1);
  Seconds(0.6f);
  EXPECT_EQ(ModelsOf("van"), 1u);
}

TEST_F(CarDealerTest, PanelsShowTheFirstCarsOnlyAndOpenTheirDialog) {
  // Rows are given out in the order of buying: coupe and truck get the two, and the van has none.
  // The three cars cost 1500 together, so money plays no part.
  Dealer(5000, 2);
  for (const char* id : {"coupe", "truck", "van"}) {
    BuyThroughDialog(id);
  }
  Seconds(0.6f);
  ASSERT_EQ(ui->deliveringCars.size(), 3u);
  EXPECT_EQ(panels[0]->nameText->text, "Coupe");
  EXPECT_EQ(panels[1]->nameText->text, "Truck");
  // The van arrives first but waits, untested, until a panel is free.
  At(NOW + 6 * MINUTE);
  // Six minutes are past the truck's 5 and the van's 2. The first check delivers the truck, which
  // has a row; only then does the van move up, and the second check delivers it. The coupe, with
  // 30 minutes, stays.
  Seconds(0.6f);
  EXPECT_EQ(ModelsOf("truck"), 1u);
  EXPECT_EQ(ModelsOf("van"), 0u);
  Seconds(0.6f);
  EXPECT_EQ(ModelsOf("van"), 1u);
  EXPECT_FALSE(panels[1]->Owner().ActiveSelf());

  // The dialog is still open from the last purchase. It has to close first, or the tap on the row
  // could not be seen to open it.
  ui->HideDealerDialog();
  Seconds(0.5f);
  panels[0]->button->Click();
  Frames(1);
  ASSERT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->lastCar->id, "coupe");
}

TEST_F(CarDealerTest, TheDialogFollowsTheLastCarShownOnly) {
  Dealer(5000);
  BuyThroughDialog("coupe");
  // A neighbouring place: the van's dialog replaces the coupe's, without flicker.
  ui->ShowDealerDialog(Car("van"));
  // 50 frames are 2.5 seconds, enough for more than one refresh. Each frame is checked, because a
  // refresh still running for the coupe might switch the sections only briefly.
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    ASSERT_TRUE(Shown(dialog->priceUI)) << "frame " << i;
    ASSERT_FALSE(Shown(dialog->deliveringUI)) << "frame " << i;
  }
  // Leaving the coupe's place keeps the van's dialog.
  Place("coupe").OnExit();
  // Half a second is enough for a fade-out, so a wrongly accepted exit would have closed the
  // dialog by now.
  Seconds(0.5f);
  EXPECT_TRUE(dialog->IsShown());
  dialog->buyButton->Click();
  // 5000 less 500 for the coupe leaves 4500, and less 900 for the van 3600.
  EXPECT_EQ(wallet->Money(), 3600) << "the van, not the coupe again";
  // The dialog shows the van now, so the exit from this place does close it.
  Place("van").OnExit();
  Seconds(0.5f);
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(CarDealerTest, AShowDuringTheFadeOutEndsShown) {
  Dealer(1000);
  ui->ShowDealerDialog(Car("coupe"));
  Seconds(0.5f);
  ui->HideDealerDialog();
  // A single frame starts the fade-out without finishing it, so the next show arrives in the
  // middle.
  Frames(1);
  ui->ShowDealerDialog(Car("van"));
  // Runs well past the end of the fade, so a hide that still completed late would be caught here.
  Seconds(1.5f);
  ASSERT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->carNameText->text, "Van");
  EXPECT_TRUE(Shown(dialog->priceUI)) << "its refresh runs";
}

TEST_F(CarDealerTest, GettingIntoACarHidesTheDialog) {
  Dealer(1000);
  ui->ShowDealerDialog(Car("coupe"));
  Seconds(0.5f);
  // Only the event is raised, with no car behind it: the news that the player got in is enough to
  // close the dialog.
  GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
  Seconds(0.5f);
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(CarDealerTest, ASpeedUpBringsTheDeliveryTenMinutesCloser) {
  Dealer(1000);
  BuyThroughDialog("coupe");
  ASSERT_TRUE(dialog->speedUpButton->Owner().ActiveSelf());
  dialog->speedUpButton->Click();
  // A speed-up moves the stored moment back and keeps no separate bonus, so whatever works out the
  // rest from it follows: 30 less 10 minutes reads 19:59.
  EXPECT_EQ(CarManager::GetBoughtDate(Car("coupe")), NOW - 10 * MINUTE);
  EXPECT_EQ(ui->deliveringCars[0].second, NOW - 10 * MINUTE) << "the panel notes it too";
  EXPECT_EQ(dialog->timerText->text, "19:59");
  EXPECT_EQ(spedUp, std::vector<std::string>{"coupe"});

  // Only a car on its way is sped up.
  DealerCarDialogUI::onIntentSpeedUpDelivery.Invoke(Car("van"));
  EXPECT_EQ(CarManager::GetBoughtDate(Car("van")), -1);
  EXPECT_EQ(spedUp.size(), 1u);
  // The direct call makes no such check and subtracts from what is stored: -1 less one minute.
  EXPECT_EQ(CarManager::SpeedUpDelivery(Car("van"), 1), -1 - MINUTE);
}

TEST_F(CarDealerTest, ADisplayCarWearsItsStoredTuningAndSavesNothing) {
  TuningState showroom;
  showroom.Number = "SHOW 1";
  // Stored before Dealer(), so that the tuning is there when the display car is set up.
  ASSERT_TRUE(TuningController::StoreTuningState("coupe", showroom));
  const std::string stored = store->GetString(HashedKey("coupe"), "");
  Dealer(1000);
  const TuningController* display = nullptr;
  // No coupe is bought in this test, so the holder found is the car on show. The display template
  // is empty, so its TuningController was added when the car was dressed.
  for (CarStateHolder* holder : engine::FindComponents<CarStateHolder>()) {
    if (holder->state && holder->state->id == "coupe") {
      display = holder->Owner().GetComponent<TuningController>();
    }
  }
  ASSERT_NE(display, nullptr) << "the coupe's display car is dressed";
  EXPECT_EQ(display->currentState.Number, "SHOW 1");
  // Compared as raw text, so even writing the same tuning back in another form would fail.
  EXPECT_EQ(store->GetString(HashedKey("coupe"), ""), stored);
  EXPECT_FALSE(store->HasKey(HashedKey("van"))) << "a display car stores no tuning";
}

TEST_F(CarDealerTest, APlaceOpensItsDialogForTheWalkerOnly) {
  Dealer(1000);
  DealerSpawnPlace& place = Place("coupe");
  engine::SceneObject& volume = Child(place.Owner(), "Volume");
  volume.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  volume.GetComponent<engine::BoxCollider>()->SetSize({5, 2, 8});
  // Layer 8 stands for the walker here; the first body below is on layer 9 and has to be ignored.
  volume.AddComponent<DealerTrigger>().mask = engine::LayerMask::Of(8);
  auto walkerAt = [&](int layer) -> engine::SceneObject& {
    engine::SceneObject& walker = world->Create("Walker");
    walker.SetLayer(layer);
    walker.transform.SetPosition(place.OwnerTransform().Position() + engine::Vector3{0, 1, 0});
    // A kinematic body stays where the test puts it instead of falling, and moves only when its
    // position is set.
    walker.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    walker.AddComponent<engine::BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
    return walker;
  };
  engine::SceneObject& car = walkerAt(9);
  Seconds(0.3f);
  EXPECT_FALSE(dialog->IsShown()) << "another layer";
  // Removed before the walker arrives, so the opening can only come from the body on layer 8.
  engine::Destroy(car);
  engine::SceneObject& walker = walkerAt(8);
  Seconds(0.3f);
  ASSERT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->lastCar->id, "coupe");
  // The place is at z = 50, so z = -40 is far outside the volume and the exit closes the dialog.
  walker.transform.SetPosition({0, 1, -40});
  Seconds(0.5f);
  EXPECT_FALSE(dialog->IsShown());
}

}  // namespace
}  // namespace game
