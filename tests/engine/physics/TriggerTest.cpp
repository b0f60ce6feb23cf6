// Trigger contacts: who hears enter, stay and exit, and what a volume that is switched off,
// deactivated or destroyed while something stands in it reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsTesting.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// These tests move colliders in and out of trigger volumes and read what ContactLog components
// heard, as strings made of an event kind and the other object's name. The table test runs one
// script for every case: start outside, jump inside, apply the case's action, leave, then compare
// the phases heard. The single tests after it cover sleeping bodies, several colliders, who is
// told, moving sensors, a flag changed at run time and a hook that switches off its own volume. An
// enter takes the place of the stay in its step, so counts depend on the exact number of steps. An
// exit is reported only when the two part while both are still in the world.
enum class Mover { DYNAMIC, KINEMATIC, STATIC };
// LAYERS_OFF is applied before the first step, so that no contact can begin. The other actions,
// apart from NONE, are carried out while the mover stands inside the volume.
enum class Action {
  NONE,
  DISABLE_VOLUME,
  REENABLE_VOLUME,  // disabled for a step, then enabled again while still inside
  DEACTIVATE_VOLUME,
  DESTROY_MOVER,
  DEACTIVATE_MOVER,
  LAYERS_OFF,
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
struct TriggerCase {
  const char* name;
  Mover mover;
  Action action;
  std::vector<std::string> expected;  // the volume's phases, repeats folded
};

class TriggerTable : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTable, VolumeHearsWhatTheCaseSays) {
  const TriggerCase& c = GetParam();
  const int MOVER_LAYER = 8, VOLUME_LAYER = 9;
  SceneObject& volume = Object("Volume", {0, 0, 0});
  volume.SetLayer(VOLUME_LAYER);
  BoxCollider& box = Box(volume, {2, 2, 2}, true);
  auto& log = volume.AddComponent<ContactLog>();

  SceneObject& mover = Object("Mover", {-5, 0, 0});
  mover.SetLayer(MOVER_LAYER);
  Sphere(mover);
  // A static mover is a collider without any body. The other two get a body with gravity off, so
  // the mover changes place only when the test moves it.
  if (c.mover != Mover::STATIC) {
    Body(mover, false, c.mover == Mover::KINEMATIC);
  }
  if (c.action == Action::LAYERS_OFF) {
    physics.SetLayerCollision(MOVER_LAYER, VOLUME_LAYER, false);
  }
  // These steps run with the mover well outside: it stands at x = -5 and the volume ends at -1. An
  // enter can therefore only come from the move below.
  Steps(2);
  mover.transform.SetPosition({0.2f, 0, 0});
  // Three steps inside give one enter and two stays, which fold to enter, stay.
  Steps(3);
  switch (c.action) {
    case Action::DISABLE_VOLUME:
      box.SetEnabled(false);
      break;
    case Action::REENABLE_VOLUME:
      box.SetEnabled(false);
      // The world has to run without the volume for the old contact to be forgotten. That is why a
      // second enter follows, with no exit before it.
      Steps(2);
      box.SetEnabled(true);
      break;
    case Action::DEACTIVATE_VOLUME:
      volume.SetActive(false);
      break;
    case Action::DESTROY_MOVER:
      Destroy(mover);
      break;
    case Action::DEACTIVATE_MOVER:
      mover.SetActive(false);
      break;
    case Action::NONE:
    case Action::LAYERS_OFF:
      break;
  }
  Steps(3);
  // A destroyed mover no longer exists after the steps above, so its reference must not be used
  // here.
  if (c.action != Action::DESTROY_MOVER) {
    // At x = 5 the mover is clear of the volume, which ends at x = 1. This is the move that brings
    // the exit in cases where the contact is still known.
    mover.transform.SetPosition({5, 0, 0});
  }
  Steps(3);
  if (c.action == Action::DISABLE_VOLUME || c.action == Action::DEACTIVATE_VOLUME) {
    // Switched on again once the mover has gone: nothing to report either.
    box.SetEnabled(true);
    volume.SetActive(true);
    Steps(2);
  }
  // The order matters as well as the content, and an empty expected list means that the volume
  // heard nothing at all.
  EXPECT_THAT(log.Phases(), ElementsAreArray(c.expected));
}

