// The ATM theft's controls and targets around a real hitch, and the cash machine's payout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameState.h"
#include "game/interaction/InteractiveProp.h"
#include "game/interaction/InteractiveThumb.h"
#include "game/missions/Bankomat.h"
#include "game/missions/StealingATM.h"
#include "game/ownership/TrailerConnection.h"
#include "tests/game/missions/MissionTesting.h"

namespace game::testing {
namespace {

// Trailer, machine and drop-off hang under the mission's root, while the car with the hitch stands
// apart from it. The start positions set here are the ones the tests expect to find again after an
// end.
class AtmTheftTest : public MissionTest {
 protected:
  void SetUp() override {
    ui = &Panel();
    engine::SceneObject& car = world.Create("Car");
    // Kinematic, so the hitched trailer's joint cannot pull the car about.
    car.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    car.AddComponent<kits::CarController>();
    hitch = &car.AddComponent<TrailerConnection>();

    engine::SceneObject& root = world.Create("stealing_atm");
    engine::SceneObject& t = world.Create("Trailer", &root.transform);
    t.transform.SetPosition({10, 0, 0});
    t.AddComponent<engine::RigidBody>().SetMass(600);
    t.AddComponent<engine::ConfigurableJoint>();
    trailer = &t.AddComponent<Trailer>();
    world.Create("Thumb", &t.transform).AddComponent<InteractiveThumb>();
    bed = &world.Create("Bed", &t.transform);
    bed->transform.SetLocalPosition({0, 0.6f, -2});

    engine::SceneObject& machine = world.Create("Machine", &root.transform);
    machine.transform.SetPosition({-20, 0, 5});
    atm = &machine.AddComponent<InteractiveProp>();
    world.Create("LoadThumb", &machine.transform).AddComponent<InteractiveThumb>();
    drop = &world.Create("DropOff", &root.transform);
    drop->transform.SetPosition({50, 0, 0});

    // Created once live, with its references set, as a scene's mission is.
    root.SetActive(false);
    theft = &root.AddComponent<StealingATM>();
    theft->missionID = "stealing_atm";
    theft->type = Mission::Type::SIDE;
    theft->ui = ui;
    // Leaves the timer off at the start press; the first test finds it running once the machine is
    // loaded.
    theft->startTimerAtStart = false;
    theft->trailer = trailer;
    theft->atm = atm;
    theft->stealedAtmContainer = bed;
    theft->endTrigger = drop;
    theft->trailerTargetTextId = "Trailer";
    theft->atmTargetTextId = "Cash machine";
    theft->destinationTargetTextId = "Drop-off";
    root.SetActive(true);
    world.Step();
  }
  // Names the object under the newest camera target. An empty list and a target that has since
  // been destroyed both give an empty string.
  std::string Target() const {
    return theft->camTargets.empty() || !theft->camTargets.back()
               ? ""
               : theft->camTargets.back()->Owner().Name();
  }

