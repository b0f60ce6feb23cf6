// Collision contacts: enter/stay/exit with the other collider and the solver's impulse, and
// hooks that change the world while contacts are being delivered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsTesting.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using CollisionTest = PhysicsTest;

// A flat square of two triangles at y = 0, `half` metres from the centre to each side.
std::shared_ptr<CollisionMesh> Ground(float half) {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  // The triangles share the diagonal from corner 0 to corner 2, and both are wound so that the
  // cross product of their edges points up: for half = 10 it is (0, 400, 0) for each. The landing
  // test expects that upward normal.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

TEST_F(CollisionTest, FallingBoxLandsOnStaticMeshWithTheImpulseOfItsSpeed) {
  SceneObject& ground = Object("Ground", {0, 0, 0});
  ground.AddComponent<MeshCollider>().SetMesh(Ground(10));
  auto& groundLog = ground.AddComponent<ContactLog>();
  // The crate's centre starts at 2.5 and its half height is 0.5, so it falls 2 m and comes to rest
  // with its centre at 0.5.
  SceneObject& crate = Object("Crate", {0, 2.5f, 0});
  Box(crate);
  RigidBody& body = Body(crate);
  body.SetMass(4);
  auto& crateLog = crate.AddComponent<ContactLog>();
  Steps(100);

  EXPECT_NEAR(crate.transform.Position().y, 0.5f, 0.05f);
  ASSERT_EQ(crateLog.enters.size(), 1u);
  const Collision& hit = crateLog.enters[0];
  EXPECT_EQ(hit.collider, ground.GetComponent<MeshCollider>());
  EXPECT_EQ(hit.thisCollider, crate.GetComponent<BoxCollider>());
  // The ground has a collider but no RigidBody, so the crate is told of no body, while the
  // ground's own log names the crate's.
  EXPECT_EQ(hit.rigidBody, nullptr);
  // Dropped 2 m: v = sqrt(2 g h); a plastic landing takes m v out of it. Most of it comes in
  // the step that reports the enter; corners that touch a step later take the rest.
  float speed = std::sqrt(2 * 9.81f * 2.0f);
  // The speed is about 6.26 m/s and the momentum 4 x 6.26 = 25 N s, so the bounds below are
  // roughly 15 and 27.6.
  EXPECT_GT(hit.impulse.y, 0.0f);
  EXPECT_GT(hit.impulse.Length(), 0.6f * 4 * speed);
  EXPECT_LT(hit.impulse.Length(), 1.1f * 4 * speed);
  // Relative velocity is the other side's minus one's own: 0 - (-6.26) is positive for the falling
  // crate.
  EXPECT_NEAR(hit.relativeVelocity.y, speed, 0.15f * speed);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);

  ASSERT_EQ(groundLog.enters.size(), 1u);
  EXPECT_EQ(groundLog.enters[0].rigidBody, &body);
  // Each side receives the impulse that acted on itself, so the two are equal and opposite.
  EXPECT_NEAR(groundLog.enters[0].impulse.y, -hit.impulse.y, 1e-4f);
  EXPECT_GT(crateLog.Count("collision-stay"), 50);
  EXPECT_EQ(crateLog.Count("collision-exit"), 0);
}

TEST_F(CollisionTest, HeadOnImpulseMatchesMomentum) {
  // Two 1 kg balls at 5 m/s meet and stop (no restitution): each takes 5 N s.
  SceneObject& left = Object("Left", {-2, 0, 0});
  Sphere(left);
  // Gravity is off so that the balls stay on the x axis and meet head on.
  RigidBody& a = Body(left, false);
  a.SetVelocity({5, 0, 0});
  auto& leftLog = left.AddComponent<ContactLog>();
  SceneObject& right = Object("Right", {2, 0, 0});
  Sphere(right);
  RigidBody& b = Body(right, false);
  b.SetVelocity({-5, 0, 0});
  auto& rightLog = right.AddComponent<ContactLog>();
  Steps(30);
  ASSERT_EQ(leftLog.enters.size(), 1u);
  ASSERT_EQ(rightLog.enters.size(), 1u);
  EXPECT_NEAR(leftLog.enters[0].impulse.x, -5.0f, 0.5f);
  EXPECT_NEAR(rightLog.enters[0].impulse.x, 5.0f, 0.5f);
  // Taken from the speeds before the solver stopped the balls: -5 - 5 = -10.
  EXPECT_NEAR(leftLog.enters[0].relativeVelocity.x, -10.0f, 0.01f);
  EXPECT_EQ(leftLog.enters[0].rigidBody, &b);
  EXPECT_NEAR(a.Velocity().x, 0.0f, 0.2f);
  EXPECT_NEAR(b.Velocity().x, 0.0f, 0.2f);
}

