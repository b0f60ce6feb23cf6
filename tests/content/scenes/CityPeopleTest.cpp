// The people at the player's start in the city built headless: they walk with moving limbs,
// one waves, and a person whose animator is switched off falls as a ragdoll.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/CityPeople.h"
#include "content/scenes/CityScene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Ragdoll.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"
#include "game/city/Stroller.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Loads the city and picks people by their place in the group: person 0 waves, person 1 strolls
// and person 2 is made to fall. Movement is judged by reading named bones before and after
// stepping the world, and a person's fall by whether the animator is still on. SetUp checks the
// group's size first, because the tests index into it without a check of their own.
class CityPeopleTest : public ContentTest {
 protected:
  void SetUp() override {
    engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(CityScene::NAME));
    world.Step(2);
    people_ = world.engine.FindObject(CityPeople::GROUP);
    ASSERT_TRUE(people_);
    ASSERT_EQ(people_->transform.Children().size(), static_cast<size_t>(CityPeople::COUNT));
  }

  engine::SceneObject& Person(int i) { return people_->transform.Children()[i]->Owner(); }
  // A missing bone fails the test by name but still returns the person's root, so the caller's
  // reference stays valid and the test can run to its end.
  static engine::Transform& Bone(engine::SceneObject& person, const std::string& name) {
    engine::Transform* bone = person.transform.Find(name);
    EXPECT_TRUE(bone) << name;
    return bone ? *bone : person.transform;
  }
  static float Turn(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

  engine::SceneObject* people_ = nullptr;
};

TEST_F(CityPeopleTest, AWalkerMovesAlongItsPathSwingingItsLegs) {
  engine::SceneObject& walker = Person(1);
  ASSERT_TRUE(walker.GetComponent<game::Stroller>());
  auto* animator = walker.GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  engine::Transform& leg = Bone(walker, "Hips/LeftUpperLeg");
  Vector3 start = walker.transform.Position();
  float widest = 0;
  Quaternion first = leg.LocalRotation();
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    // Keeps the widest angle seen, because a leg in mid-stride may be back near its first pose on
    // the last frame.
    widest = std::max(widest, Turn(first, leg.LocalRotation()));
  }
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), game::Stroller::WALK_BLEND);
  EXPECT_GT(widest, 10.0f) << "the leg swings as the person walks";
  EXPECT_GT(Vector3::Distance(start, walker.transform.Position()), 0.5f);
}

TEST_F(CityPeopleTest, TheOneNearestTheStartWavesWithItsArm) {
  engine::SceneObject& waver = Person(0);
  auto* animator = waver.GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  // The waver must have no stroller, which would walk it away from the start.
  EXPECT_FALSE(waver.GetComponent<game::Stroller>());
  world.Step(30);
  EXPECT_EQ(animator->GetInteger("stage"), CityPeople::WAVE_STAGE);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hello"));
  engine::Transform& arm = Bone(waver, "Hips/Spine/Chest/RightUpperArm");
  engine::Transform& forearm = Bone(waver, "Hips/Spine/Chest/RightUpperArm/RightLowerArm");
  EXPECT_GT(Turn(Quaternion::Identity(), arm.LocalRotation()), 90.0f) << "the arm is raised";
  float widest = 0;
  // Taken once the arm is already up, so raising it does not count towards the swing.
  Quaternion first = forearm.LocalRotation();
  for (int frame = 0; frame < 30; ++frame) {
    world.Step();
    widest = std::max(widest, Turn(first, forearm.LocalRotation()));
  }
  EXPECT_GT(widest, 20.0f) << "the forearm swings to and fro";
}

TEST_F(CityPeopleTest, SwitchingTheAnimatorOffLetsTheRagdollFall) {
  engine::SceneObject& person = Person(2);
  auto* animator = person.GetComponent<engine::Animator>();
  auto* ragdoll = person.GetComponent<engine::Ragdoll>();
  ASSERT_TRUE(animator && ragdoll);
  // Shows that the ragdoll is not limp while the animator runs, so the fall below is due to
  // switching it off.
  world.Step(10);
  ASSERT_FALSE(ragdoll->IsLimp());
  engine::Transform& hips = Bone(person, "Hips");
  // Measured from the person's own root, so the height of the ground there does not matter. If the
  // hips stand at 0.9, they must end below 0.5.
  float standing = hips.Position().y - person.transform.Position().y;
  animator->SetEnabled(false);
  world.Step(120);
  EXPECT_TRUE(ragdoll->IsLimp());
  EXPECT_FALSE(person.GetComponent<engine::CapsuleCollider>()->Enabled())
      << "the body's capsule would push the limbs out";
  float lying = hips.Position().y - person.transform.Position().y;
  EXPECT_LT(lying, standing - 0.4f) << "the hips fall to the ground";
  EXPECT_GT(lying, -0.3f) << "held by the ground, not through it";
}

}  // namespace
}  // namespace content::testing

namespace content::testing {
namespace {

TEST_F(CityPeopleTest, AHitKnocksAWalkerDownAndItGetsUpAgain) {
  engine::SceneObject& walker = Person(1);
  auto* animator = walker.GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  // A heavy crate thrown at the walker's chest, as a car would come.
  engine::SceneObject& crate = world.engine.CreateObject("Crate");
  Vector3 at = walker.transform.Position() + Vector3{0, 1, 0};
  // Three metres off at 12 m/s, the crate arrives within a quarter of a second, about 15 of the 60
  // frames allowed.
  crate.transform.SetPosition(at + Vector3{3, 0, 0});
  crate.AddComponent<engine::BoxCollider>();
  auto& body = crate.AddComponent<engine::RigidBody>();
  body.SetMass(800);
  // Without this the crate would sink about 30 cm on its way and strike below the chest.
  body.SetUseGravity(false);
  body.SetVelocity(Vector3{-12, 0, 0});
  bool knocked = false;
  for (int frame = 0; frame < 60 && !knocked; ++frame) {
    world.Step();
    knocked = !animator->Enabled();
  }
  ASSERT_TRUE(knocked) << "the hit switches the animator off: the ragdoll falls";
  // Removed before the wait, so it cannot strike again or hold the walker down.
  Destroy(crate);
  // The lying time in frames at 60 a second, plus half a second for getting up. The cast drops a
  // part of a frame, which the margin covers.
  world.Step(static_cast<int>(game::Stroller::LIE_SECONDS * 60) + 30);
  EXPECT_TRUE(animator->Enabled()) << "the walker gets up after lying a while";
}

}  // namespace
}  // namespace content::testing
