// The ATM theft played headless through player input only, in the real city: get into the car,
// drive into the offer by the parked trailer and press Start (and the first-time card's), get out
// and hitch the trailer by its control, drive to the street cash machine, get out and load it, tow
// it to the drop-off yard and stop there: the reward is paid, the trailer and the machine are back
// where they stood and the mission is locked.
#include <gtest/gtest.h>

#include "game/missions/MissionUI.h"
#include "game/missions/StealingATM.h"
#include "game/ownership/Trailer.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;
using scenario::Flat;

class AtmTheftScenarioTest : public scenario::CityScenario {};

TEST_F(AtmTheftScenarioTest, HitchLoadTowAndGetPaid) {
  auto* theft = engine::FindComponent<game::StealingATM>();
  ASSERT_NE(theft, nullptr);
  ASSERT_TRUE(theft->trailer && theft->atm && theft->endTrigger && theft->ui);
  game::MissionUI& panel = *theft->ui;
  const int32_t balance = wallet->Money();
  const Vector3 parked = theft->trailer->OwnerTransform().Position();
  const Vector3 machineAt = theft->atm->OwnerTransform().Position();

  Seconds(1);
  OpenDoorAndGetIn();
  kits::CarController& car = *controller->CurrentCar()->controller;
  engine::SceneObject& body = car.Owner();

  // Into the offer in front of the trailer, nose to the street, and Start.
  const Vector3 offer = theft->OwnerTransform().Position();
  DriveThrough(car, {body.transform.Position() + Vector3{0, 0, -16},
                     {offer.x - 16, 0, offer.z + 7},
                     {offer.x - 1, 0, offer.z + 2},
                     {offer.x, 0, offer.z - 1}});
  ASSERT_EQ(panel.AttachedMission(), theft) << "the offer is shown";
  TapButton(panel.enterUI->Owner().transform.Find("Start")->Owner(), "Start");
  // The first time, a card says what to do; its Start begins the run.
  ASSERT_TRUE(theft->firstTimeTutorial && theft->firstTimeTutorial->ActiveInHierarchy());
  EXPECT_FALSE(theft->Started());
  TapButton(theft->firstTimeTutorial->transform.Find("Start")->Owner(), "the card's Start");
  ASSERT_TRUE(theft->Running());
  EXPECT_FALSE(theft->firstTimeTutorial->ActiveSelf());
  ASSERT_TRUE(theft->trailerThumb->Owner().ActiveInHierarchy());

  // Out, to the trailer's drawbar, and hitch it.
  GetOut();
  const Vector3 eye = theft->trailer->OwnerTransform().Position();
  WalkTo(eye + theft->trailer->OwnerTransform().Forward() * 2.4f, 0.5f);
  Face(theft->trailerThumb->SelfTransform().Position());
  TapThumb(*theft->trailerThumb, "trailer hitch");
  Seconds(0.5f);
  ASSERT_TRUE(theft->trailer->IsConnected());
  ASSERT_TRUE(theft->atmThumb->Owner().ActiveSelf()) << "the machine can be loaded now";

  // Back in, and alongside the cash machine on the street.
  GetIn();
  // Down the lot to the street, and west along it, so the machine is on the driver's side.
  DriveThrough(car, {{offer.x, 0, offer.z - 20},
                     {offer.x, 0, 12},
                     {offer.x - 8, 0, 3},
                     {machineAt.x + 24, 0, 2},
                     {machineAt.x + 4, 0, 2}});
  ASSERT_TRUE(theft->trailer->IsConnected()) << "the trailer came along";

  // Out, and load the machine.
  GetOut();
  WalkTo(machineAt + Vector3{0, 0, 2}, 0.5f);
  Face(theft->atmThumb->SelfTransform().Position());
  TapThumb(*theft->atmThumb, "load the cash machine");
  Seconds(0.5f);
  ASSERT_TRUE(theft->IsAtmInTrailer());
  ASSERT_TRUE(theft->IsTimerActive()) << "the clock runs from the loading";
  ASSERT_TRUE(theft->endTrigger->ActiveSelf()) << "the drop-off is open";

  // Tow it to the yard and stop there.
  GetIn();
  const Vector3 yard = theft->endTrigger->transform.Position();
  DriveThrough(car, {{machineAt.x - 40, 0, 2}, {yard.x + 18, 0, 0}, {yard.x, 0, yard.z}});
  Seconds(1);
  ASSERT_TRUE(theft->Finished()) << "stopped in the drop-off";
  EXPECT_TRUE(theft->Success());
  EXPECT_EQ(wallet->Money(), balance + 4000);
  EXPECT_FALSE(theft->trailer->IsConnected());
  EXPECT_LT(Flat(theft->trailer->OwnerTransform().Position(), parked), 0.2f)
      << "the trailer is back at its spot";
  EXPECT_LT(Flat(theft->atm->OwnerTransform().Position(), machineAt), 0.01f);
  EXPECT_FALSE(theft->Available()) << "locked for its cool-down";
  EXPECT_TRUE(theft->camTargets.empty());
}

}  // namespace