  MissionUI* ui = nullptr;
  TrailerConnection* hitch = nullptr;
  Trailer* trailer = nullptr;
  engine::SceneObject* bed = nullptr;
  InteractiveProp* atm = nullptr;
  engine::SceneObject* drop = nullptr;
  StealingATM* theft = nullptr;
};

// Walks through the stages in order: hitch the trailer, load the machine, drive to the drop-off.
// At each one the marker moves on and the matching control appears.
TEST_F(AtmTheftTest, TargetsAndControlsFollowTheHitchAndTheLoad) {
  EXPECT_FALSE(theft->trailerThumb->Owner().ActiveSelf());
  theft->StartMission();
  EXPECT_EQ(Target(), "Trailer");
  EXPECT_TRUE(theft->trailerThumb->Owner().ActiveSelf());
  EXPECT_FALSE(theft->atmThumb->Owner().ActiveSelf()) << "nothing to load into yet";
  // Tried too early on purpose: without a hitched trailer the interaction must not load the
  // machine.
  atm->Interact();
  world.Step(2);
  EXPECT_FALSE(theft->IsAtmInTrailer()) << "no trailer hitched";

  hitch->Connect(*trailer);
  EXPECT_EQ(Target(), "Machine");
  EXPECT_TRUE(theft->atmThumb->Owner().ActiveSelf());
  atm->Interact();
  world.Step(2);
  EXPECT_TRUE(theft->IsAtmInTrailer());
  EXPECT_TRUE(theft->IsTimerActive());
  EXPECT_EQ(atm->OwnerTransform().Parent(), &bed->transform);
  EXPECT_TRUE(drop->ActiveSelf());
  EXPECT_EQ(Target(), "DropOff");

  // Unhitching sends the marker back to the trailer but does not undo the load, so hitching again
  // leads straight to the drop-off and not to the machine.
  hitch->Disconnect();
  EXPECT_FALSE(drop->ActiveSelf()) << "no finish without the trailer";
  EXPECT_EQ(Target(), "Trailer");
  hitch->Connect(*trailer);
  EXPECT_EQ(Target(), "DropOff");
}

// The end unhitches the trailer: that change must not put a marker back for the lock period.
TEST_F(AtmTheftTest, EveryEndPutsTrailerAndMachineBackAndLeavesNoMarker) {
  // One flag drives both ends: a success with the trailer hitched, loaded and moved, and a failure
  // with nothing touched.
  for (bool hitched : {true, false}) {
    // No lock time, so that ShowMission can offer the mission again on the second pass.
    theft->lockMinutesAfterComplete = 0;
    theft->ShowMission();
    world.Step(40);
    theft->StartMission();
    if (hitched) {
      hitch->Connect(*trailer);
      atm->Interact();
      world.Step(2);
      // Well away from the start at (10, 0, 0), so the check below fails unless the end really
      // moves the trailer back.
      trailer->OwnerTransform().SetPosition({30, 0, 8});
    }
    theft->FinishMission(hitched);
    EXPECT_FALSE(atm->Owner().ActiveSelf()) << "the machine is away while locked";
    // Gives a late reaction to the unhitching time to add a marker before the list is checked.
    world.Step(30);
    EXPECT_TRUE(theft->camTargets.empty()) << hitched;
    EXPECT_EQ(trailer->Owner().GetComponent<CameraTarget>(), nullptr) << hitched;
    EXPECT_FALSE(trailer->IsConnected());
    // Flat: nothing stands under it here.
    engine::Vector3 at = trailer->OwnerTransform().Position();
    EXPECT_LT(std::hypot(at.x - 10, at.z), 0.01f) << "back on its spot, not rolled back";
    // The loaded machine was a child of the trailer's bed; it must hang under the mission's root
    // again, or it would travel with the trailer.
    EXPECT_EQ(atm->OwnerTransform().Parent(), &theft->OwnerTransform());
    EXPECT_LT(engine::Vector3::Distance(atm->OwnerTransform().Position(), {-20, 0, 5}), 0.01f);
    EXPECT_FALSE(theft->IsTimerActive());
  }
}

// With a base of 100, a bonus of 50 and a spread of -10 give 100 + 50 - 10 = 140. Bonuses stop
// counting beyond 200, so 1e30 also gives 300. Negative, NaN and infinite bonuses count as 0, but
// the spread still applies: NaN with 3 gives 103.
TEST(BankomatTest, ThePayoutGrowsWithTheBonusInSinglePrecisionAndReadsDamageAsNoBonus) {
  struct Case {
    float bonus;
    int32_t spread;
    int32_t expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0, 0, 100},   {50, -10, 140}, {50, 9, 159},
      {90, 0, 190},  {200, 0, 300},  {1e30f, 0, 300},
      {-40, 0, 100}, {nan, 3, 103},  {std::numeric_limits<float>::infinity(), 0, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(Bankomat::RewardFor(c.bonus, 100, c.spread), c.expected) << c.bonus;
  }
  // A zero or negative width has no range to draw from and gives 0.
  for (int32_t spread : {0, -5}) {
    EXPECT_EQ(Bankomat::DrawSpread(spread), 0);
  }
  // The draw is random, so many are taken; the range includes -10 but not 10.
  for (int i = 0; i < 200; ++i) {
    int32_t s = Bankomat::DrawSpread(10);
    EXPECT_GE(s, -10);
    EXPECT_LT(s, 10);
  }
}

TEST_F(MissionTest, ACashMachinePaysAtTheStartPressAndShowsWhatItPaid) {
  MissionUI& ui = Panel();
  ui.reward = &world.Create("Reward").AddComponent<engine::Text>();
  ui.finalReward = &world.Create("Final").AddComponent<engine::Text>();
  GameState::SetCharityBonus(50);
  auto& m = Add<Bankomat>("cash_machine_1", Mission::Type::INSTANT, &ui);
  // Set by hand in place of a random draw, which makes the payout predictable: 150 for a bonus of
  // 50, plus 4.
  m.generatedRewardSpread = 4;
  m.OnPlayerInMissionTrigger(MissionTriggerType::START, true);
  EXPECT_EQ(ui.reward->text, "154");
  // Read after the offer is shown, so the difference covers the start press alone.
  const int32_t before = Wallet().Money();
  ui.OnStartMission();
  EXPECT_EQ(Wallet().Money(), before + 154);
  EXPECT_EQ(ui.finalReward->text, "154");
  EXPECT_TRUE(ui.finishUI->IsShown());
  // Paid out, the machine cannot be used again straight away.
  EXPECT_FALSE(m.Available());
}

}  // namespace
}  // namespace game::testing