// Silence has two causes in this table: a pair in which neither side has a body, and a pair of
// layers switched off. Taking either partner away during contact ends the list after stay, without
// an exit. The function at the end turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTable,
    ::testing::Values(TriggerCase{"DynamicBody",
                                  Mover::DYNAMIC,
                                  Action::NONE,
                                  {"trigger-enter", "trigger-stay", "trigger-exit"}},
                      TriggerCase{"KinematicBody",
                                  Mover::KINEMATIC,
                                  Action::NONE,
                                  {"trigger-enter", "trigger-stay", "trigger-exit"}},
                      TriggerCase{"StaticColliderIsSilent", Mover::STATIC, Action::NONE, {}},
                      TriggerCase{"LayerPairOff", Mover::DYNAMIC, Action::LAYERS_OFF, {}},
                      TriggerCase{"VolumeDisabledInsideReportsNoExit",
                                  Mover::DYNAMIC,
                                  Action::DISABLE_VOLUME,
                                  {"trigger-enter", "trigger-stay"}},
                      TriggerCase{"VolumeEnabledAgainInsideEnters",
                                  Mover::DYNAMIC,
                                  Action::REENABLE_VOLUME,
                                  {"trigger-enter", "trigger-stay", "trigger-enter", "trigger-stay",
                                   "trigger-exit"}},
                      TriggerCase{"VolumeDeactivatedInsideReportsNoExit",
                                  Mover::KINEMATIC,
                                  Action::DEACTIVATE_VOLUME,
                                  {"trigger-enter", "trigger-stay"}},
                      TriggerCase{"MoverDestroyedInsideReportsNoExit",
                                  Mover::DYNAMIC,
                                  Action::DESTROY_MOVER,
                                  {"trigger-enter", "trigger-stay"}}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

using TriggerTest = PhysicsTest;

TEST_F(TriggerTest, StayKeepsComingForABodyAsleepInside) {
  SceneObject& floor = Object("Floor", {0, -0.5f, 0});
  Box(floor, {10, 1, 10});
  // The volume reaches from y = 0 to 2 and so holds the whole resting car, which spans 0 to 1. The
  // floor touches it too, but neither of those two has a body, so the floor adds no events.
  SceneObject& finish = Object("Finish", {0, 1, 0});
  Box(finish, {4, 2, 4}, true);
  auto& log = finish.AddComponent<ContactLog>();
  SceneObject& car = Object("Car", {0, 0.5f, 0});
  Box(car);
  RigidBody& body = Body(car);
  Steps(200);  // four seconds: long enough to fall asleep
  EXPECT_TRUE(body.IsSleeping());
  // The enter and the stays from before the car slept are dropped, so that only steps with a
  // sleeping body are counted.
  log.events.clear();
  Steps(10);
  // One collider over ten steps gives ten stays. A sleeping body must not drop out of the contact
  // reports.
  EXPECT_EQ(log.Count("trigger-stay"), 10);
}

TEST_F(TriggerTest, StayComesEveryStepForEachOverlappingCollider) {
  SceneObject& volume = Object("Volume", {0, 0, 0});
  Box(volume, {4, 4, 4}, true);
  auto& log = volume.AddComponent<ContactLog>();
  SceneObject& car = Object("Car", {0, 0, 0});
  Body(car, false);
  Sphere(car);
  SceneObject& bumper = Object("Bumper", {1, 0, 0}, &car.transform);
  // The bumper has no body of its own and joins the car's, giving that body two colliders inside
  // the volume.
  Box(bumper, {0.5f, 0.5f, 0.5f});
  Steps(3);
  log.events.clear();
  Steps(4);
  // Stays are counted per collider and not per body: 4 steps * 2 colliders = 8.
  EXPECT_EQ(log.Count("trigger-stay"), 8);
  // The event names the object that holds the collider, here the bumper, although the body belongs
  // to the car.
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "trigger-stay Bumper"), 4);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "trigger-stay Car"), 4);
}

