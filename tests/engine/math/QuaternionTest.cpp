/*
 * Checks rotations mostly by what they do to vectors and by building the same turn in different
 * ways. Angles are in degrees, with pitch, yaw and roll in x, y and z. The first tests fix the
 * signs and order of Euler turns; later ones lean on that when they use Euler to state the
 * expected result for LookRotation, Slerp or RotateTowards. Near accepts either sign of a
 * quaternion, so these checks do not depend on which one a method returns.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathAssertions.h"

namespace engine {
namespace {

struct TurnCase {
  const char* name;
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// The frame's sign conventions: each row is one claim a player could see on screen.
TEST(QuaternionTest, EulerTurnsFollowTheWorldConventions) {
  // In the first row sin 30° = 0.5 and cos 30° = 0.8660254. For "pitch before yaw", forward is
  // pitched to down, which yaw leaves alone; yawing first would give right, which pitch leaves
  // alone.
  const TurnCase cases[] = {
      {"yaw 30 turns forward toward +X", {0, 30, 0}, Vector3::Forward(), {0.5f, 0, 0.8660254f}},
      {"yaw 90 turns forward to right", {0, 90, 0}, Vector3::Forward(), Vector3::Right()},
      {"yaw -90 turns forward to left", {0, -90, 0}, Vector3::Forward(), Vector3::Left()},
      {"yaw 90 turns right to back", {0, 90, 0}, Vector3::Right(), Vector3::Back()},
      {"pitch 90 turns forward to down", {90, 0, 0}, Vector3::Forward(), Vector3::Down()},
      {"pitch 90 turns up to forward", {90, 0, 0}, Vector3::Up(), Vector3::Forward()},
      {"roll 90 turns right to up", {0, 0, 90}, Vector3::Right(), Vector3::Up()},
      {"roll 90 turns up to left", {0, 0, 90}, Vector3::Up(), Vector3::Left()},
      {"wheel lying flat: roll -90 turns up to right",
       {0, 0, -90},
       Vector3::Up(),
       Vector3::Right()},
      // Z first, then X, then Y: the other orders give different answers for these three.
      {"pitch before yaw", {90, 90, 0}, Vector3::Forward(), Vector3::Down()},
      {"roll before pitch", {90, 0, 90}, Vector3::Right(), Vector3::Forward()},
      {"roll, pitch, then yaw", {90, 90, 90}, Vector3::Right(), Vector3::Right()},
      {"roll, pitch, then yaw on forward", {90, 90, 90}, Vector3::Forward(), Vector3::Down()},
      {"roll, pitch, then yaw on up", {90, 90, 90}, Vector3::Up(), Vector3::Forward()},
  };
  for (const TurnCase& c : cases) {
    // The row's name is added to a failure message, which would otherwise show only the two
    // vectors.
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
  }
}

TEST(QuaternionTest, EulerComposesYawPitchRollAsProduct) {
  // The set includes a pitch past vertical (135) and a roll past a half turn (200), so it is not
  // limited to small, easy angles.
  const Vector3 angles[] = {{30, 60, 45}, {-20, 170, 95}, {80, -45, 200}, {135, 10, -60}};
  for (Vector3 e : angles) {
    SCOPED_TRACE(::testing::PrintToString(e));
    Quaternion yaw = Quaternion::AngleAxis(e.y, Vector3::Up());
    Quaternion pitch = Quaternion::AngleAxis(e.x, Vector3::Right());
    Quaternion roll = Quaternion::AngleAxis(e.z, Vector3::Forward());
    Quaternion q = Quaternion::Euler(e);
    // The rightmost factor acts first, so this product rolls, then pitches, then yaws.
    EXPECT_TRUE(Near(q, yaw * pitch * roll));
    Vector3 v{0.3f, -0.7f, 0.2f};
    // Applying the three turns one by one also checks that quaternion products agree with rotating
    // a vector.
    EXPECT_TRUE(Near(q * v, yaw * (pitch * (roll * v))));
  }
}

struct ReadBackCase {
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  // At pitch 90 only yaw minus roll still matters, so yaw 30 with roll 20 reads back as yaw 10. At
  // pitch -90 it is their sum, giving 50.
  const ReadBackCase cases[] = {
      {{-90, 0, 0}, {270, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -30}, {0, 0, 330}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 720.5f, 0}, {0, 0.5f, 0}},
      {{0, -0.01f, 0}, {0, 359.99f, 0}},
      {{0, 359.9f, 0}, {0, 359.9f, 0}},
      {{0.01f, 0, 0}, {0.01f, 0, 0}},
      {{0, 0, 359.99f}, {0, 0, 359.99f}},
      {{360, 360, 360}, {0, 0, 0}},
      {{89, 30, 40}, {89, 30, 40}},
      {{-89, 30, 40}, {271, 30, 40}},
      // Straight up or down: the roll folds into the yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 30, 0}, {270, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      // Past vertical the same orientation is read with pitch back in range.
      {{180, 0, 0}, {0, 180, 180}},
      {{135, 0, 0}, {45, 180, 180}},
  };
  for (const ReadBackCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    Vector3 e = Quaternion::Euler(c.input).EulerAngles();
    // This compares plain numbers, so 359.999 where 0 is expected would fail even though the
    // direction is almost the same.
    EXPECT_TRUE(Near(e, c.expected, 2e-3f));
    // The angles may be split differently from the input, but they must still describe the same
    // orientation.
    EXPECT_TRUE(Near(Quaternion::Euler(e), Quaternion::Euler(c.input)));
  }
}

TEST(QuaternionTest, EulerRoundTripOverAGridOfOrientations) {
  // Steps of 15 degrees from -180 to 165 on each axis give 24 * 24 * 24 = 13824 orientations,
  // including pitches of exactly 90 and -90.
  for (int i = -12; i < 12; ++i) {
    for (int j = -12; j < 12; ++j) {
      for (int k = -12; k < 12; ++k) {
        float x = 15.0f * static_cast<float>(i);
        float y = 15.0f * static_cast<float>(j);
        float z = 15.0f * static_cast<float>(k);
        Quaternion q = Quaternion::Euler(x, y, z);
        Vector3 e = q.EulerAngles();
        for (float a : {e.x, e.y, e.z}) {
          ASSERT_GE(a, 0.0f);
          // Adding 360 to a tiny negative angle can round to exactly 360 in float, so the upper
          // bound is strict.
          ASSERT_LT(a, 360.0f);
        }
        // ASSERT stops at the first bad orientation instead of printing thousands of failures.
        ASSERT_TRUE(Near(Quaternion::Euler(e), q)) << x << " " << y << " " << z;
        // At vertical and beyond, another set of angles can describe the same orientation, so only
        // the rotation check above applies. Below that, DeltaAngle lets 345 match an input of -15.
        if (std::fabs(x) < 90) {
          // Pitch in range: the angles themselves come back, modulo a whole turn.
          ASSERT_NEAR(Mathf::DeltaAngle(e.x, x), 0, 1e-3f) << x << " " << y << " " << z;
          ASSERT_NEAR(Mathf::DeltaAngle(e.y, y), 0, 1e-3f) << x << " " << y << " " << z;
          ASSERT_NEAR(Mathf::DeltaAngle(e.z, z), 0, 1e-3f) << x << " " << y << " " << z;
        }
      }
    }
  }
}

TEST(QuaternionTest, EulerOfWholeTurnsIsExactIdentity) {
  // A turn of 360 has a half angle of 180 degrees, whose float sine is not exactly zero. The exact
  // comparison would catch that residue as a tiny angle or one close to 360.
  Vector3 e = Quaternion::Euler(0, 360, 0).EulerAngles();
  EXPECT_EQ(e, Vector3::Zero());
  e = Quaternion::Euler(-720, 360, 1080).EulerAngles();
  EXPECT_EQ(e, Vector3::Zero());
}

TEST(QuaternionTest, LookRotationFacesTheDirectionWithUpUpright) {
  // Most of these are not unit length, so the facing check compares with the normalised direction.
  const Vector3 directions[] = {
      {1, 0, 0}, {0, 0, -1}, {3, 1, 2}, {-0.2f, -0.9f, 0.1f}, {0, 0.5f, 4}};
  for (Vector3 d : directions) {
    SCOPED_TRACE(::testing::PrintToString(d));
    Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized()));
    Vector3 up = q * Vector3::Up();
    // Facing alone would also allow an upside-down result; this rules it out.
    EXPECT_GT(up.y, 0.0f);
    // No roll: the rotated right stays level.
    EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);
  }
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(Near(Quaternion::LookRotation({1, 0, 1}), Quaternion::Euler(0, 45, 0)));
}

TEST(QuaternionTest, LookRotationRecoversAnyRotationFromItsAxes) {
  const Vector3 angles[] = {{30, 60, 45}, {-20, 170, 95}, {80, -45, 200}, {0, 0, 180}};
  for (Vector3 e : angles) {
    SCOPED_TRACE(::testing::PrintToString(e));
    Quaternion q = Quaternion::Euler(e);
    // Forward and up together fix the whole rotation, including roll. The case with roll 180 would
    // come back upright if the given up were ignored.
    EXPECT_TRUE(Near(Quaternion::LookRotation(q * Vector3::Forward(), q * Vector3::Up()), q));
  }
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
  // A zero vector has no direction to face, so the exact identity is expected.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // Looking straight down or up with the world up still faces that way.
  EXPECT_TRUE(
      Near(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(), Vector3::Down()));
  // Forward and up are parallel here, so their cross product is zero and gives no right axis. Only
  // the facing is checked.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  Quaternion a = Quaternion::Euler(30, 60, 45);
  Quaternion b = Quaternion::AngleAxis(-70, {1, 2, 3});
  Vector3 v{0.3f, -2.0f, 5.0f};
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  EXPECT_TRUE(Near(a * Quaternion::Inverse(a), Quaternion::Identity()));
  // Undoing a product means undoing its last turn first, so the inverses swap places.
  EXPECT_TRUE(Near(Quaternion::Inverse(a * b), Quaternion::Inverse(b) * Quaternion::Inverse(a)));
  // A non-unit quaternion still inverts to the exact reciprocal.
  Quaternion scaled{a.x * 2, a.y * 2, a.z * 2, a.w * 2};
  // Doubling each component gives a squared length of 4. Negating x, y and z alone would give 4
  // times the identity here, so the inverse has to divide by that length.
  EXPECT_TRUE(Near(scaled * Quaternion::Inverse(scaled), Quaternion::Identity()));
}

TEST(QuaternionTest, AngleAxisTurnsByTheAngleAboutTheAxis) {
  const Vector3 axis = Vector3{1, 2, -1}.Normalized();
  // A vector at right angles to the axis swings through the full turn. Any other would move along
  // a cone and show a smaller angle.
  const Vector3 square = Vector3::Cross(axis, Vector3::Up()).Normalized();
  // The measured angle is unsigned and ends at 180, so turns beyond that could not be compared
  // directly.
  for (float degrees : {0.5f, 30.0f, 90.0f, 179.0f}) {
    SCOPED_TRACE(degrees);
    // The axis is passed three times too long to show that its length does not change the turn.
    Quaternion q = Quaternion::AngleAxis(degrees, axis * 3.0f);
    EXPECT_NEAR(Vector3::Angle(square, q * square), degrees, 1e-3f);
    EXPECT_TRUE(Near(q * axis, axis));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), degrees, 1e-3f);
    // A negative turn about an axis equals the positive turn about the opposite axis.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(-degrees, axis), Quaternion::AngleAxis(degrees, -axis)));
  }
  EXPECT_TRUE(Near(Quaternion::AngleAxis(30, Vector3::Up()), Quaternion::Euler(0, 30, 0)));
  // A zero axis cannot be normalised, so it means no rotation.
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, AngleIsPreciseForSmallTurnsAndIgnoresSign) {
  Quaternion a = Quaternion::Euler(0, 10, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 50, 0)), 40.0f, 1e-4f);
  // The cosine of such a small half angle rounds to 1 in float, so an arccosine would return 0 and
  // miss by more than the tolerance.
  EXPECT_NEAR(
      Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up())), 0.01f,
      1e-4f);
  Quaternion negated{-a.x, -a.y, -a.z, -a.w};
  EXPECT_NEAR(Quaternion::Angle(a, negated), 0.0f, 1e-4f);
  // A turn of 270 degrees is 90 the other way round.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 270, 0)), 90.0f,
              1e-3f);
}

TEST(QuaternionTest, LerpTakesTheShorterArc) {
  Quaternion a = Quaternion::Identity();
  Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
  Quaternion bFar{-b.x, -b.y, -b.z, -b.w};  // the same rotation, on the far side of the sphere
  // Blending straight towards the negated target would take the long way, so both targets must
  // give the same midpoint.
  for (Quaternion target : {b, bFar}) {
    Quaternion mid = Quaternion::Lerp(a, target, 0.5f);
    EXPECT_TRUE(Near(mid, Quaternion::AngleAxis(45, Vector3::Up())));
    // The halfway point of a straight blend lies inside the unit sphere, at a length of about
    // 0.924 for this pair, so the result must be normalised.
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(mid, mid)), 1.0f, 1e-6f);
  }
  // t is clamped.
  EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 3.0f), b));
  EXPECT_TRUE(Near(Quaternion::Lerp(a, b, -1.0f), a));
}

TEST(QuaternionTest, SlerpMovesAtConstantAngularSpeed) {
  Quaternion a = Quaternion::Euler(0, 20, 0);
  Quaternion b = Quaternion::Euler(0, 140, 0);
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    SCOPED_TRACE(t);
    // The turn spans 120 degrees, so equal steps of t must give equal steps of yaw: t = 0.25 lands
    // on 20 + 30 = 50.
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, t), Quaternion::Euler(0, 20 + 120 * t, 0)));
  }
  Quaternion bFar{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(Near(Quaternion::Slerp(a, bFar, 0.5f), Quaternion::Euler(0, 80, 0)));
  EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 2.0f), b));
  // Nearly equal rotations stay well defined.
  Quaternion c = Quaternion::Euler(0, 20.001f, 0);
  // The slerp formula divides by the sine of the angle between its ends, which is almost zero
  // here.
  EXPECT_TRUE(Near(Quaternion::Slerp(a, c, 0.5f), Quaternion::Euler(0, 20.0005f, 0)));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheLimit) {
  Quaternion from = Quaternion::Euler(0, 10, 0);
  Quaternion to = Quaternion::Euler(0, 100, 0);
  // The gap is 90 degrees and the limit 30, so the yaw goes from 10 to 40.
  EXPECT_TRUE(Near(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 40, 0)));
  EXPECT_TRUE(Near(Quaternion::RotateTowards(from, to, 500), to));
  // With no gap left, the share of the turn to take would be limit divided by zero, so this case
  // needs the target back.
  EXPECT_TRUE(Near(Quaternion::RotateTowards(to, to, 5), to));
}

TEST(QuaternionTest, FromToRotationMapsOneDirectionOntoTheOther) {
  // Opposite pairs have a zero cross product, so a turning axis must be chosen for them. Trying
  // several directions catches a fallback axis that is parallel to the input. The last pair
  // differs only in length and needs no turn.
  const std::pair<Vector3, Vector3> cases[] = {
      {Vector3::Forward(), Vector3::Right()},
      {Vector3::Forward(), Vector3::Back()},
      {Vector3::Right(), Vector3::Left()},
      {Vector3::Up(), Vector3::Down()},
      {{1, 2, 3}, {-2, 0.5f, 1}},
      {{1, 1, 0}, {-1, -1, 0}},
      {{0, 0, 2}, {0, 0, 5}},
  };
  for (auto [a, b] : cases) {
    SCOPED_TRACE(::testing::PrintToString(a) + " -> " + ::testing::PrintToString(b));
    Quaternion q = Quaternion::FromToRotation(a, b);
    EXPECT_TRUE(Near(q * a.Normalized(), b.Normalized()));
    // Mapping one direction onto the other still leaves any twist about it open. Matching the
    // angle between them shows that the turn is the shortest one.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(a, b), 1e-3f);
  }
}

}  // namespace
}  // namespace engine