TEST_F(CollisionTest, BodiesOnLayersThatDoNotCollidePassThrough) {
  physics.SetLayerCollision(3, 4, false);
  SceneObject& floor = Object("Floor", {0, 0, 0});
  floor.SetLayer(3);
  Box(floor, {10, 1, 10});
  SceneObject& crate = Object("Crate", {0, 2, 0});
  crate.SetLayer(4);
  Box(crate);
  Body(crate);
  auto& log = crate.AddComponent<ContactLog>();
  Steps(50);
  // The floor's top is at 0.5, so a crate held by it would rest at 1.0. Below -2 it has gone right
  // through.
  EXPECT_LT(crate.transform.Position().y, -2.0f);
  EXPECT_THAT(log.events, IsEmpty());
}

TEST_F(CollisionTest, ChangingTheLayerAtRunTimeRefiltersAndAnInvalidOneIsRefused) {
  // Switched off before anything uses layer 6. The crate starts on layer 0 and lands normally.
  physics.SetLayerCollision(0, 6, false);
  SceneObject& floor = Object("Floor", {0, 0, 0});
  Box(floor, {10, 1, 10});
  SceneObject& crate = Object("Crate", {0, 1.5f, 0});
  Box(crate);
  Body(crate);
  Steps(30);
  EXPECT_NEAR(crate.transform.Position().y, 1.0f, 0.05f);
  LogCapture log;
  // A refused layer leaves the old one in force, and the extra steps show that the crate is still
  // held up.
  crate.SetLayer(-2);
  EXPECT_EQ(crate.Layer(), 0);
  EXPECT_FALSE(log.Lines().empty());
  Steps(10);
  EXPECT_NEAR(crate.transform.Position().y, 1.0f, 0.05f);
  // The crate is already resting on the floor, so the change has to end a contact that exists, not
  // just prevent new ones.
  crate.SetLayer(6);
  Steps(30);
  EXPECT_LT(crate.transform.Position().y, 0.0f);
}

TEST_F(CollisionTest, BodyDestroyedInsideItsCollisionHookLeavesTheWorldSafely) {
  SceneObject& floor = Object("Floor", {0, 0, 0});
  Box(floor, {10, 1, 10});
  auto& floorLog = floor.AddComponent<ContactLog>();
  SceneObject& bomb = Object("Bomb", {0, 1.5f, 0});
  Sphere(bomb);
  Body(bomb);
  auto& bombLog = bomb.AddComponent<ContactLog>();
  Ref<SceneObject> bombRef(bomb);
  // Destroys the object whose hook is running, while the physics world is still handing out
  // contacts.
  bombLog.onEvent = [&](const std::string& kind, Collider&) {
    if (kind == "collision-enter") {
      Destroy(bomb);
    }
  };
  // Same height and radius as the bomb, so the two land together and this contact has to survive
  // the bomb's destruction.
  SceneObject& other = Object("Other", {3, 1.5f, 0});
  Sphere(other);
  Body(other);
  auto& otherLog = other.AddComponent<ContactLog>();
  Steps(40);
  EXPECT_FALSE(bombRef);
  EXPECT_EQ(floorLog.Count("collision-enter"), 2);
  EXPECT_EQ(floorLog.Count("collision-exit"), 0);
  EXPECT_GT(otherLog.Count("collision-stay"), 5);
  // The floor hears the bomb's enter only: it was destroying before any stay.
  for (const std::string& e : floorLog.events) {
    if (e.find("Bomb") != std::string::npos) {
      EXPECT_EQ(e, "collision-enter Bomb");
    }
  }
}

TEST_F(CollisionTest, KinematicBodyPushesADynamicOneAndBothHearIt) {
  SceneObject& crate = Object("Crate", {2, 0, 0});
  Box(crate);
  Body(crate, false);
  auto& crateLog = crate.AddComponent<ContactLog>();
  SceneObject& pusher = Object("Pusher", {0, 0, 0});
  Box(pusher);
  RigidBody& pusherBody = Body(pusher, false, true);
  auto& pusherLog = pusher.AddComponent<ContactLog>();
  for (int i = 0; i < 50; ++i) {
    // The target is measured from the current position, so a step must follow each move. Fifty
    // moves of 0.05 m take the pusher to 2.5 and its front face to 3.0, which leaves the crate's
    // centre near 3.5.
    pusherBody.MovePosition(pusher.transform.Position() + Vector3{0.05f, 0, 0});
    Steps(1);
  }
  EXPECT_GT(crate.transform.Position().x, 3.4f);
  EXPECT_EQ(crateLog.Count("collision-enter"), 1);
  EXPECT_EQ(pusherLog.Count("collision-enter"), 1);
  EXPECT_EQ(crateLog.enters[0].rigidBody, &pusherBody);
}

