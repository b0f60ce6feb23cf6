// The people's clips on a built skeleton: every clip finds its bones, gaits swing the limbs in
// opposition, poses put hands, hips and knees where a person's would be, the fall ends lying
// where the get-up starts; and the staged controllers that play them by "stage" and "speed".
#include "engine/animation/HumanoidClips.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidBuilder.h"
#include "engine/animation/HumanoidControllers.h"
#include "engine/core/Log.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {
namespace {

using ClipMaker = std::shared_ptr<const AnimationClip> (*)();

// Plays the humanoid clips on a real skeleton and measures where hands, feet, hips and head end
// up, instead of comparing key values. AllClips lists the makers, and the HumanoidClipsTest
// fixture turns them into one controller with a state per clip, named after it. Pose then picks a
// clip by name and moves it on by hand, without stepping the world, and At, Hand and Foot read the
// result through the rig. StagedControllerTest keeps the same person and rig but swaps in
// ready-made controllers and lets world steps drive them.
const std::vector<ClipMaker>& AllClips() {
  static const std::vector<ClipMaker> clips = {
      HumanoidClips::Idle,     HumanoidClips::Walk,  HumanoidClips::Run,
      HumanoidClips::Sit,      HumanoidClips::Angry, HumanoidClips::WaveHello,
      HumanoidClips::FallDead, HumanoidClips::GetUp, HumanoidClips::Strike,
  };
  return clips;
}

class HumanoidClipsTest : public ::testing::Test {
 protected:
  HumanoidClipsTest() {
    person = &world.Create("Person");
    rig = &HumanoidBuilder::BuildSkeleton(*person);
    auto controller = std::make_shared<AnimatorController>("all");
    for (ClipMaker make : AllClips()) {
      auto clip = make();
      // Pose plays states by clip name, so the names have to differ between clips.
      controller->AddState(clip->Name(), clip);
    }
    animator = &person->AddComponent<Animator>();
    animator->SetController(controller);
  }
  // The pose `seconds` into the named clip.
  void Pose(const std::string& clip, float seconds) {
    // Play must start from 0 even if the clip is playing already: the gait loop below passes times
    // counted from the start, such as 0, 0.05 and 0.1, not the time since the last call.
    animator->Play(clip);
    animator->Update(seconds);
  }
  Vector3 At(HumanBone bone, Vector3 local = {}) const {
    return rig->Bone(bone)->TransformPoint(local);
  }
  // The bone's origin is the elbow, so the hand is a point 0.33 down the bone's own axis and turns
  // with it. Foot does the same from the knee.
  Vector3 Hand(HumanBone lowerArm) const { return At(lowerArm, {0, -0.33f, 0}); }
  Vector3 Foot(HumanBone lowerLeg) const { return At(lowerLeg, {0, -0.45f, 0}); }

