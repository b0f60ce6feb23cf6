/*
 * Tests parts that blend between a closed and an open pose over time, with the thumbs, sounds and
 * trigger volumes attached to them. Interact flips the state at once, then a routine moves the
 * pose frame by frame and reports the end later, so state, pose and notices change at different
 * moments. The tests step a headless world by hand to pin down those moments. The last group
 * drives a gate through a volume that counts the colliders inside it.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/interaction/DependedInteractiveThumb.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/interaction/InteractiveSound.h"
#include "game/interaction/InteractiveTransform.h"
#include "game/interaction/InteractiveTransformOpener.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// A motion of one second takes four of these frames, and a quarter has an exact float value, so
// the timer lands exactly on its end.
constexpr float FRAME = 0.25f;

float Yaw(const engine::SceneObject& o) {
  return o.transform.LocalEulerAngles().y;
}

class InteractiveObjectTest : public ::testing::Test {
 protected:
  // A door hinge at (1, 0, 2) that yaws 60 degrees open.
  InteractiveCarPart& Door() {
    engine::SceneObject& hinge = world.Create("Door FL");
    // The hinge sleeps until its position and target rotation are set, so the component wakes with
    // the right closed pose.
    hinge.SetActive(false);
    hinge.transform.SetLocalPosition({1, 0, 2});
    InteractiveCarPart& door = hinge.AddComponent<InteractiveCarPart>();
    door.rotateOnInteract = true;
    door.targetLocalRotation = {0, 60, 0};
    door.onInteractionStateChanged.Add([this](bool on) { events.push_back(on ? "start" : "end"); });
    hinge.SetActive(true);
    return door;
  }

  engine::testing::HeadlessWorld world;
  std::vector<std::string> events;
};

TEST_F(InteractiveObjectTest, ADoorReachesItsOpenPoseInTheFourthStepAndThenFinishes) {
  InteractiveCarPart& door = Door();
  std::vector<bool> seenByOnInteract;
  // Records the state as listeners see it: onInteract runs after the flip, so they read the new
  // state, not the old one.
  door.onInteract.AddListener([&] { seenByOnInteract.push_back(door.IsOpened()); });
  door.Interact();
  EXPECT_TRUE(door.IsOpened()) << "the state flips at the start";
  EXPECT_EQ(seenByOnInteract, std::vector<bool>{true});
  EXPECT_EQ(events, std::vector<std::string>{"start"});

  EXPECT_NEAR(Yaw(door.Owner()), 0, 1e-3);
  // Interact ran outside a frame, so its one-frame wait ends in the next frame.
  std::vector<float> yaws;
  for (int step = 0; step < 4; ++step) {
    world.Step(1, FRAME);
    yaws.push_back(Yaw(door.Owner()));
  }
  EXPECT_LT(yaws[0], yaws[1]);
  EXPECT_LT(yaws[2], 60 - 1);
  EXPECT_NEAR(yaws[3], 60, 1e-3) << "the fourth step lands on the open pose";
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  world.Step(1, FRAME);  // the timer sat exactly on `time`: one more step, still open
  EXPECT_NEAR(Yaw(door.Owner()), 60, 1e-3);
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  // The end is reported in the sixth step, 1.5 seconds after Interact, though the door has stood
  // open since the fourth. Code that waits for the end must allow for the two extra frames.
  world.Step(1, FRAME);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_NEAR(door.Owner().transform.LocalPosition().z, 2, 1e-6) << "position untouched";
}

TEST_F(InteractiveObjectTest, ClosingRunsBetweenTheStoredPosesNotFromWhereItIs) {
  InteractiveCarPart& door = Door();
  door.Interact();
  world.Step(10, FRAME);
  door.Owner().transform.SetLocalEulerAngles({0, 20, 0});  // knocked
  door.Interact();
  EXPECT_FALSE(door.IsOpened());
  world.Step(1, FRAME);
  // A quarter of the way from the stored 60 back to 0 is 45. Starting from the knocked pose of 20
  // would give 15.
  EXPECT_NEAR(Yaw(door.Owner()), 45, 1.5) << "a quarter of the way back from the open pose";
  world.Step(10, FRAME);
  // Folds the angle into -180 to 180, so that a yaw just below 360 counts as close to 0: 359.9995
  // becomes -0.0005.
  EXPECT_NEAR(std::fmod(Yaw(door.Owner()) + 180, 360) - 180, 0, 1e-3);
}

TEST_F(InteractiveObjectTest, APartThatNeitherMovesNorTurnsStillFlipsAndTakesItsTime) {
  engine::SceneObject& o = world.Create("Window");
  InteractiveCarPart& window = o.AddComponent<InteractiveCarPart>();
  window.onInteractionStateChanged.Add([this](bool on) { events.push_back(on ? "start" : "end"); });
  // Moved after the component woke, so its stored pose is a different one. The last check shows
  // that a part with no motion set never writes its position back.
  o.transform.SetLocalPosition({3, 3, 3});
  window.Interact();
  world.Step(4, FRAME);
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  world.Step(2, FRAME);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(window.IsOpened());
  EXPECT_EQ(o.transform.LocalPosition(), (engine::Vector3{3, 3, 3}));
}

TEST_F(InteractiveObjectTest, DisablingMidwayLeavesAnIntermediatePoseWithoutTheFinish) {
  InteractiveCarPart& door = Door();
  door.Interact();
  world.Step(3, FRAME);
  // Disabling stops the routine at 0.75 of its time. The state was flipped at the start and stays
  // open, but the end notice never comes, so a listener must not count on a start being followed
  // by an end.
  door.SetEnabled(false);
  world.Step(10, FRAME);
  EXPECT_TRUE(door.IsOpened());
  EXPECT_GT(Yaw(door.Owner()), 1);
  EXPECT_LT(Yaw(door.Owner()), 59);
  EXPECT_EQ(events, std::vector<std::string>{"start"});
}

TEST_F(InteractiveObjectTest, InteractDuringAnInteractionFlipsAgainAndBothFinish) {
  InteractiveCarPart& door = Door();
  door.Interact();
  world.Step(2, FRAME);
  // The first routine is not cancelled, so two run side by side and both write the pose. The later
  // one finishes last and decides where the door rests, which matches the flipped state.
  door.Interact();
  EXPECT_FALSE(door.IsOpened());
  world.Step(10, FRAME);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "end", "end"}));
  EXPECT_NEAR(std::fmod(Yaw(door.Owner()) + 180, 360) - 180, 0, 1e-3)
      << "the later routine ends last, closed";
}

TEST_F(InteractiveObjectTest, AZeroTimeWhilePausedLandsWithoutNaN) {
  InteractiveCarPart& door = Door();
  door.time = 0;
  // With no duration and no passing time, a plain timer / time would be 0 / 0, which is NaN and
  // would spoil the rotation. The door has to land on its open pose instead.
  engine::Time::SetTimeScale(0);
  door.Interact();
  world.Step(3, FRAME);
  EXPECT_FALSE(std::isnan(Yaw(door.Owner())));
  EXPECT_NEAR(Yaw(door.Owner()), 60, 1e-3);
}

TEST_F(InteractiveObjectTest, MovingTransformsBlendTheirPositionToo) {
  engine::SceneObject& o = world.Create("Gate");
  o.SetActive(false);
  InteractiveTransform& gate = o.AddComponent<InteractiveTransform>();
  gate.moveOnInteract = true;
  gate.targetLocalPosition = {0, 4, 0};
  gate.time = 1;
  o.SetActive(true);
  gate.Interact();
  world.Step(2, FRAME);
  // Two frames are 0.5 of the one-second time, so the gate is halfway to 4.
  EXPECT_NEAR(o.transform.LocalPosition().y, 2, 1e-4);
  world.Step(2, FRAME);
  EXPECT_NEAR(o.transform.LocalPosition().y, 4, 1e-4);
  EXPECT_TRUE(gate.IsAvailable());
}

TEST_F(InteractiveObjectTest, ADependentThumbShowsOnlyOnceTheOpeningHasFinished) {
  InteractiveCarPart& trunk = Door();
  engine::SceneObject& cargo = world.Create("Cargo thumb");
  cargo.SetActive(false);
  engine::SceneObject& control = world.Create("Control");
  DependedInteractiveThumb& thumb = cargo.AddComponent<DependedInteractiveThumb>();
  thumb.dependedObject = &trunk;
  thumb.thumbObject = &control;
  // Waking attaches the thumb to the part it depends on and hides its control object, since the
  // part is closed.
  cargo.SetActive(true);
  EXPECT_FALSE(thumb.IsVisible()) << "hidden at once on a closed part";
  EXPECT_FALSE(control.ActiveSelf());
  ASSERT_EQ(trunk.dependedObjects.size(), 1u);
  // Returns true for a thumb that is already in the list without adding it twice. AttachThumb
  // differs: it returns false for a repeat.
  EXPECT_TRUE(trunk.AttachDependedThumb(thumb)) << "already present";
  EXPECT_EQ(trunk.dependedObjects.size(), 1u);

  trunk.Interact();
  world.Step(4, FRAME);
  // The pose is fully open after four steps, but the thumb waits for the end notice, which comes
  // in the sixth.
  EXPECT_FALSE(thumb.IsVisible()) << "not while opening";
  world.Step(2, FRAME);
  EXPECT_TRUE(thumb.IsVisible());
  EXPECT_TRUE(control.ActiveSelf());

  trunk.Interact();
  world.Step(6, FRAME);
  EXPECT_FALSE(thumb.IsVisible());
  EXPECT_TRUE(trunk.DetachDependedThumb(thumb));
  EXPECT_FALSE(trunk.DetachDependedThumb(thumb));
}

TEST_F(InteractiveObjectTest, ThumbsAttachOnceAndTapsInteract) {
  InteractiveCarPart& door = Door();
  engine::SceneObject& o = world.Create("Handle");
  o.SetActive(false);
  InteractiveThumb& thumb = o.AddComponent<InteractiveThumb>();
  thumb.attachedObject = &door;
  o.SetActive(true);
  ASSERT_EQ(door.attachedThumbs.size(), 1u);
  EXPECT_FALSE(door.AttachThumb(thumb));
  // A tap on the thumb is passed on to the attached part, which flips as if Interact had been
  // called on it.
  thumb.OnInteract();
  EXPECT_TRUE(door.IsOpened());
  EXPECT_TRUE(door.DetachThumb(thumb));
  EXPECT_FALSE(door.DetachThumb(thumb));
}

TEST_F(InteractiveObjectTest, SoundsFollowTheStateAndTheSourceIsMadeOnce) {
  engine::SceneObject& hinge = world.Create("Hood");
  hinge.SetActive(false);
  InteractiveCarPart& hood = hinge.AddComponent<InteractiveCarPart>();
  InteractiveSound& sound = hinge.AddComponent<InteractiveSound>();
  sound.open = engine::ClipSynth::DoorOpen();
  sound.close = engine::ClipSynth::DoorClose();
  // The sound makes and sets up its own audio source on waking; the checks below read the settings
  // it chose.
  hinge.SetActive(true);
  ASSERT_TRUE(sound.source);
  engine::AudioSource& source = *sound.source;
  EXPECT_FLOAT_EQ(source.spatialBlend, 1);
  EXPECT_FLOAT_EQ(source.maxDistance, 50);
  EXPECT_FLOAT_EQ(source.minDistance, 0);
  EXPECT_EQ(source.rolloff, engine::AudioRolloff::LINEAR);
  EXPECT_FALSE(source.playOnAwake);

  hood.Interact();
  ASSERT_EQ(source.OneShotCount(), 1);
  hinge.SetActive(false);
  hinge.SetActive(true);
  EXPECT_EQ(hinge.GetComponents<engine::AudioSource>().size(), 1u) << "reused, not added again";
  // The hood kept its open state while it was off, so this call closes it and plays a sound on the
  // reused source.
  hood.Interact();
  EXPECT_GE(sound.source->OneShotCount(), 1);
  EXPECT_FALSE(hood.IsOpened());
}

constexpr int CAR_LAYER = 9;
// Any layer other than the car layer would do; it stands for objects that the opener's mask leaves
// out.
constexpr int OTHER_LAYER = 3;

class OpenerTest : public ::testing::Test {
 protected:
  // The box spans -3 to 3 in x and z around the origin. The mask and the gate are set before the
  // first step, so the opener has them before any collider can enter.
  void SetUp() override {
    engine::SceneObject& volume = world.Create("Garage volume");
    volume.AddComponent<engine::BoxCollider>().SetSize({6, 4, 6});
    opener = &volume.AddComponent<InteractiveTransformOpener>();
    opener->mask = engine::LayerMask::Of(CAR_LAYER);
    engine::SceneObject& door = world.Create("Garage door");
    gate = &door.AddComponent<InteractiveTransform>();
    gate->time = 0.1f;
    opener->transforms.emplace_back(gate);
  }
  void Steps(int count) { world.Step(count, engine::TimeState::FIXED_STEP_SECONDS); }
  engine::SceneObject& Car(const std::string& name, int layer = CAR_LAYER) {
    engine::SceneObject& car = world.Create(name);
    car.SetLayer(layer);
    // Starts far outside the box, so that entering it is a separate event. The body is kinematic,
    // so gravity does not move it and only MoveIn and MoveOut do.
    car.transform.SetPosition({-50, 0, 0});
    car.AddComponent<engine::SphereCollider>();
    car.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    return car;
  }
  void MoveIn(engine::SceneObject& car) { car.transform.SetPosition({0, 0, 0}); }
  void MoveOut(engine::SceneObject& car) { car.transform.SetPosition({50, 0, 0}); }

  engine::testing::HeadlessWorld world;
  InteractiveTransformOpener* opener = nullptr;
  InteractiveTransform* gate = nullptr;
};

TEST_F(OpenerTest, OpensForTheFirstAndClosesAfterTheLastMaskedCollider) {
  engine::SceneObject& first = Car("First");
  engine::SceneObject& second = Car("Second");
  // Lets physics take in both cars outside the volume before one is moved in.
  Steps(2);
  MoveIn(first);
  Steps(2);
  EXPECT_TRUE(gate->IsOpened());
  MoveIn(second);
  Steps(2);
  EXPECT_EQ(opener->InsideCount(), 2);
  MoveOut(first);
  // Going from two colliders to one must not close the gate; only the step from one to none does.
  // The long wait would reveal a late close.
  Steps(20);
  EXPECT_TRUE(gate->IsOpened()) << "the second car is still inside";
  MoveOut(second);
  Steps(2);
  EXPECT_FALSE(gate->IsOpened());
}

TEST_F(OpenerTest, IgnoresCollidersOutsideItsMask) {
  // Built just like the cars except for its layer, so only the mask can keep it from opening the
  // gate.
  engine::SceneObject& walker = Car("Walker", OTHER_LAYER);
  Steps(2);
  MoveIn(walker);
  Steps(3);
  EXPECT_FALSE(gate->IsOpened());
  EXPECT_EQ(opener->InsideCount(), 0);
}

TEST_F(OpenerTest, ACarDestroyedInsideClosesTheGate) {
  engine::SceneObject& car = Car("Wreck");
  Steps(2);
  MoveIn(car);
  Steps(2);
  ASSERT_TRUE(gate->IsOpened());
  // The car goes away without ever moving out of the volume. The opener must still drop it from
  // its count, or the gate would stay open for good.
  world.engine.Destroy(car);
  Steps(3);
  EXPECT_FALSE(gate->IsOpened());
}

}  // namespace
}  // namespace game