TEST_F(TriggerTest, ContactsReachTheColliderObjectAndItsBodyObject) {
  SceneObject& volume = Object("Volume", {0, 0, 0});
  Box(volume, {2, 2, 2}, true);
  auto& volumeLog = volume.AddComponent<ContactLog>();
  // The body's object hangs at y = 5, far above the volume, and has no collider. Whatever its log
  // hears must come through a limb.
  SceneObject& ragdoll = Object("Pedestrian", {0, 5, 0});
  Body(ragdoll, false);
  auto& bodyLog = ragdoll.AddComponent<ContactLog>();
  SceneObject& limb = Object("Arm", {0.5f, 0, 0}, &ragdoll.transform);
  Sphere(limb, 0.3f);
  auto& limbLog = limb.AddComponent<ContactLog>();
  // A limb with a body of its own is not part of the pedestrian's body.
  SceneObject& leg = Object("Leg", {-0.5f, 0, 0}, &ragdoll.transform);
  Sphere(leg, 0.3f);
  RigidBody& legBody = Body(leg, false);
  Steps(2);
  EXPECT_EQ(limb.GetComponent<SphereCollider>()->AttachedRigidBody(),
            ragdoll.GetComponent<RigidBody>());
  EXPECT_EQ(leg.GetComponent<SphereCollider>()->AttachedRigidBody(), &legBody);
  // Two steps give one enter and one stay.
  EXPECT_THAT(limbLog.events, ElementsAre("trigger-enter Volume", "trigger-stay Volume"));
  // A single pair of events shows that the leg, which is inside the volume too, does not report to
  // this body.
  EXPECT_THAT(bodyLog.events, ElementsAre("trigger-enter Volume", "trigger-stay Volume"));
  // The volume hears one enter for each limb, since each has its own collider.
  EXPECT_EQ(volumeLog.Count("trigger-enter"), 2);
  EXPECT_NE(std::find(volumeLog.events.begin(), volumeLog.events.end(), "trigger-enter Arm"),
            volumeLog.events.end());
  EXPECT_NE(std::find(volumeLog.events.begin(), volumeLog.events.end(), "trigger-enter Leg"),
            volumeLog.events.end());
}

TEST_F(TriggerTest, TriggerUnderAKinematicBodyFollowsItIntoStaticGeometry) {
  SceneObject& wall = Object("Wall", {10, 0, 0});
  Box(wall, {1, 4, 4});
  auto& wallLog = wall.AddComponent<ContactLog>();
  SceneObject& truck = Object("Truck", {0, 0, 0});
  Body(truck, false, true);
  SceneObject& sensor = Object("Sensor", {2, 0, 0}, &truck.transform);
  Sphere(sensor, 0.5f, true);
  auto& sensorLog = sensor.AddComponent<ContactLog>();
  // -1 means that the sensor has not touched the wall yet. The loop ends at the first enter, so
  // the truck's position is that of the step in which it happened.
  int enteredAtStep = -1;
  // The truck must cover 7 m at 0.25 m a step, which takes 28 steps. The limit of 60 only stops a
  // run in which the enter never comes.
  for (int step = 0; step < 60 && enteredAtStep < 0; ++step) {
    truck.transform.SetPosition(truck.transform.Position() + Vector3{0.25f, 0, 0});
    Steps(1);
    if (sensorLog.Count("trigger-enter") > 0) {
      enteredAtStep = step;
    }
  }
  // The sensor's centre is at truck x + 2: its surface meets the wall's at x = 9.5 - 0.5.
  ASSERT_GE(enteredAtStep, 0);
  // The tolerance is a little more than one move of 0.25 m, because contact can only be noticed at
  // the end of a step.
  EXPECT_NEAR(truck.transform.Position().x + 2.0f, 9.0f, 0.3f);
  // The wall has no body. The truck's kinematic one is enough for the pair to report, and both
  // sides hear it.
  EXPECT_THAT(wallLog.events, ElementsAre("trigger-enter Sensor"));
  // The speed follows from the moves: 0.25 m / 0.02 s = 12.5 m/s.
  EXPECT_NEAR(truck.GetComponent<RigidBody>()->Velocity().x, 12.5f, 0.01f);
}