  HeadlessWorld world;
  SceneObject* person = nullptr;
  HumanoidRig* rig = nullptr;
  Animator* animator = nullptr;
};

TEST_F(HumanoidClipsTest, EveryClipFindsItsBones) {
  LogCapture log;
  for (ClipMaker make : AllClips()) {
    auto clip = make();
    // Compares pointers: a second call has to hand out the same shared clip, not an equal one.
    EXPECT_EQ(make(), clip) << "built once";
    for (const ClipTrack& track : clip->Tracks()) {
      EXPECT_TRUE(HumanBoneFromName(track.target)) << clip->Name() << " " << track.target;
    }
    // Playing the clip is what would log a track without a target, so the log is read after the
    // loop.
    Pose(clip->Name(), 0.1f);
  }
  EXPECT_FALSE(log.Contains(LogLevel::WARNING, "skipped"));
}

TEST_F(HumanoidClipsTest, GaitsSwingLegsAndArmsInOpposition) {
  struct Gait {
    const char* name;
    ClipMaker make;
    float highestFoot;  // a runner's heel kicks up high
  };
  for (Gait g : {Gait{"Walk", HumanoidClips::Walk, 0.3f}, Gait{"Run", HumanoidClips::Run, 0.7f}}) {
    const char* gait = g.name;
    // The two sides are half a cycle apart, so the checks at 0 are repeated here with left and
    // right exchanged.
    const float half = g.make()->Length() / 2;
    Pose(gait, 0);
    // Left heel strikes at 0: left foot ahead, right behind; the left hand swings back.
    EXPECT_GT(Foot(HumanBone::LEFT_LOWER_LEG).z, 0.1f) << gait;
    EXPECT_LT(Foot(HumanBone::RIGHT_LOWER_LEG).z, -0.05f) << gait;
    EXPECT_LT(Hand(HumanBone::LEFT_LOWER_ARM).z, Hand(HumanBone::RIGHT_LOWER_ARM).z) << gait;
    Pose(gait, half);
    EXPECT_GT(Foot(HumanBone::RIGHT_LOWER_LEG).z, 0.1f) << gait;
    EXPECT_LT(Foot(HumanBone::LEFT_LOWER_LEG).z, -0.05f) << gait;
    EXPECT_GT(Hand(HumanBone::LEFT_LOWER_ARM).z, Hand(HumanBone::RIGHT_LOWER_ARM).z) << gait;
    // Feet stay near the ground and never sink far below it.
    for (float t = 0; t < 2 * half; t += 0.05f) {
      Pose(gait, t);
      for (HumanBone leg : {HumanBone::LEFT_LOWER_LEG, HumanBone::RIGHT_LOWER_LEG}) {
        EXPECT_GT(Foot(leg).y, -0.06f) << gait << " " << t;
        EXPECT_LT(Foot(leg).y, g.highestFoot) << gait << " " << t;
      }
    }
  }
}

TEST_F(HumanoidClipsTest, PosesPutTheBodyWhereAPersonWould) {
  Pose("Sit", 1);
  // Standing, the hips are at 0.95, so sitting lowers them by about 0.42.
  EXPECT_NEAR(At(HumanBone::HIPS).y, 0.53f, 0.05f);
  EXPECT_NEAR(At(HumanBone::LEFT_LOWER_LEG).y, At(HumanBone::LEFT_UPPER_LEG).y,
              0.06f);                                 // thighs level
  EXPECT_GT(At(HumanBone::LEFT_LOWER_LEG).z, 0.35f);  // knees ahead
  EXPECT_NEAR(Foot(HumanBone::LEFT_LOWER_LEG).y, 0, 0.08f);

  Pose("WaveHello", 0.3f);
  // The point 0.23 above the head bone stands for the top of the head, so the hand has to be
  // raised over it while the other arm hangs below 1.0.
  EXPECT_GT(Hand(HumanBone::RIGHT_LOWER_ARM).y, At(HumanBone::HEAD, {0, 0.23f, 0}).y);
  EXPECT_LT(Hand(HumanBone::LEFT_LOWER_ARM).y, 1.0f);
  Vector3 before = Hand(HumanBone::RIGHT_LOWER_ARM);
  Pose("WaveHello", 0.6f);
  EXPECT_GT(Vector3::Distance(before, Hand(HumanBone::RIGHT_LOWER_ARM)), 0.1f);  // it waves

  Pose("Angry", 0.3f);
  EXPECT_GT(Hand(HumanBone::RIGHT_LOWER_ARM).y, 1.3f);  // a raised fist

  // The two times belong together: the hand is high at 0.2 s and out in front by 0.34 s, which is
  // the blow itself.
  Pose("Strike", 0.2f);
  EXPECT_GT(Hand(HumanBone::RIGHT_LOWER_ARM).y, 1.6f);  // wound up overhead
  Pose("Strike", 0.34f);
  EXPECT_GT(Hand(HumanBone::RIGHT_LOWER_ARM).z, 0.2f);  // swung through in front
}

TEST_F(HumanoidClipsTest, FallEndsLyingWhereTheGetUpStarts) {
  // Five seconds run past the end of the clip, so this is the pose it holds, not one on the way
  // down.
  Pose("FallDead", 5);
  EXPECT_LT(At(HumanBone::HIPS).y, 0.25f);
  EXPECT_LT(At(HumanBone::HEAD).y, 0.35f);
  EXPECT_LT(At(HumanBone::HEAD).z, At(HumanBone::HIPS).z);  // on the back: the head behind
  std::vector<Vector3> lying;
  for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
    lying.push_back(At(static_cast<HumanBone>(b)));
  }
  // The first frame of the get-up has to match the held fall bone by bone, or the body would jump
  // when one follows the other.
  Pose("GetUp", 0);
  for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
    EXPECT_LT(Vector3::Distance(lying[static_cast<size_t>(b)], At(static_cast<HumanBone>(b))),
              0.06f)
        << HumanBoneName(static_cast<HumanBone>(b));
  }
  Pose("GetUp", 5);
  for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
    Transform& t = *rig->Bone(static_cast<HumanBone>(b));
    // Identity is the rest rotation of the skeleton, so the get-up hands over a plain standing
    // body.
    EXPECT_TRUE(Quaternion::ApproxEqual(t.LocalRotation(), Quaternion::Identity(), 1e-3f))
        << HumanBoneName(static_cast<HumanBone>(b));
  }
  EXPECT_NEAR(At(HumanBone::HIPS).y, 0.95f, 1e-3f);
}

