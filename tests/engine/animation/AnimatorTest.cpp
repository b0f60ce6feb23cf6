// The animator's state machine: parameters, transitions by condition and exit time, blends by
// a float, state behaviours, switching off, clones. Clips here hold constant angles on one
// child ("Arm") so poses read back exactly.
#include "engine/animation/Animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {
namespace {

// Builds small controllers from one-angle clips and steps a headless world, so the arm's angle
// tells which state plays and how far a blend has come. The AnimatorTest fixture holds the world
// and a person with an "Arm" child, and its Use installs a controller whose first state is entered
// on the next step. Parameters are set between steps and acted on by the following update, so a
// test has to step before it reads state or pose. A step is 1/60 s, which turns frame counts into
// blend and clip times. StageTest adds a ready set of states picked by one integer.
std::shared_ptr<const AnimationClip> Hold(const std::string& name, float degrees,
                                          float lengthSeconds = 1, bool loop = true) {
  auto clip = std::make_shared<AnimationClip>(name, lengthSeconds, loop);
  clip->Curve("Arm", ClipChannel::ROTATION_X, {{0, degrees}});
  return clip;
}

// Counts entries per animator and, when `param` is set, writes the entry count into it.
class EntryCounter final : public StateMachineBehaviour {
 public:
  explicit EntryCounter(std::string param = "") : param_(std::move(param)) {}
  // Records first and writes after, so the first entry writes 1. One instance may serve several
  // animators: the count is shared between them, while the parameter is written to the animator
  // passed in.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
    entries.push_back(animator.Owner().Name() + ":" + std::string(state.name));
    if (!param_.empty()) {
      animator.SetInteger(param_, static_cast<int>(entries.size()));
    }
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override {
    exits.push_back(animator.Owner().Name() + ":" + std::string(state.name));
  }
  std::vector<std::string> entries;
  std::vector<std::string> exits;

 private:
  std::string param_;
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    root = &world.Create("Person");
    arm = &world.Create("Arm", &root->transform);
    // Off the origin, so the clone test can see that a clip with rotation curves alone leaves the
    // rest position in place.
    arm->transform.SetLocalPosition({0.2f, 1.4f, 0});
    animator = &root->AddComponent<Animator>();
  }
  float ArmAngle() const {
    // Signed pitch of the arm in degrees.
    float x = arm->transform.LocalEulerAngles().x;
    // Angles read back as positive turns: -70 comes as 290, and 290 - 360 gives -70 again. Poses
    // here stay within 90 degrees either way, because a steeper pitch can read back as a different
    // set of angles.
    return x > 180 ? x - 360 : x;
  }
  void Use(std::shared_ptr<AnimatorController> c) {
    // The copy has to come before the move, which leaves c empty.
    controller = c;
    animator->SetController(std::move(c));
  }

  HeadlessWorld world;
  SceneObject* root = nullptr;
  SceneObject* arm = nullptr;
  Animator* animator = nullptr;
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorTest, ParametersBySetNameAndTypeOnly) {
  auto c = std::make_shared<AnimatorController>("params");
  c->AddFloat("speed", 0.5f).AddInteger("stage", 3).AddBool("armed", true).AddTrigger("fire");
  c->AddState("Idle", Hold("idle", 0));
  Use(c);
  // The declared defaults can be read before the first update.
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.5f);
  EXPECT_EQ(animator->GetInteger("stage"), 3);
  EXPECT_TRUE(animator->GetBool("armed"));

  animator->SetFloat("speed", 2);
  animator->SetInteger("stage", -1);
  animator->SetBool("armed", false);
  // Names the controller lacks, and names of another type, change nothing.
  animator->SetFloat("stage", 7);
  animator->SetInteger("speed", 9);
  animator->SetInteger("param", 4);
  animator->SetFloat("nothing", 1);
  animator->SetTrigger("speed");
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2);
  EXPECT_EQ(animator->GetInteger("stage"), -1);
  EXPECT_FALSE(animator->GetBool("armed"));
  // A refused write does not create the name either: an undeclared integer reads as 0, not as the
  // 4 written above.
  EXPECT_EQ(animator->GetInteger("param"), 0);
  EXPECT_FALSE(animator->HasParameter("param"));
  EXPECT_TRUE(animator->HasParameter("fire"));
  world.Step(3);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, WithoutControllerEverySetIsIgnored) {
  animator->SetInteger("stage", 2);
  animator->SetTrigger("fire");
  world.Step(2);
  EXPECT_EQ(animator->GetInteger("stage"), 0);
  // Index -1 stands for having no state at all, and the arm stays as it was built.
  EXPECT_EQ(animator->GetCurrentStateInfo().index, -1);
  EXPECT_NEAR(ArmAngle(), 0, 1e-4f);
}