// A collision report needs a dynamic body on one side: kinematic and static colliders pass
// through one another unheard, while a trigger still hears a kinematic body.
TEST_F(CollisionTest, KinematicBodiesHearNoCollisionWithEachOtherOrStaticColliders) {
  SceneObject& wall = Object("Wall", {0, 0, 0});
  Box(wall);
  auto& wallLog = wall.AddComponent<ContactLog>();
  SceneObject& volume = Object("Volume", {0, 0, 0});
  Box(volume, {3, 3, 3}, true);
  auto& volumeLog = volume.AddComponent<ContactLog>();
  SceneObject& a = Object("A", {0, 0, 0});
  Box(a);
  Body(a, false, true);
  auto& aLog = a.AddComponent<ContactLog>();
  SceneObject& b = Object("B", {0.5f, 0, 0});
  Box(b);
  Body(b, false, true);
  Steps(5);

  EXPECT_EQ(aLog.Count("collision-enter"), 0);
  EXPECT_EQ(wallLog.Count("collision-enter"), 0);
  EXPECT_EQ(volumeLog.Count("trigger-enter"), 2);
  EXPECT_EQ(aLog.Count("trigger-enter"), 1);
}

// The rule follows the body: one that turns dynamic where it stands is heard at once.
TEST_F(CollisionTest, AKinematicBodyTurnedDynamicInsideAnotherIsHeard) {
  SceneObject& a = Object("A", {0, 0, 0});
  Box(a);
  Body(a, false, true);
  SceneObject& b = Object("B", {0.5f, 0, 0});
  Box(b);
  RigidBody& body = Body(b, false, true);
  auto& bLog = b.AddComponent<ContactLog>();
  Steps(3);
  ASSERT_EQ(bLog.Count("collision-enter"), 0);
  body.SetIsKinematic(false);
  Steps(1);
  EXPECT_EQ(bLog.Count("collision-enter"), 1);
}

// A 1200 kg car body at 30 km/h runs into a kinematic 75 kg person. On a report-only pair it
// drives on and both sides hear the hit with the impulse of a plastic hit (closing speed times
// the pair's effective mass); on an ordinary pair the immovable person stops it dead.
struct CarHitsPersonCase {
  const char* name;
  bool reportOnly;
};

class CarHitsPersonTest : public CollisionTest,
                          public ::testing::WithParamInterface<CarHitsPersonCase> {};

TEST_P(CarHitsPersonTest, ReportOnlyLetsTheCarDriveOnAndStillReportsTheHit) {
  constexpr int CAR = 9;
  constexpr int PERSON = 14;
  constexpr float SPEED = 30 / 3.6f;
  constexpr float CAR_MASS = 1200;
  constexpr float PERSON_MASS = 75;
  physics.SetLayerReportsOnly(CAR, PERSON, GetParam().reportOnly);
  SceneObject& person = Object("Person", {0, 0, 0});
  person.SetLayer(PERSON);
  auto& capsule = person.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  Body(person, false, true).SetMass(PERSON_MASS);
  auto& personLog = person.AddComponent<ContactLog>();
  SceneObject& car = Object("Car", {-4, 0, 0});
  car.SetLayer(CAR);
  Box(car, {4.2f, 1.3f, 1.8f});
  RigidBody& body = Body(car, false);
  body.SetMass(CAR_MASS);
  body.SetVelocity({SPEED, 0, 0});
  auto& carLog = car.AddComponent<ContactLog>();
  Steps(60);

  ASSERT_EQ(personLog.enters.size(), 1u);
  ASSERT_EQ(carLog.enters.size(), 1u);
  if (GetParam().reportOnly) {
    EXPECT_NEAR(body.Velocity().x, SPEED, 0.01f);
    EXPECT_GT(car.transform.Position().x, 2.0f);  // through and past
    float plastic = SPEED * CAR_MASS * PERSON_MASS / (CAR_MASS + PERSON_MASS);
    EXPECT_NEAR(personLog.enters[0].impulse.x, plastic, 0.05f * plastic);
    EXPECT_NEAR(carLog.enters[0].impulse.x, -personLog.enters[0].impulse.x, 1e-3f);
    EXPECT_NEAR(personLog.enters[0].relativeVelocity.x, SPEED, 0.01f);
  } else {
    EXPECT_LT(std::fabs(body.Velocity().x), 1.0f);
    EXPECT_LT(car.transform.Position().x, -2.0f);
  }
  EXPECT_EQ(person.transform.Position(), Vector3::Zero());
}

INSTANTIATE_TEST_SUITE_P(Pairs, CarHitsPersonTest,
                         ::testing::Values(CarHitsPersonCase{"ReportOnly", true},
                                           CarHitsPersonCase{"Solid", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the report-only pair is let through: the car still lands on and is held by the ground.
TEST_F(CollisionTest, AReportOnlyPairLeavesTheBodysOtherContactsSolid) {
  physics.SetLayerReportsOnly(9, 14, true);
  SceneObject& ground = Object("Ground", {0, 0, 0});
  ground.AddComponent<MeshCollider>().SetMesh(Ground(10));
  SceneObject& car = Object("Car", {0, 2, 0});
  car.SetLayer(9);
  Box(car);
  Body(car);
  Steps(100);
  EXPECT_NEAR(car.transform.Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace engine::testing