class StagedControllerTest : public HumanoidClipsTest {
 protected:
  void Use(const StagedControllerOptions& options) {
    animator->SetController(HumanoidControllers::Staged(options));
    // One step enters the starting state, so State has a name to give.
    world.Step(1);
  }
  std::string State() const { return std::string(animator->GetCurrentStateInfo().name); }
};

TEST_F(StagedControllerTest, PedestrianWalksBySpeedFallsAndGetsUp) {
  animator->SetController(HumanoidControllers::Locomotion());
  world.Step(1);
  EXPECT_EQ(State(), "Locomotion");
  // Standing still the feet stay together; walking they part.
  world.Step(30);
  EXPECT_LT(std::fabs(Foot(HumanBone::LEFT_LOWER_LEG).z - Foot(HumanBone::RIGHT_LOWER_LEG).z),
            0.05f);
  animator->SetFloat("speed", 1);
  float widest = 0;
  // Walking feet pass each other, so a single frame could find them together. The widest gap over
  // a second does not depend on the moment chosen.
  for (int i = 0; i < 60; ++i) {
    world.Step(1);
    widest = std::max(
        widest, std::fabs(Foot(HumanBone::LEFT_LOWER_LEG).z - Foot(HumanBone::RIGHT_LOWER_LEG).z));
  }
  EXPECT_GT(widest, 0.4f);
  animator->SetInteger("stage", -1);
  world.Step(90);
  EXPECT_EQ(State(), "Down");
  EXPECT_LT(At(HumanBone::HIPS).y, 0.25f);
  animator->SetInteger("stage", 0);
  world.Step(2);
  // Two frames in, the blend out of Down is still running, so GetUp shows as the next state.
  EXPECT_EQ(animator->GetNextStateInfo().name, "GetUp");
  // 140 frames are about 2.3 s, half a second more than the get-up itself.
  world.Step(140);  // the 1.8 s get-up and its blend out
  EXPECT_EQ(State(), "Locomotion");
  EXPECT_NEAR(At(HumanBone::HIPS).y, 0.95f, 0.04f);
}

TEST_F(StagedControllerTest, PosesByStageAndAStrikeOnTheTrigger) {
  StagedControllerOptions options;
  // Stages not listed here keep their usual meaning: the cases below expect 1 to give Locomotion
  // and -1 to give Down.
  options.poses = {{0, "Seated", HumanoidClips::Sit()},
                   {5, "Hello", HumanoidClips::WaveHello()},
                   {3, "Angry", HumanoidClips::Angry()}};
  options.strikeTrigger = "fire";
  Use(options);
  EXPECT_EQ(State(), "Seated");  // a pose at stage 0 is where it starts
  EXPECT_FALSE(animator->IsInTransition());
  struct Case {
    int stage;
    const char* state;
  };
  // The last case goes from Down straight to a pose, and half a second has to be enough for it,
  // with no full get-up in between.
  for (Case c : std::vector<Case>{{5, "Hello"},
                                  {3, "Angry"},
                                  {0, "Seated"},
                                  {1, "Locomotion"},
                                  {-1, "Down"},
                                  {5, "Hello"}}) {
    animator->SetInteger("stage", c.stage);
    world.Step(30);
    EXPECT_EQ(State(), c.state) << c.stage;
  }
  // The strike is tried from Locomotion, and one second later the body has to be back there
  // without another parameter being set.
  animator->SetInteger("stage", 1);
  world.Step(30);
  animator->ResetTrigger("fire");
  animator->SetTrigger("fire");
  world.Step(2);
  EXPECT_EQ(animator->GetNextStateInfo().name, "Strike");
  world.Step(60);
  EXPECT_EQ(State(), "Locomotion");
}

}  // namespace
}  // namespace engine::testing