// The people's "stage" sets: any state goes to the state of the stage number.
class StageTest : public AnimatorTest {
 protected:
  void SetUp() override {
    auto c = std::make_shared<AnimatorController>("stages");
    c->AddInteger("stage", 0);
    const std::vector<std::pair<int, float>> stages = {{0, 0}, {2, 20}, {3, 30}, {5, 50}, {-1, 80}};
    for (auto [stage, degrees] : stages) {
      int s = c->AddState("Stage" + std::to_string(stage), Hold("s", degrees));
      // Stage 0 gets no transition from any state; the other states each carry their own way back
      // to it.
      if (stage != 0) {
        c->AddTransition(AnimatorController::ANY_STATE, s, 0.1f)
            .When(ConditionMode::EQUALS, "stage", static_cast<float>(stage));
        // The first 0 after s is a state index, the last one a stage value. They mean the same
        // stage because stage 0 is first in the list, so it must stay there; being first also
        // makes it the starting state.
        c->AddTransition(s, 0, 0.1f).When(ConditionMode::EQUALS, "stage", 0);
      }
    }
    Use(c);
    world.Step(2);
  }
};

TEST_F(StageTest, EachStageReachesItsStateAndPose) {
  struct Case {
    int stage;
    const char* state;
    float degrees;
  };
  // The order covers the different routes: 2 to 5 and 3 to -1 go straight through the any-state
  // transitions, 5 to 0 takes the state's own way back, and 0 to 3 leaves the starting state.
  for (Case c : std::vector<Case>{{2, "Stage2", 20},
                                  {5, "Stage5", 50},
                                  {0, "Stage0", 0},
                                  {3, "Stage3", 30},
                                  {-1, "Stage-1", 80}}) {
    animator->SetInteger("stage", c.stage);
    world.Step(12);  // 0.2 s: past the 0.1 s blend
    EXPECT_EQ(animator->GetCurrentStateInfo().name, c.state) << c.stage;
    EXPECT_FALSE(animator->IsInTransition()) << c.stage;
    EXPECT_NEAR(ArmAngle(), c.degrees, 0.01f) << c.stage;
  }
}

TEST_F(StageTest, DeadFromZeroAndUnknownNamesIgnored) {
  // Neither write reaches the integer "stage": the first misses by its capital letter, the second
  // by its type. Twelve frames would be enough for a 0.1 s blend to show if one did.
  animator->SetInteger("Stage", -1);  // names are case-sensitive
  animator->SetFloat("stage", -1);
  world.Step(12);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Stage0");
  animator->SetInteger("stage", -1);
  world.Step(1);
  EXPECT_TRUE(animator->IsInTransition());
  // While a blend runs, the state being left is still the current one and the target is the next
  // one; they change over when the blend ends.
  EXPECT_EQ(animator->GetNextStateInfo().name, "Stage-1");
  world.Step(11);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Stage-1");
  EXPECT_NEAR(ArmAngle(), 80, 0.01f);
  // Staying at the stage does not re-enter the state.
  float time = animator->GetCurrentStateInfo().normalizedTime;
  world.Step(6);
  // The any-state condition still holds on these frames, so a restart would throw the time back
  // towards 0 instead of letting it grow.
  EXPECT_GT(animator->GetCurrentStateInfo().normalizedTime, time);
}

TEST_F(AnimatorTest, TransitionBlendsOverItsTime) {
  auto c = std::make_shared<AnimatorController>("blend");
  c->AddBool("up");
  int down = c->AddState("Down", Hold("down", 0));
  int up = c->AddState("Up", Hold("up", 60));
  c->AddTransition(down, up, 0.5f).When(ConditionMode::IF, "up");
  Use(c);
  world.Step(1);
  animator->SetBool("up", true);
  // The transition starts at the next update and advances by the frame time from it.
  world.Step(15);
  EXPECT_TRUE(animator->IsInTransition());
  // 15 frames are 0.25 s, half of the blend, so the arm is halfway to 60. A frame is worth 2
  // degrees here, so the tolerance also catches a blend that is one frame early or late.
  EXPECT_NEAR(ArmAngle(), 30, 0.5f);
  world.Step(15);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(ArmAngle(), 60, 0.01f);
}