TEST_F(TriggerTest, TriggerFlagSwitchedAtRunTimeLetsABodyFallThrough) {
  SceneObject& floor = Object("Floor", {0, 0, 0});
  BoxCollider& floorBox = Box(floor, {10, 1, 10});
  auto& floorLog = floor.AddComponent<ContactLog>();
  SceneObject& crate = Object("Crate", {0, 1.5f, 0});
  Box(crate);
  Body(crate);
  Steps(60);
  // The floor's top is at 0.5 and the crate's half height is 0.5, so it comes to rest at y = 1.
  EXPECT_NEAR(crate.transform.Position().y, 1.0f, 0.05f);
  EXPECT_EQ(floorLog.Count("collision-enter"), 1);
  // The crate is lying still on the floor and nobody calls WakeUp. Changing the flag has to be
  // enough to set it falling.
  floorBox.SetIsTrigger(true);
  Steps(3);
  // The solid contact turns into a trigger contact, which starts with an enter of its own.
  EXPECT_EQ(floorLog.Count("trigger-enter"), 1);
  Steps(60);
  // After 63 steps of free fall the crate is nearly 8 m lower, far past the floor's underside at y
  // = -0.5, so the exit has come as well.
  EXPECT_LT(crate.transform.Position().y, -3.0f);
  EXPECT_EQ(floorLog.Count("trigger-exit"), 1);
}

TEST_F(TriggerTest, DisablingTheVolumeInsideItsOwnHookIsSafe) {
  SceneObject& volume = Object("Volume", {0, 0, 0});
  BoxCollider& box = Box(volume, {2, 2, 2}, true);
  auto& log = volume.AddComponent<ContactLog>();
  // This hook runs while the step's contacts are being reported, so the volume changes in the
  // middle of that delivery.
  log.onEvent = [&](const std::string& kind, Collider&) {
    if (kind == "trigger-enter") {
      box.SetEnabled(false);
    }
  };
  // This second listener sits on the same object and is added after the first. It shows whether
  // delivery goes on once the first has switched the volume off.
  auto& later = volume.AddComponent<ContactLog>();
  SceneObject& a = Object("A", {0, 0, 0});
  Sphere(a);
  Body(a, false);
  SceneObject& b = Object("B", {0.3f, 0, 0});
  Sphere(b);
  Body(b, false);
  // Both spheres start inside, so this step has two enters for two listeners. Only the first of
  // those four reports may be delivered.
  Steps(1);
  // The first enter turned the volume off: nothing else of it is reported, and no exit comes.
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.Count("trigger-enter"), 1);
  EXPECT_THAT(later.events, IsEmpty());
  Steps(2);
  EXPECT_EQ(log.events.size(), 1u);
  // The hook has to go first, or the next enter would switch the volume off again.
  log.onEvent = nullptr;
  box.SetEnabled(true);
  Steps(1);
  // Both bodies count as newly entered, since the earlier contact was dropped. The order of two
  // enters within one step is left open.
  EXPECT_THAT(later.events, UnorderedElementsAre("trigger-enter A", "trigger-enter B"));
}

}  // namespace
}  // namespace engine::testing
