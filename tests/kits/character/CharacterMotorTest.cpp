// The walking character on a test ground: pace, boost, steps and walls, slopes, triggers,
// pushing, looking.
#include "kits/character/CharacterMotor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "kits/character/LookController.h"
#include "tests/testing/HeadlessWorld.h"

namespace kits::testing {
namespace {

using engine::Vector3;

class CharacterMotorTest : public ::testing::Test {
 protected:
  CharacterMotorTest() {
    // A square of 1000 by 1000 at y = 0, wide enough that no walker reaches its edge. Both
    // triangles are wound alike, with the cross product of their edges pointing up; keep that
    // order when changing the corners.
    auto plane = std::make_shared<engine::CollisionMesh>();
    plane->vertices = {{-500, 0, -500}, {-500, 0, 500}, {500, 0, 500}, {500, 0, -500}};
    plane->indices = {0, 1, 2, 0, 2, 3};
    world.Create("Ground").AddComponent<engine::MeshCollider>().SetMesh(plane);
  }

  void Steps(int steps) { world.Step(steps, engine::TimeState::FIXED_STEP_SECONDS); }
  // Rounds to the nearest step, since the float division can land just below a whole number and
  // the cast would drop a step. Were a step 0.02 s, 124.999 would still give 125.
  void Seconds(float seconds) {
    Steps(static_cast<int>(seconds / engine::TimeState::FIXED_STEP_SECONDS + 0.5f));
  }
  // The motor takes its object's position as the point under its feet, so y = 0 stands on the
  // ground.
  CharacterMotor& Walker(Vector3 feet = {}) {
    engine::SceneObject& o = world.Create("Player");
    o.transform.SetPosition(feet);
    return o.AddComponent<CharacterMotor>();
  }
  engine::SceneObject& Box(Vector3 center, Vector3 size) {
    engine::SceneObject& o = world.Create("Box");
    o.transform.SetPosition(center);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    return o;
  }
  Vector3 Feet(const CharacterMotor& m) { return m.OwnerTransform().Position(); }

  engine::testing::HeadlessWorld world;
  // Has to stay below world, as members are initialised in this order and the current physics
  // world is asked for once the headless world exists.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
};

// Records trigger entries and collisions on its object.
class ContactRecorder final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(ContactRecorder)
  std::vector<std::string> triggers;
  // The strongest impulse of any collision so far, so later, weaker contacts do not hide the
  // knock.
  float impulse = 0;