TEST_F(AnimatorTest, ExitTimeAndTriggerPlayAStrikeOnce) {
  auto c = std::make_shared<AnimatorController>("weapon");
  c->AddTrigger("fire");
  int idle = c->AddState("Idle", Hold("idle", 0));
  int strike = c->AddState("Strike", Hold("strike", -70, 0.5f, false));
  c->AddTransition(idle, strike, 0).When(ConditionMode::IF, "fire");
  // Exit time counts in clip lengths, so 1 is one full pass of the 0.5 s strike, or 30 frames.
  // With no condition added, the time alone sends it back to Idle.
  c->AddTransition(strike, idle, 0).ExitTime(1);
  Use(c);
  world.Step(2);
  // Resetting first must not cancel the set that follows; the end of the test has the opposite
  // order, where the reset wins.
  animator->ResetTrigger("fire");
  animator->SetTrigger("fire");
  world.Step(1);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Strike");
  EXPECT_NEAR(ArmAngle(), -70, 0.01f);
  EXPECT_FALSE(animator->GetBool("fire"));  // triggers read as false through GetBool anyway
  world.Step(28);                           // 0.47 s in
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Strike");
  // The 28 frames above fall short of the 30 the clip lasts, and these 3 go past them.
  world.Step(3);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
  // The trigger was used up: no second strike.
  world.Step(30);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
  // A trigger reset before the update never fires.
  animator->SetTrigger("fire");
  animator->ResetTrigger("fire");
  world.Step(2);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
}

TEST_F(AnimatorTest, FloatBlendFollowsSpeed) {
  auto c = std::make_shared<AnimatorController>("locomotion");
  c->AddFloat("speed");
  // The clips are listed out of order on purpose of the check below: the blend has to go by their
  // speed values 1, 0 and 2, not by their place in the list.
  c->AddBlendState("Move", "speed",
                   {{1, Hold("walk", 30)}, {0, Hold("idle", 0)}, {2, Hold("run", 60, 0.5f)}});
  Use(c);
  struct Case {
    float speed;
    float degrees;
  };
  // Between two clips the angle is mixed by distance: 1.5 lies halfway from walk to run, so 30 and
  // 60 give 45. Outside the range the nearest end holds, so 5 gives the run's 60 and -1 the idle's
  // 0.
  for (Case k : std::vector<Case>{
           {0, 0}, {0.5f, 15}, {1, 30}, {1.5f, 45}, {2, 60}, {5, 60}, {-1, 0}, {0.25f, 7.5f}}) {
    animator->SetFloat("speed", k.speed);
    world.Step(1);
    EXPECT_NEAR(ArmAngle(), k.degrees, 0.05f) << k.speed;
  }
  // The cycle length mixes too: halfway between a 1 s walk and a 0.5 s run.
  animator->SetFloat("speed", 1.5f);
  world.Step(1);
  EXPECT_NEAR(animator->GetCurrentStateInfo().lengthSeconds, 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, StateEnteredOnEveryEntryWithTheAnimatorThatEntered) {
  auto c = std::make_shared<AnimatorController>("loop");
  c->AddTrigger("next").AddInteger("entries");
  int a = c->AddState("A", Hold("a", 0));
  int b = c->AddState("B", Hold("b", 10));
  c->AddTransition(a, b, 0.1f).When(ConditionMode::IF, "next");
  c->AddTransition(b, a, 0).When(ConditionMode::IF, "next");
  auto counter = std::make_shared<EntryCounter>("entries");
  c->AddBehaviour(a, counter);
  Use(c);
  SceneObject& other = world.Create("Other");
  world.Create("Arm", &other.transform);
  auto& second = other.AddComponent<Animator>();
  // Both animators share the controller and with it the one counter, but hold their own state and
  // parameter values.
  second.SetController(c);

  world.Step(1);
  EXPECT_THAT(counter->entries, ::testing::ElementsAre("Person:A", "Other:A"));
  for (int round = 0; round < 3; ++round) {
    animator->SetTrigger("next");
    // Ten frames outlast the 6 of the 0.1 s blend, so B is the current state when the second
    // trigger comes. The way back takes no time, and two frames are enough to enter A again.
    world.Step(10);
    animator->SetTrigger("next");
    world.Step(2);
  }
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "A");
  EXPECT_EQ(counter->entries.size(), 5u);  // both defaults, three re-entries of Person
  EXPECT_THAT(counter->exits, ::testing::Each("Person:A"));
  EXPECT_EQ(counter->exits.size(), 3u);
  // The callback's parameter write went to the animator that entered.
  EXPECT_EQ(animator->GetInteger("entries"), 5);
  EXPECT_EQ(second.GetInteger("entries"), 2);
}

