// Clips made in code: smooth loops that join up at their ends, held clips that ease into and
// keep their last key, time wrapping, and the pose offsets a track gives.
#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine::testing {
namespace {

float Angle(const AnimationClip& clip, float seconds) {
  return clip.Tracks()[0].curves[static_cast<size_t>(ClipChannel::ROTATION_X)].Evaluate(seconds);
}

TEST(AnimationClipTest, LoopJoinsUpAcrossItsEnds) {
  AnimationClip clip("cycle", 1, true);
  clip.Curve("Leg", ClipChannel::ROTATION_X,
             {{0, 0}, {0.25f, 20}, {0.5f, 0}, {0.75f, -20}, {1, 0}});
  EXPECT_NEAR(Angle(clip, 0.25f), 20, 1e-4f);
  EXPECT_NEAR(Angle(clip, 0.75f), -20, 1e-4f);
  // No kink at the wrap: the leg passes the end at the speed the neighbouring keys give
  // (40 degrees over half a cycle) on both sides, not easing to a stop.
  const float h = 1e-2f;
  float before = (Angle(clip, 1) - Angle(clip, 1 - h)) / h;
  float after = (Angle(clip, h) - Angle(clip, 0)) / h;
  EXPECT_NEAR(before, 80, 5);
  EXPECT_NEAR(after, 80, 5);
  // Symmetric keys give a symmetric swing.
  EXPECT_NEAR(Angle(clip, 0.1f), -Angle(clip, 0.6f), 1e-3f);
}

TEST(AnimationClipTest, LoopWithoutEndKeysStillWraps) {
  AnimationClip clip("offset", 2, true);
  clip.Curve("Arm", ClipChannel::ROTATION_X, {{0.5f, 10}, {1.5f, -10}});
  // Between the last key and the first one a cycle later the curve runs from -10 back to 10.
  EXPECT_NEAR(Angle(clip, 0), 0, 0.5f);
  EXPECT_NEAR(Angle(clip, 1.0f), 0, 0.5f);
  EXPECT_NEAR(Angle(clip, 0.5f), 10, 1e-4f);
}

TEST(AnimationClipTest, HeldClipEasesAndKeepsItsLastKey) {
  AnimationClip clip("fall", 1, false);
  clip.Curve("Hips", ClipChannel::ROTATION_X, {{0, 0}, {0.5f, -45}, {1, -90}});
  EXPECT_NEAR(Angle(clip, 0.5f), -45, 1e-4f);
  EXPECT_NEAR(Angle(clip, 2), -90, 1e-4f);
  // Flat at the ends, moving in the middle.
  EXPECT_NEAR(Angle(clip, 0.01f), 0, 0.1f);
  EXPECT_LT(Angle(clip, 0.3f), -20);
}

TEST(AnimationClipTest, TimeAtWrapsLoopsAndClampsHeldClips) {
  struct Case {
    bool loop;
    float normalized;
    float seconds;
  };
  for (Case c : {Case{true, 0.25f, 0.5f}, Case{true, 2.75f, 1.5f}, Case{true, -0.25f, 1.5f},
                 Case{false, 0.25f, 0.5f}, Case{false, 3, 2}, Case{false, -1, 0}}) {
    AnimationClip clip("t", 2, c.loop);
    EXPECT_NEAR(clip.TimeAt(c.normalized), c.seconds, 1e-5f) << c.loop << " " << c.normalized;
  }
}

TEST(AnimationClipTest, SampleGivesPositionAndRotationOffsets) {
  AnimationClip clip("sit", 1, false);
  clip.Curve("Hips", ClipChannel::POSITION_Y, {{0, -0.4f}});
  clip.Curve("Hips", ClipChannel::ROTATION_Y, {{0, 90}});
  ASSERT_EQ(clip.Tracks().size(), 1u);
  BonePose offset = AnimationClip::Sample(clip.Tracks()[0], 0.3f);
  EXPECT_TRUE(Vector3::ApproxEqual(offset.position, {0, -0.4f, 0}));
  EXPECT_TRUE(Vector3::ApproxEqual(offset.rotation * Vector3::Forward(), Vector3::Right(), 1e-4f));
  // Applied to a rest pose: positions add, rotations turn the rest.
  BonePose rest{{0, 0.95f, 0}, Quaternion::Euler(0, 0, 10)};
  BonePose posed = BonePose::Apply(rest, offset);
  EXPECT_TRUE(Vector3::ApproxEqual(posed.position, {0, 0.55f, 0}));
  BonePose back = BonePose::OffsetOf(rest, posed);
  EXPECT_TRUE(Quaternion::ApproxEqual(back.rotation, offset.rotation, 1e-4f));
}

TEST(AnimationClipTest, TooShortLengthIsRaisedAndLogged) {
  LogCapture log;
  Log::SetConsoleEnabled(false);
  AnimationClip clip("empty", 0, true);
  Log::SetConsoleEnabled(true);
  EXPECT_FLOAT_EQ(clip.Length(), AnimationClip::MIN_LENGTH_SECONDS);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "'empty'"));
}

}  // namespace
}  // namespace engine::testing