 protected:
  void OnTriggerEnter(engine::Collider& other) override {
    triggers.push_back(other.Owner().Name());
  }
  void OnCollisionEnter(const engine::Collision& c) override {
    impulse = std::max(impulse, c.impulse.Length());
  }
};

TEST_F(CharacterMotorTest, WalksAGivenDistanceInAGivenTime) {
  CharacterMotor& walker = Walker();
  CharacterMotor& runner = Walker({5, 0, 0});
  runner.OwnerTransform().SetEulerAngles({0, 90, 0});  // facing +X
  runner.boostMultiplier = 1.4f;
  // A few steps to settle on the ground before the walk is timed.
  Steps(5);
  // One call holds until the next Move, so it drives the whole five seconds. The direction is
  // relative to the body: +Z is forward, which for the runner turned by 90 degrees means +X.
  walker.Move({0, 0, 1});
  runner.Move({0, 0, 2});  // longer than 1 counts as 1
  Seconds(5);
  // 4 m/s for 5 s, less what speeding up at the motor's acceleration costs.
  auto expected = [&](float speed) {
    // Reaching the speed v at acceleration a takes v / a seconds and covers v * v / (2a), half of
    // what full speed would cover, so that much is lost. With a = 20, 4 m/s for 5 s would give 20
    // - 0.4 = 19.6 m.
    return speed * 5 - speed * speed / (2 * walker.acceleration);
  };
  EXPECT_NEAR(Feet(walker).z, expected(4), 0.1f);
  EXPECT_NEAR(Feet(walker).x, 0, 0.01f);
  EXPECT_NEAR(Feet(runner).x - 5, expected(4 * 1.4f), 0.1f);
  EXPECT_NEAR(Feet(runner).z, 0, 0.01f);
  EXPECT_TRUE(walker.IsGrounded());
  EXPECT_NEAR(Feet(walker).y, 0, 0.01f);
  // Zero stops it.
  walker.Move({});
  Seconds(0.5f);
  EXPECT_LT(walker.Velocity().Length(), 0.01f);
  // Taken after half a second of braking, so the second that follows measures creeping at rest,
  // not the way to a stop.
  float z = Feet(walker).z;
  Seconds(1);
  EXPECT_NEAR(Feet(walker).z, z, 1e-3f);
}

struct ObstacleCase {
  const char* name;
  float height;
  bool climbs;
};

class CharacterStepTest : public CharacterMotorTest,
                          public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(CharacterStepTest, ClimbsStepsOfTheAllowedHeightButNotHigherOnesOrWalls) {
  const ObstacleCase& c = GetParam();
  CharacterMotor& walker = Walker();
  // The heights of the cases lie on both sides of this value, 0.3 below and 0.5 above. A new
  // default has to be matched by new cases.
  ASSERT_EQ(walker.stepOffset, 0.35f);
  Box({0, c.height * 0.5f, 8}, {6, c.height, 10});  // faces the walker at z = 3
  Steps(5);
  walker.Move({0, 0, 1});
  // At 4 m/s this is a little under 10 m. The box reaches from z = 3 to z = 13, so a walker that
  // climbed it is still on top when its height is read.
  Seconds(2.5f);
  if (c.climbs) {
    EXPECT_NEAR(Feet(walker).y, c.height, 0.02f);
    EXPECT_GT(Feet(walker).z, 6);
  } else {
    EXPECT_LT(Feet(walker).y, 0.05f);
    // The feet are at the middle of the capsule, so its front touches the face at z = 3 when they
    // are one radius short of it.
    EXPECT_LT(Feet(walker).z, 3 - walker.radius + 0.05f);
    EXPECT_NEAR(Feet(walker).x, 0, 0.05f) << "pushed straight into it, it stays put";
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, CharacterStepTest,
                         ::testing::Values(ObstacleCase{"kerb", 0.15f, true},
                                           ObstacleCase{"step", 0.3f, true},
                                           ObstacleCase{"high step", 0.5f, false},
                                           ObstacleCase{"wall", 2.5f, false}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "high
                           // step" becomes "high_step".
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

class CharacterSlopeTest : public CharacterMotorTest,
                           public ::testing::WithParamInterface<std::pair<float, bool>> {
 protected:
  // A ramp rising toward +Z at `degrees`, its lower edge on the ground at z = 3.
  void Ramp(float degrees) {
    const float length = 20;
    float a = degrees * engine::Mathf::DEG2RAD;
    Vector3 along{0, std::sin(a), std::cos(a)};
    Vector3 normal{0, std::cos(a), -std::sin(a)};
    // The middle of the upper face, half the length up the slope from the lower edge. At 20
    // degrees that is 3 + 9.40 = 12.40 in z and 3.42 in y. The box is one unit thick, so its
    // center lies half a unit below this along the normal.
    Vector3 topCenter = Vector3{0, 0, 3} + along * (length * 0.5f);
    engine::SceneObject& ramp = Box(topCenter - normal * 0.5f, {6, 1, length});
    ramp.transform.SetEulerAngles({-degrees, 0, 0});
  }
};

TEST_P(CharacterSlopeTest, WalksUpSlopesUpToTheLimitAndHoldsOnThem) {
  auto [degrees, climbs] = GetParam();
  Ramp(degrees);
  CharacterMotor& walker = Walker();
  Steps(5);
  walker.Move({0, 0, 1});
  // A little under 12 m of walking, 3 of them on the level. The rest is well within the ramp's 20
  // m, and at 20 degrees 9 m of slope rise about 3.1 m.
  Seconds(3);
  if (!climbs) {
    EXPECT_LT(Feet(walker).y, 0.5f);
    return;
  }
  float risen = Feet(walker).y;
  EXPECT_GT(risen, 2);
  EXPECT_NEAR(walker.Velocity().Length(), walker.walkSpeed, 0.3f) << "full pace up the slope";
  walker.Move({});
  // Lets the walker brake first, so that the height held afterwards shows sliding alone.
  Seconds(1);
  float held = Feet(walker).y;
  Seconds(2);
  EXPECT_NEAR(Feet(walker).y, held, 0.01f) << "no sliding back";
  EXPECT_TRUE(walker.IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Angles, CharacterSlopeTest,
                         ::testing::Values(std::pair{20.0f, true}, std::pair{40.0f, true},
                                           std::pair{60.0f, false}));

TEST_F(CharacterMotorTest, FallsAndLands) {
  CharacterMotor& walker = Walker({0, 5, 0});
  // A fall of 5 m takes about one second under normal gravity, so the walker is still in the air
  // after these steps and down well before the next check.
  Steps(5);
  EXPECT_FALSE(walker.IsGrounded());
  Seconds(1.5f);
  EXPECT_TRUE(walker.IsGrounded());
  EXPECT_NEAR(Feet(walker).y, 0, 0.02f);
}

TEST_F(CharacterMotorTest, ItsCapsuleEntersTriggersAndPushesBodies) {
  engine::SceneObject& water = Box({0, 1, 4}, {4, 2, 1});
  water.SetName("Water");
  // As a trigger the box reports the walker but lets it pass; solid, its 2 m of height would block
  // the way to the crate.
  water.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  ContactRecorder& volume = water.AddComponent<ContactRecorder>();
  engine::SceneObject& crate = Box({0, 0.5f, 8}, {1, 1, 1});
  crate.AddComponent<engine::RigidBody>().SetMass(10);
  ContactRecorder& hit = crate.AddComponent<ContactRecorder>();
  CharacterMotor& walker = Walker();
  walker.Move({0, 0, 1});
  Seconds(2.5f);
  // Comparing the whole list also proves that walking through counts as a single entry.
  EXPECT_EQ(volume.triggers, std::vector<std::string>{"Player"});
  EXPECT_GT(hit.impulse, 5) << "the walker's body knocks into it";
  EXPECT_GT(crate.transform.Position().z, 8.5f);
}

TEST_F(CharacterMotorTest, TheLookControllerTurnsTheBodyAndTiltsTheView) {
  CharacterMotor& walker = Walker();
  LookController& look = walker.Owner().AddComponent<LookController>();
  engine::Transform& view = look.ViewTransform();
  EXPECT_TRUE(view.IsChildOf(walker.OwnerTransform()));
  EXPECT_NEAR(view.LocalPosition().y, look.eyeHeight, 1e-5f);
  ASSERT_NE(view.Owner().GetComponent<engine::Camera>(), nullptr);
  // The sensitivity is static and outlives this test, so it is set back to 1 at the end; otherwise
  // later tests would turn by other angles.
  LookController::SetSensitivity(1.5f);
  look.Aim({10, 0});
  look.Aim({5, 0});  // aims of one frame add up
  Steps(1);
  EXPECT_NEAR(walker.OwnerTransform().EulerAngles().y, 15 * 1.5f * LookController::DEGREES_PER_AIM,
              1e-3f);
  // No aim is added here, so a yaw that stays at 45 shows the earlier 15 units were applied once
  // and then dropped.
  Steps(3);
  EXPECT_NEAR(walker.OwnerTransform().EulerAngles().y, 45, 1e-3f) << "used up in its frame";
  look.Aim({0, 10});
  Steps(1);
  EXPECT_FLOAT_EQ(look.Pitch(), 30);
  EXPECT_GT(view.Forward().y, 0.45f) << "looks up";
  // Would turn the view down by 300 degrees from 30, so the pitch stops at its lower limit.
  look.Aim({0, -100});
  Steps(1);
  EXPECT_FLOAT_EQ(look.Pitch(), look.minimumPitch);
  EXPECT_LT(view.Forward().y, -0.8f);
  // Walking goes where the body faces, never tilted by the view.
  walker.Move({0, 0, 1});
  // Nearly 4 m at a yaw of 45 degrees gives at most 4 * 0.707 = 2.83 along each axis, a little
  // less for speeding up.
  Seconds(1);
  EXPECT_GT(Feet(walker).x, 2.5f);
  EXPECT_GT(Feet(walker).z, 2.5f);
  EXPECT_NEAR(Feet(walker).y, 0, 0.02f);
  LookController::SetSensitivity(1);
}

TEST_F(CharacterMotorTest, OneSensitivityServesEveryLookController) {
  LookController& a = Walker().Owner().AddComponent<LookController>();
  LookController& b = Walker({3, 0, 0}).Owner().AddComponent<LookController>();
  LookController::SetSensitivity(0.5f);
  a.Aim({0, 20});
  b.Aim({0, 20});
  Steps(1);
  // 20 units at half sensitivity give 20 degrees, where 10 units at 1.5 gave 30 in the test
  // before.
  EXPECT_FLOAT_EQ(a.Pitch(), 20);
  EXPECT_FLOAT_EQ(b.Pitch(), 20);
  LookController::SetSensitivity(1);
}

}  // namespace
}  // namespace kits::testing