TEST_F(AnimatorTest, CallbackParameterDrivesTheNextTransition) {
  // A behaviour that picks a variant on entry, like a random idle.
  class PickVariant final : public StateMachineBehaviour {
   public:
    // The value is chosen inside the entry callback, so the transitions out of the state must read
    // parameters after it has run, not a copy taken before.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
      animator.SetInteger("variant", 2);
    }
  };
  auto c = std::make_shared<AnimatorController>("variants");
  c->AddInteger("variant");
  int pick = c->AddState("Pick", Hold("pick", 0));
  int one = c->AddState("One", Hold("one", 10));
  int two = c->AddState("Two", Hold("two", 20));
  c->AddTransition(pick, one, 0).When(ConditionMode::EQUALS, "variant", 1);
  c->AddTransition(pick, two, 0).When(ConditionMode::EQUALS, "variant", 2);
  c->AddBehaviour(pick, std::make_shared<PickVariant>());
  Use(c);
  // The first update enters Pick and the callback sets 2. By the end of the second step the
  // transition that asks for 2 has been taken, with no blend time to wait for.
  world.Step(2);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Two");
  EXPECT_NEAR(ArmAngle(), 20, 0.01f);
}

TEST_F(AnimatorTest, SwitchedOffKeepsPoseAndStateThenResumes) {
  auto c = std::make_shared<AnimatorController>("onoff");
  c->AddInteger("stage");
  int idle = c->AddState("Idle", Hold("idle", 0));
  int dead = c->AddState("Dead", Hold("dead", 80));
  c->AddTransition(idle, dead, 0).When(ConditionMode::EQUALS, "stage", -1);
  c->AddTransition(dead, idle, 0).When(ConditionMode::EQUALS, "stage", 0);
  Use(c);
  world.Step(2);
  animator->SetEnabled(false);
  arm->transform.SetLocalEulerAngles({45, 0, 0});  // a ragdoll moved it
  animator->SetInteger("stage", -1);
  world.Step(10);
  // Switched off, the animator neither poses the arm nor checks transitions, yet it still accepts
  // parameter writes. The waiting -1 is then acted on in the first update after it is switched on.
  EXPECT_NEAR(ArmAngle(), 45, 0.01f);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
  EXPECT_EQ(animator->GetInteger("stage"), -1);
  animator->SetEnabled(true);
  world.Step(1);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Dead");
  EXPECT_NEAR(ArmAngle(), 80, 0.01f);
}

TEST_F(AnimatorTest, BackOnBlendsFromWhereThePoseWasLeft) {
  auto c = std::make_shared<AnimatorController>("getup");
  c->AddState("Idle", Hold("idle", 0));
  Use(c);
  // Applies when the component is switched back on; the pose found at that moment fades into the
  // animated one over this time.
  animator->SetEnableBlendSeconds(0.5f);
  world.Step(2);
  animator->SetEnabled(false);
  arm->transform.SetLocalEulerAngles({60, 0, 0});
  world.Step(3);
  animator->SetEnabled(true);
  // 15 frames are 0.25 s of the 0.5 s fade, so half of the 60 degrees is left. The next 16 bring
  // the total to 31, one more than the fade needs.
  world.Step(15);
  EXPECT_NEAR(ArmAngle(), 30, 1.0f);
  world.Step(16);
  EXPECT_NEAR(ArmAngle(), 0, 0.01f);
  // An object put away and brought back (a pooled person) comes back in the animated pose.
  root->SetActive(false);
  arm->transform.SetLocalEulerAngles({60, 0, 0});
  root->SetActive(true);
  // This route has no fade: with one, a single frame would leave the arm near 58 degrees instead
  // of 0.
  world.Step(1);
  EXPECT_NEAR(ArmAngle(), 0, 0.01f);
}

