// Rigid bodies: gravity, kinematic switching, forces, pose sync with transforms, compounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine/physics/PhysicsTesting.h"

namespace engine::testing {
namespace {

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, FallsUnderGravityAndWritesItsPoseBack) {
  SceneObject& ball = Object("Ball", {0, 100, 0});
  Sphere(ball);
  RigidBody& body = Body(ball);
  EXPECT_EQ(body.Velocity(), Vector3::Zero());
  Steps(50);  // one second
  // Each step adds 9.81 * 0.02 to the speed before moving, so the fall is 9.81 * 0.0004 * 1275 =
  // 5.00 m against the exact 4.905. The height tolerance of 0.15 leaves room for that 0.1 m.
  EXPECT_NEAR(body.Velocity().y, -9.81f, 0.05f);
  // Semi-implicit Euler runs a step ahead of the exact 0.5 g t^2.
  EXPECT_NEAR(ball.transform.Position().y, 100 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(ball.transform.Position().x, 0, 1e-5f);
}

TEST_F(RigidBodyTest, KinematicBodyHoldsUntilMadeDynamic) {
  SceneObject& trailer = Object("Trailer", {0, 10, 0});
  Box(trailer);
  RigidBody& body = Body(trailer, true, true);
  Steps(20);
  // Gravity is switched on for this body, yet a kinematic one has to stay put exactly, hence no
  // tolerance.
  EXPECT_EQ(trailer.transform.Position().y, 10);
  EXPECT_EQ(body.Velocity(), Vector3::Zero());
  body.SetIsKinematic(false);
  Steps(20);  // 0.4 s: 0.78 m
  // Twenty steps give 0.82 m where the formula gives 0.78, which is within the 0.05 allowed.
  EXPECT_NEAR(trailer.transform.Position().y, 10 - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
  body.SetIsKinematic(true);
  // By now the body was falling at about 3.9 m/s; none of that speed may carry on after the
  // switch.
  float held = trailer.transform.Position().y;
  Steps(10);
  EXPECT_EQ(trailer.transform.Position().y, held);
}

TEST_F(RigidBodyTest, KinematicBodyUnderAMovingParentFollowsIt) {
  SceneObject& car = Object("Car", {0, 0, 0});
  SceneObject& roofBox = Object("RoofBox", {0, 2, 0}, &car.transform);
  Box(roofBox);
  RigidBody& body = Body(roofBox, true, true);
  for (int i = 0; i < 10; ++i) {
    car.transform.SetPosition(car.transform.Position() + Vector3{0, 0, 0.2f});
    Steps(1);
  }
  // The body's speed comes from the movement of its parent: 0.2 m per 0.02 s step is 10 m/s.
  EXPECT_NEAR(body.Velocity().z, 10.0f, 1e-3f);
  auto hit = physics.Raycast({0, 2, 10}, {0, 0, -1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->rigidBody, &body);
  // Ten moves bring the box to z 2, so the face towards the ray is at 2.5.
  EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
}

TEST_F(RigidBodyTest, ForceAddedDuringAFrameActsInTheNextStepOnly) {
  SceneObject& sled = Object("Sled", {0, 0, 0});
  Box(sled);
  RigidBody& body = Body(sled, false);
  body.SetMass(2);
  body.AddForce({10, 0, 0});
  body.AddForce({10, 0, 0});  // forces of one frame add up
  // Adding a force changes nothing until a step applies it.
  EXPECT_EQ(body.Velocity(), Vector3::Zero());
  Steps(1);
  // 20 N on 2 kg for 0.02 s gives 0.2 m/s.
  EXPECT_NEAR(body.Velocity().x, 20.0f / 2 * 0.02f, 1e-5f);
  Steps(3);
  // Three steps with no new force leave the speed as it was, so the forces were cleared after
  // their one step.
  EXPECT_NEAR(body.Velocity().x, 0.2f, 1e-5f);
  // Neither mode divides by the mass of 2. VELOCITY_CHANGE adds the full 3 m/s at once, while
  // ACCELERATION is multiplied by the step: 1 * 0.02 = 0.02 m/s.
  body.AddForce({0, 3, 0}, ForceMode::VELOCITY_CHANGE);
  body.AddForce({0, 0, 1}, ForceMode::ACCELERATION);
  Steps(1);
  EXPECT_NEAR(body.Velocity().y, 3.0f, 1e-5f);
  EXPECT_NEAR(body.Velocity().z, 0.02f, 1e-5f);
}

TEST_F(RigidBodyTest, ForceAtAPointAwayFromTheCentreTurnsTheBody) {
  SceneObject& plank = Object("Plank", {0, 0, 0});
  Box(plank, {4, 0.2f, 1});
  RigidBody& body = Body(plank, false);
  // The force acts 2 m from the centre, giving a torque of 2 * 100 about +Z.
  body.AddForceAtPosition({0, 100, 0}, {2, 0, 0});
  Steps(1);
  EXPECT_GT(body.Velocity().y, 0);
  // Up at +X turns about +Z (right-hand rule on the numbers).
  EXPECT_GT(body.AngularVelocity().z, 0.1f);
  EXPECT_NEAR(body.AngularVelocity().x, 0, 1e-4f);
}

TEST_F(RigidBodyTest, FrozenRotationIgnoresTorque) {
  SceneObject& pawn = Object("Pawn", {0, 0, 0});
  Box(pawn);
  RigidBody& body = Body(pawn, false);
  body.SetFreezeRotation(true);
  EXPECT_TRUE(body.FreezeRotation());
  body.AddTorque({0, 50, 0});
  body.AddForce({1, 0, 0}, ForceMode::IMPULSE);
  Steps(2);
  EXPECT_EQ(body.AngularVelocity(), Vector3::Zero());
  // An impulse of 1 on the default mass of 1 gives 1 m/s: freezing rotation leaves linear motion
  // alone.
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, TeleportByTransformMovesTheBodyBeforeTheNextStep) {
  SceneObject& floor = Object("Floor", {0, -0.5f, 0});
  Box(floor, {100, 1, 100});
  SceneObject& car = Object("Car", {0, 0.5f, 0});
  Box(car);
  RigidBody& body = Body(car);
  Steps(30);
  car.transform.SetPositionAndRotation({30, 0.5f, 30}, Quaternion::Euler(0, 90, 0));
  // Clears what speed is left from before the jump, so the car stays at the new spot for the
  // position check.
  body.SetVelocity(Vector3::Zero());
  body.SetAngularVelocity(Vector3::Zero());
  // Asked before the next step, so the query itself has to pick up the new pose.
  auto hit = physics.Raycast({30, 5, 30}, Vector3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->rigidBody, &body);
  Steps(30);
  // Thirty more steps must not pull the car back to where it was simulated before.
  EXPECT_NEAR(car.transform.Position().x, 30, 0.01f);
  EXPECT_NEAR(car.transform.EulerAngles().y, 90, 0.1f);
}

TEST_F(RigidBodyTest, ChildCollidersMoveWithTheirBodyAndShapeItsCentreOfMass) {
  SceneObject& cart = Object("Cart", {0, 10, 0});
  Box(cart);  // 1 m^3 at the origin
  SceneObject& load = Object("Load", {2, 10, 0}, &cart.transform);
  Box(load, {1, 1, 3});  // 3 m^3 at x = 2
  RigidBody& body = Body(cart);
  Steps(1);
  // Weighted by volume: (1 * 0 + 3 * 2) / 4 = 1.5 along X.
  EXPECT_TRUE(Vector3::ApproxEqual(body.CenterOfMass(), {1.5f, 0, 0}, 1e-4f));
  EXPECT_EQ(load.GetComponent<BoxCollider>()->AttachedRigidBody(), &body);
  Steps(24);
  float y = cart.transform.Position().y;
  // After 25 steps the cart has fallen about 1.28 m, to roughly 8.72.
  EXPECT_LT(y, 9);
  EXPECT_NEAR(load.transform.Position().y, y, 1e-4f);
  // The world sees the child where its transform says.
  auto hit = physics.Raycast({2, 20, 0}, Vector3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, load.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit->point.y, y + 0.5f, 0.02f);
  // A child moved by hand is picked up too.
  load.transform.SetLocalPosition({-2, 0, 0});
  hit = physics.Raycast({-2, 20, 0}, Vector3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, load.GetComponent<BoxCollider>());
}

TEST_F(RigidBodyTest, CustomCentreOfMassMakesAnOffsetForceTurnTheOtherWay) {
  SceneObject& bar = Object("Bar", {0, 0, 0});
  Box(bar, {4, 0.2f, 1});
  RigidBody& body = Body(bar, false);
  body.SetCenterOfMass({1.5f, 0, 0});
  Steps(1);
  EXPECT_TRUE(Vector3::ApproxEqual(body.WorldCenterOfMass(), {1.5f, 0, 0}, 1e-4f));
  // The force is applied at x 1, left of the centre of mass at 1.5, so the lever is -0.5 and the
  // turn is about -Z. Around the box's own centre it would be positive.
  body.AddForceAtPosition({0, 100, 0}, {1, 0, 0});
  Steps(1);
  EXPECT_LT(body.AngularVelocity().z, -0.1f);
  EXPECT_NEAR(bar.transform.Position().x, 0, 0.05f);
  body.ResetCenterOfMass();
  Steps(1);
  EXPECT_TRUE(Vector3::ApproxEqual(body.CenterOfMass(), Vector3::Zero(), 1e-4f));
}

TEST_F(RigidBodyTest, RemovedBodyLeavesItsObjectWhereItLiesAsStaticGeometry) {
  SceneObject& crate = Object("Crate", {0, 10, 0});
  BoxCollider& box = Box(crate);
  RigidBody& body = Body(crate);
  Steps(20);
  Destroy(body);
  Steps(1);  // the frame's step still moves it; destruction comes at the frame's end
  float y = crate.transform.Position().y;
  Steps(20);
  // With the body gone nothing moves the crate any more, so the height must match exactly.
  EXPECT_EQ(crate.transform.Position().y, y);
  EXPECT_EQ(box.AttachedRigidBody(), nullptr);
  auto hit = physics.Raycast({0, 20, 0}, Vector3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &box);
  // A body added at run time takes the collider back; it has no speed until it has stepped.
  RigidBody& again = crate.AddComponent<RigidBody>();
  again.SetMass(0.1f);
  EXPECT_EQ(again.Velocity(), Vector3::Zero());
  EXPECT_EQ(box.AttachedRigidBody(), &again);
  Steps(1);
  EXPECT_LT(again.Velocity().y, 0);
}

TEST_F(RigidBodyTest, DragSlowsAndRestingBodiesSettle) {
  SceneObject& puck = Object("Puck", {0, 0, 0});
  Sphere(puck);
  RigidBody& body = Body(puck, false);
  body.SetDrag(5);
  body.SetVelocity({10, 0, 0});
  Steps(1);
  // Drag takes 5 * 0.02 = 0.1 of the speed per step, leaving 9 m/s after the first.
  EXPECT_NEAR(body.Velocity().x, 10 * (1 - 5 * 0.02f), 0.01f);
  Steps(100);
  // 10 * 0.9^101 is about 0.0002, well under the limit.
  EXPECT_LT(body.Velocity().Length(), 0.01f);
  body.SetDrag(0);
  body.SetVelocity({1, 0, 0});
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  // Sleeping discards the speed of 1 m/s that was set just before.
  EXPECT_EQ(body.Velocity(), Vector3::Zero());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidBodyTest, BadValuesAreRefusedWithALine) {
  SceneObject& o = Object("Thing", {0, 0, 0});
  RigidBody& body = Body(o);
  LogCapture log;
  body.SetMass(-1);
  // The refused value leaves the default mass in place, and the log line names the object.
  EXPECT_EQ(body.Mass(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Thing"));
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
  // Index 7 points past the two vertices, so the mesh cannot be built; the warning is expected
  // once a step has run.
  mesh->indices = {0, 1, 7};
  SceneObject& broken = Object("Broken", {0, 0, 0});
  broken.AddComponent<MeshCollider>().SetMesh(mesh);
  Steps(1);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Broken"));
  // Passes when nothing is hit or when the hit is some other object. The second ray runs only if
  // the first has hit something, which guards the dereference.
  EXPECT_FALSE(
      physics.Raycast({0.5f, 1, 0.1f}, Vector3::Down(), 5, LayerMask::Everything()).has_value() &&
      physics.Raycast({0.5f, 1, 0.1f}, Vector3::Down())->collider->Owner().Name() == "Broken");
}

TEST_F(RigidBodyTest, ClonesSimulateOnTheirOwnAndKeepTheOriginalsValues) {
  SceneObject& crate = Object("Crate", {0, 10, 0});
  Box(crate, {2, 1, 1});
  RigidBody& body = Body(crate);
  body.SetMass(7);
  body.SetDrag(0.5f);
  SceneObject& copy = Instantiate(crate, {20, 10, 0}, Quaternion::Identity());
  RigidBody* copyBody = copy.GetComponent<RigidBody>();
  ASSERT_NE(copyBody, nullptr);
  EXPECT_EQ(copyBody->Mass(), 7);
  EXPECT_EQ(copyBody->Drag(), 0.5f);
  EXPECT_EQ(copy.GetComponent<BoxCollider>()->Size(), (Vector3{2, 1, 1}));
  EXPECT_EQ(copy.GetComponent<BoxCollider>()->AttachedRigidBody(), copyBody);
  // Changing the copy must not reach the original: the crate falls about 0.82 m while the copy
  // holds its height.
  copyBody->SetIsKinematic(true);
  Steps(20);
  EXPECT_LT(crate.transform.Position().y, 9.5f);
  EXPECT_EQ(copy.transform.Position().y, 10);
  auto hit = physics.Raycast({20, 20, 0}, Vector3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->rigidBody, copyBody);
}

TEST_F(RigidBodyTest, ColliderReparentedUnderABodyJoinsIt) {
  SceneObject& cart = Object("Cart", {0, 10, 0});
  Box(cart);
  RigidBody& body = Body(cart, false);
  SceneObject& crate = Object("Crate", {3, 10, 0});
  BoxCollider& box = Box(crate);
  Steps(1);
  EXPECT_EQ(box.AttachedRigidBody(), nullptr);
  crate.transform.SetParent(&cart.transform);
  body.SetVelocity({0, 0, 1});
  Steps(1);
  EXPECT_EQ(box.AttachedRigidBody(), &body);
  Steps(10);
  // One step plus ten at 1 m/s is 11 * 0.02 = 0.22 m, so the crate moved with the cart from the
  // first step after joining.
  EXPECT_NEAR(crate.transform.Position().z, 0.22f, 0.01f);
  crate.transform.SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(box.AttachedRigidBody(), nullptr);
}

// The collider's own parent stays; an ancestor moves under the body, after a frame of moves
// the collider made unseen.
TEST_F(RigidBodyTest, ColliderWhoseAncestorIsReparentedUnderABodyJoinsIt) {
  SceneObject& cart = Object("Cart", {0, 10, 0});
  Box(cart);
  RigidBody& body = Body(cart, false);
  SceneObject& pallet = Object("Pallet", {3, 10, 0});
  SceneObject& crate = Object("Crate", {0, 0, 0}, &pallet.transform);
  BoxCollider& box = Box(crate);
  Steps(1);
  crate.transform.SetLocalPosition({0, 0.5f, 0});
  Steps(1);
  EXPECT_EQ(box.AttachedRigidBody(), nullptr);
  pallet.transform.SetParent(&cart.transform);
  Steps(1);
  EXPECT_EQ(box.AttachedRigidBody(), &body);
  // Leaving works through the ancestor as well: the crate keeps its parent but no longer has a
  // body above it.
  pallet.transform.SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(box.AttachedRigidBody(), nullptr);
}

TEST_F(RigidBodyTest, MeshUnderADynamicBodyIsLoggedOnce) {
  LogCapture log;
  SceneObject& hull = Object("Hull", {0, 0, 0});
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // The triangle's indices are all in range, so the line expected here is about the dynamic body
  // and not about a broken mesh.
  mesh->indices = {0, 1, 2};
  hull.AddComponent<MeshCollider>().SetMesh(mesh);
  Body(hull, false);
  Steps(3);
  int lines = 0;
  // Counts each line that mentions the object, whatever its level, so a message repeated on every
  // step would give three.
  for (const LogLine& line : log.Lines()) {
    lines += line.text.find("Hull") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace engine::testing