TEST_F(AnimatorTest, InterruptingATransitionFadesFromTheReachedPose) {
  auto c = std::make_shared<AnimatorController>("interrupt");
  c->AddInteger("stage");
  int idle = c->AddState("Idle", Hold("idle", 0));
  int sit = c->AddState("Sit", Hold("sit", 40));
  int dead = c->AddState("Dead", Hold("dead", 80));
  c->AddTransition(idle, sit, 1).When(ConditionMode::EQUALS, "stage", 2);
  // Leaving from any state lets this transition cut in while the one from Idle to Sit is still
  // running.
  c->AddTransition(AnimatorController::ANY_STATE, dead, 1).When(ConditionMode::EQUALS, "stage", -1);
  Use(c);
  world.Step(1);
  animator->SetInteger("stage", 2);
  world.Step(30);  // halfway to Sit: 20 degrees
  EXPECT_NEAR(ArmAngle(), 20, 1);
  animator->SetInteger("stage", -1);
  world.Step(1);
  // After an interruption the new target is the current state at once, unlike an ordinary blend,
  // where it is the next state until the end. The fade starts from the pose reached, not from a
  // state.
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Dead");
  // From 20 degrees there are 60 to go in 60 frames, so one frame adds 1 degree. Starting from
  // Idle's 0 or Sit's 40 would show as a jump of about 20.
  EXPECT_NEAR(ArmAngle(), 21, 1.5f);  // no jump
  world.Step(60);
  EXPECT_NEAR(ArmAngle(), 80, 0.01f);
}

TEST_F(AnimatorTest, StateSpeedParameterScalesTime) {
  auto c = std::make_shared<AnimatorController>("speed");
  c->AddFloat("rate", 2);
  int s = c->AddState("Cycle", Hold("cycle", 0, 1));
  c->State(s).speedParameter = "rate";
  Use(c);
  world.Step(31);  // the first update enters at 0, then 30 frames of 1/60 s at double speed
  // 31 frames at 2/60 of a cycle each make 62/60. The normalized time of a looping state counts on
  // past 1 instead of wrapping.
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 1.0f + 2.0f / 60, 1e-3f);
}

TEST_F(AnimatorTest, MissingTargetIsLoggedOnceAndSkipped) {
  LogCapture log;
  auto clip = std::make_shared<AnimationClip>("wave", 1, true);
  clip->Curve("Arm", ClipChannel::ROTATION_Z, {{0, 30}});
  clip->Curve("Hand", ClipChannel::ROTATION_X, {{0, 10}});
  clip->Curve("Hand", ClipChannel::ROTATION_Y, {{0, 10}});
  auto c = std::make_shared<AnimatorController>("wave");
  c->AddState("Wave", clip);
  // The missing child is named by two channels and by two states that share the clip, yet the log
  // must hold a single line about it.
  c->AddState("Wave2", clip);
  Use(c);
  world.Step(3);
  int lines = 0;
  for (const LogLine& line : log.Lines()) {
    lines += line.text.find("'Hand'") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Person"));
  // The curve whose child exists still plays beside the skipped one.
  EXPECT_NEAR(arm->transform.LocalEulerAngles().z, 30, 0.01f);
}

TEST_F(AnimatorTest, CloneAnimatesItsOwnChildrenFromTheSameRest) {
  auto c = std::make_shared<AnimatorController>("clone");
  c->AddInteger("stage");
  int idle = c->AddState("Idle", Hold("idle", 0));
  int sit = c->AddState("Sit", Hold("sit", 40));
  c->AddTransition(idle, sit, 0).When(ConditionMode::EQUALS, "stage", 2);
  Use(c);
  // Stepped before the copy, so an animator that is already running is what gets cloned.
  world.Step(1);
  SceneObject& copy = Instantiate(*root);
  auto* copyAnimator = copy.GetComponent<Animator>();
  ASSERT_NE(copyAnimator, nullptr);
  Transform* copyArm = copy.transform.Find("Arm");
  copyAnimator->SetInteger("stage", 2);
  world.Step(2);
  EXPECT_NEAR(copyArm->LocalEulerAngles().x, 40, 0.01f);
  // The clone's stage and pose must not reach back: the original stays in Idle with its own arm at
  // 0.
  EXPECT_NEAR(ArmAngle(), 0, 0.01f);
  EXPECT_TRUE(Vector3::ApproxEqual(copyArm->LocalPosition(), {0.2f, 1.4f, 0}));
}

}  // namespace
}  // namespace engine::testing
