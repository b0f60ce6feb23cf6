// Pedestrians on the navigation tests' street (pavements either side of a road, a crossing and
// an off-mesh link over it): walking to points ahead, the knock-down rule by impulse, weapon
// hits, getting up only once no car stands over the body, and the small variety components.
#include "game/population/Civilian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidControllers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "game/ownership/WeaponMeele.h"
#include "game/population/CivilianPoint.h"
#include "game/population/CivilianRagdollPart.h"
#include "game/population/RandomColorRenderer.h"
#include "game/population/RandomParamStateMachineBehaviour.h"
#include "game/population/RandomTextureRenderer.h"
#include "tests/engine/navigation/NavTesting.h"

namespace game {
namespace {

using engine::Vector3;

constexpr int PERSON_LAYER = 14;
constexpr int POINT_LAYER = 23;
constexpr int CAR_LAYER = 9;
constexpr float FRAME = engine::testing::HeadlessWorld::FRAME_SECONDS;

// Rounds up, so stepping this many frames covers at least the given seconds, and a positive time
// gives at least one frame.
int Frames(float seconds) {
  return static_cast<int>(std::ceil(seconds / FRAME));
}

// Stands one or more pedestrians on the navigation world's street and counts the reports of
// knock-downs. The tests drive time by hand with Steps, so a wait is a number of frames and not
// real time.
class CivilianTest : public engine::testing::NavWorldTest {
 protected:
  CivilianTest() {
    // The listener writes to this fixture through the captured pointer, so it must not be called
    // after the fixture is gone.
    GlobalEvents::onCivilianDead.Add([this](engine::SceneObject* who, engine::SceneObject* by) {
      ++deaths;
      lastAttacker = by;
      (void)who;
    });
  }
  ~CivilianTest() override { ProcessState::Reset(); }

  // A pedestrian on the west pavement, facing north, with an animator and a kinematic capsule.
  Civilian& MakePerson(Vector3 at = {-10, engine::testing::KERB, 0}, bool ragdoll = false) {
    engine::SceneObject& o = world.Create("Walker");
    // Inactive until the components and masks are in place, so the pedestrian wakes up complete
    // and already knows whether it has a ragdoll.
    o.SetActive(false);
    o.SetLayer(PERSON_LAYER);
    o.transform.SetPosition(at);
    auto& body = o.AddComponent<engine::RigidBody>();
    // Kinematic, so gravity and contacts do not move the body while the agent walks it.
    body.SetIsKinematic(true);
    body.SetMass(75);
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // Half the height of 1.8 m, which puts the foot of the capsule at the object's origin, on the
    // pavement.
    capsule.SetCenter({0, 0.9f, 0});
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    agent.SetSpeed(1.3f);
    agent.SetRadius(0.3f);
    agent.SetHeight(1.8f);
    agent.SetAreaMask(engine::testing::PEDESTRIAN);
    o.AddComponent<engine::Animator>().SetController(engine::HumanoidControllers::Locomotion());
    auto& civilian = o.AddComponent<Civilian>();
    civilian.pointMask = engine::LayerMask::Of(POINT_LAYER);
    civilian.getUpClearanceMask = engine::LayerMask::Of(CAR_LAYER);
    civilian.enableRagdoll = ragdoll;
    o.SetActive(true);
    // Two frames pass before the caller gets the pedestrian, so the times measured in the tests
    // start after them.
    Steps(2);
    return civilian;
  }
  engine::SceneObject& Point(Vector3 at) {
    engine::SceneObject& o = world.Create("Point");
    o.SetLayer(POINT_LAYER);
    o.transform.SetPosition(at);
    o.AddComponent<CivilianPoint>();
    return o;
  }
  engine::SceneObject& CarBody(Vector3 at) {
    engine::SceneObject& o = world.Create("ParkedCar");
    o.SetLayer(CAR_LAYER);
    o.transform.SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({1.8f, 1.4f, 4.2f});
    // Half of the 1.4 m height, so the box stands on the given position and covers a body lying
    // there.
    box.SetCenter({0, 0.7f, 0});
    return o;
  }
  static engine::Animator& AnimatorOf(Civilian& c) {
    return *c.Owner().GetComponent<engine::Animator>();
  }
  // Frames until the pedestrian is on its feet again; -1 when it stays down that long.
  int FramesUntilUp(Civilian& c, int most) {
    // Steps before it looks, so the smallest result is 1, even for a pedestrian already standing.
    // After -1 the world has moved on by the full number of frames.
    for (int f = 1; f <= most; ++f) {
      Steps(1);
      if (!c.IsKnockedOut()) {
        return f;
      }
    }
    return -1;
  }

  int deaths = 0;
  engine::SceneObject* lastAttacker = nullptr;
};

struct ImpulseCase {
  float impulse;
  bool down;
  float seconds;  // how long it lies
};

TEST_F(CivilianTest, ACollisionKnocksItDownForATimeThatGrowsWithTheImpulse) {
  // The push of 100 must leave the pedestrian standing, so the first row checks the threshold and
  // the other two check how the time grows: 15 s for 1000 and 30 s for 4000.
  const ImpulseCase cases[] = {{100, false, 0}, {1000, true, 15}, {4000, true, 30}};
  for (const ImpulseCase& c : cases) {
    Civilian& person = MakePerson();
    engine::SceneObject& car = world.Create("Car");
    // The fixture's counter outlives a case, so it is cleared to make the expected count 1 and not
    // a running total.
    deaths = 0;
    person.OnHit(&car, {c.impulse, 0, 0});
    ASSERT_EQ(person.IsKnockedOut(), c.down) << c.impulse;
    EXPECT_EQ(deaths, c.down ? 1 : 0) << c.impulse;
    if (!c.down) {
      continue;
    }
    EXPECT_EQ(lastAttacker, &car);
    // Stage -1 is what the animator holds while the body lies, and 0 is what it returns to. The
    // capsule and the agent go off and on together with it.
    EXPECT_EQ(AnimatorOf(person).GetInteger("stage"), -1);
    EXPECT_FALSE(person.Owner().GetComponent<engine::CapsuleCollider>()->Enabled());
    EXPECT_FALSE(person.Owner().GetComponent<engine::NavMeshAgent>()->Enabled());
    // The five spare frames let a slightly late rise still be measured. A pedestrian that stays
    // down gives -1, which is a small negative time and fails the comparison below.
    int up = FramesUntilUp(person, Frames(c.seconds) + 5);
    EXPECT_NEAR(up * FRAME, c.seconds, 0.05f) << c.impulse;
    EXPECT_EQ(AnimatorOf(person).GetInteger("stage"), 0);
    EXPECT_TRUE(person.Owner().GetComponent<engine::CapsuleCollider>()->Enabled());
    EXPECT_TRUE(person.Owner().GetComponent<engine::NavMeshAgent>()->Enabled());
    // The next case puts its pedestrian on the same spot, so this one is removed first and a frame
    // is run.
    engine::Destroy(person.Owner());
    Steps(1);
  }
}

TEST_F(CivilianTest, ASecondHitWhileDownNeitherReportsNorLengthensTheKnockDown) {
  Civilian& person = MakePerson();
  person.OnHit(nullptr, {0, 0, 1000});
  Steps(Frames(5));
  person.OnHit(nullptr, {0, 0, 5000});
  EXPECT_EQ(deaths, 1);
  // The five seconds already spent lying count too: about 10 s remain, and 5 + 10 = 15, the time
  // for the first impulse of 1000. The later, harder hit of 5000 would show here as a longer
  // total.
  EXPECT_NEAR((FramesUntilUp(person, Frames(30)) + Frames(5)) * FRAME, 15, 0.1f);
}

TEST_F(CivilianTest, AWeaponHitKnocksItDownForThirtySecondsUnreported) {
  Civilian& person = MakePerson();
  // Both arguments are null: a hit without a weapon or a striker must still knock the pedestrian
  // down.
  person.Hit(nullptr, nullptr);
  EXPECT_TRUE(person.IsKnockedOut());
  EXPECT_EQ(deaths, 0);
  // The limit of 31 s is one second over the expected time, so a body that rises late is still
  // told from one that stays down.
  EXPECT_NEAR(FramesUntilUp(person, Frames(31)) * FRAME, Civilian::MAX_KNOCK_OUT_TIME, 0.05f);
}

TEST_F(CivilianTest, ItGetsUpOnlyOnceNoCarStandsOverTheBody) {
  Civilian& person = MakePerson();
  // An impulse of 1000 means 15 s on the ground, so the 20 s waited below run well past the moment
  // it would otherwise rise.
  person.OnHit(nullptr, {0, 0, 1000});
  // The player parks on the body.
  engine::SceneObject& car = CarBody(person.OwnerTransform().Position());
  EXPECT_EQ(FramesUntilUp(person, Frames(20)), -1) << "no getting up inside the car";
  engine::Destroy(car);
  // The way is looked at again only after a retry interval, so getting up may lag the car's
  // removal by that long. Two frames are added for rounding.
  int up = FramesUntilUp(person, Frames(Civilian::GET_UP_RETRY_SECONDS) + 2);
  EXPECT_GT(up, 0) << "up within a second of the car leaving";
  EXPECT_EQ(deaths, 1) << "no second report from the car being pushed out";
}

TEST_F(CivilianTest, ItWalksToAPointAheadAndStandsWhenThereIsNone) {
  // Ahead (north) on the same pavement, and one behind that must never be chosen.
  Point({-10, engine::testing::KERB, 25});
  // As far away as the point ahead, so distance cannot decide between them and only the direction
  // can.
  Point({-10, engine::testing::KERB, -25});
  Civilian& person = MakePerson({-10, engine::testing::KERB, 0});
  auto* agent = person.Owner().GetComponent<engine::NavMeshAgent>();
  Steps(40);
  // Only z is compared: the two points differ in nothing else, and a choice of the wrong one would
  // read -25.
  EXPECT_NEAR(agent->Destination().z, 25, 0.5f);
  Steps(120);
  EXPECT_GT(person.OwnerTransform().Position().z, 1.0f);
  EXPECT_GT(AnimatorOf(person).GetFloat("speed"), 0.5f);

  Civilian& alone = MakePerson({10, engine::testing::KERB, -5});
  // Turned to face +x from x = 10, the pedestrian has both points, at x = -10, behind its back.
  alone.OwnerTransform().SetRotation(engine::Quaternion::Euler({0, 90, 0}));  // east: nothing
  // Called by hand because the pedestrian already ran two frames facing north. This makes the
  // choice again with the new heading.
  alone.ChooseWalkingPoint();
  auto* still = alone.Owner().GetComponent<engine::NavMeshAgent>();
  // A destination at its own feet is how standing still shows on the agent.
  EXPECT_LT(Vector3::Distance(still->Destination(), alone.OwnerTransform().Position()), 0.5f);
}

TEST_F(CivilianTest, OnTheOffMeshLinkItWalksAtHalfSpeedAndAnimatesAtHalfPace) {
  Civilian& person = MakePerson({-10, engine::testing::KERB, -20});
  auto* agent = person.Owner().GetComponent<engine::NavMeshAgent>();
  // Start and goal lie straight across the road from each other, which brings the agent onto the
  // link.
  ASSERT_TRUE(agent->SetDestination({10, engine::testing::KERB, -20}));
  bool sawLink = false;
  // Ends on the first frame on the link, so the checks that follow see the start of the crossing.
  // The frame limit keeps a pedestrian that never gets there from hanging the test.
  for (int f = 0; f < 600 && !sawLink; ++f) {
    Steps(1);
    sawLink = agent->IsOnOffMeshLink();
  }
  ASSERT_TRUE(sawLink);
  Steps(2);
  // Two frames have passed on the link, so this also shows that the slowing is applied once: 1.3
  // halves to 0.65, while halving again on the second frame would give 0.325.
  EXPECT_NEAR(agent->Speed(), 1.3f * Civilian::OFF_MESH_LINK_SPEED_MULTIPLIER, 1e-4f);
  // The pace is relative to the normal walking speed: 0.65 / 1.3 = 0.5.
  EXPECT_NEAR(person.Speed(), 0.5f, 0.05f) << "the walk animates at half pace";
  // 12 m of link at 0.65 m/s.
  for (int f = 0; f < 1800 && agent->IsOnOffMeshLink(); ++f) {
    Steps(1);
  }
  Steps(2);
  EXPECT_NEAR(agent->Speed(), 1.3f, 1e-4f) << "the walking speed comes back off the link";
}

TEST_F(CivilianTest, AnAgentSpeedOfZeroAnimatesAtZeroNotNaN) {
  Civilian& person = MakePerson();
  person.Owner().GetComponent<engine::NavMeshAgent>()->SetSpeed(0);
  Steps(3);
  // Dividing the velocity by an agent speed of zero would give 0 / 0. NaN is equal to nothing, so
  // the exact comparison catches it as well as a wrong number.
  EXPECT_EQ(person.Speed(), 0.0f);
  EXPECT_EQ(AnimatorOf(person).GetFloat("speed"), 0.0f);
}

TEST_F(CivilianTest, ARagdollWithoutRigFallsBackToTheRootAndSaysSoOnce) {
  // Capturing starts before the pedestrians are made, because the line is looked for among those
  // written while they wake up.
  engine::LogCapture log;
  Civilian& first = MakePerson({-10, engine::testing::KERB, 0}, true);
  // A second pedestrian without a rig takes the same fallback but must add no line: the message
  // comes once for both, not once each.
  Civilian& second = MakePerson({-12, engine::testing::KERB, 0}, true);
  EXPECT_EQ(first.RootBone(), &first.OwnerTransform());
  EXPECT_EQ(second.RootBone(), &second.OwnerTransform());
  int lines = 0;
  for (const engine::LogLine& line : log.Lines()) {
    lines += line.text.find("no ragdoll root bone") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(lines, 1);
  // With the root standing in for the missing bone, the whole path of falling and rising has to
  // work without a limb.
  first.OnHit(nullptr, {2000, 0, 0});
  EXPECT_GT(FramesUntilUp(first, Frames(31)), 0) << "knocked down and up again, no crash";
}

TEST_F(CivilianTest, ARagdollBodyIsPushedAwayFromTheWeaponByItsDamage) {
  Civilian& person = MakePerson();
  engine::SceneObject& limb = world.Create("Limb", &person.OwnerTransform());
  limb.transform.SetLocalPosition({0, 1, 0});
  limb.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
  auto& body = limb.AddComponent<engine::RigidBody>();
  // With no gravity and a mass of 5, the velocity after a push is simply impulse / mass and can be
  // checked axis by axis.
  body.SetUseGravity(false);
  body.SetMass(5);
  auto& part = limb.AddComponent<CivilianRagdollPart>();
  // The limb finds its pedestrian through the parent it was created under. The hits below rely on
  // that link to knock the person down.
  ASSERT_EQ(part.GetCivilian(), &person);
  // The bat is swung from the west; it is put away, as a weapon in a holder may be.
  engine::SceneObject& bat = world.Create("Bat");
  bat.SetActive(false);
  // One metre to the west of the limb, so a push away from the bat is purely along +x.
  bat.transform.SetPosition(limb.transform.Position() + Vector3{-1, 0, 0});
  auto& weapon = bat.AddComponent<WeaponMeele>();
  weapon.damage = 20;
  part.Hit(&weapon, &bat);
  // The hit lands on the limb but is passed on to the pedestrian, with the same unreported
  // knock-down as a direct weapon hit.
  EXPECT_TRUE(person.IsKnockedOut());
  EXPECT_EQ(deaths, 0);
  Steps(2);
  // Damage serves as the impulse: 20 / 5 = 4 m/s.
  EXPECT_NEAR(body.Velocity().x, 20.0f / 5, 0.1f) << "away from the bat";
  // A scripted hit with no weapon pushes away from the striker by the default.
  engine::SceneObject& striker = world.Create("Striker");
  striker.transform.SetPosition(limb.transform.Position() + Vector3{0, 0, 1});
  // Clears the 4 m/s of the first hit, so the velocity read next comes from this push alone.
  body.SetVelocity(Vector3::Zero());
  part.Hit(nullptr, &striker);
  Steps(2);
  // The striker stands on the +z side, so the push is negative, and its size comes from the
  // constant and not from any weapon.
  EXPECT_NEAR(body.Velocity().z, -CivilianRagdollPart::HIT_IMPULSE / 5, 0.1f);
  // A limb still following the walk is pushed once it falls free.
  body.SetVelocity(Vector3::Zero());
  body.SetIsKinematic(true);
  // Physics does not move a kinematic body by impulse, so the push has to be kept until the body
  // is released. Without that the limb would have no speed along x below.
  part.Hit(&weapon, &bat);
  body.SetIsKinematic(false);
  Steps(2);
  EXPECT_GT(body.Velocity().x, 20.0f / 5 - 0.2f);
}

TEST(RandomParamStateMachineBehaviourTest, DrawsFromZeroToMaxLessOneAndZeroForAnEmptyRange) {
  RandomParamStateMachineBehaviour b;
  // -3 and 0 leave nothing to draw from, and 1 leaves only the value 0, so all three give the same
  // answer without any chance in it.
  for (int max : {-3, 0, 1}) {
    b.max = max;
    EXPECT_EQ(b.Draw(), 0) << max;
  }
  b.max = 3;
  std::set<int> seen;
  // With three values, 200 draws miss one of them with a chance far below one in a million, so the
  // exact set is a stable check. It also shows that 3 itself is not drawn.
  for (int i = 0; i < 200; ++i) {
    seen.insert(b.Draw());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(RandomColorRendererTest,
     PaintsOwnCopiesOfAGarmentInOneColourAndLeavesThemWithAnEmptyGradient) {
  engine::testing::HeadlessWorld world;
  auto shared = engine::Material::Colored(engine::Color{1, 1, 1, 1}, "Shirt");
  auto make = [&](bool withGradient) -> engine::MeshRenderer& {
    engine::SceneObject& o = world.Create("Shirt");
    // The gradient has to be in place before the object wakes, because the colour is applied on
    // activation.
    o.SetActive(false);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(shared);
    auto& tint = o.AddComponent<RandomColorRenderer>();
    if (withGradient) {
      tint.randomGradient = engine::Gradient({{{0.2f, 0.4f, 0.6f, 1}, 0}}, {{1, 0}});
    }
    o.SetActive(true);
    return r;
  };
  engine::MeshRenderer& plain = make(false);
  EXPECT_EQ(plain.SharedMaterial(0), shared);
  // The sleeve has no gradient of its own, so any colour it gets must come from the tinted garment
  // that lists it.
  engine::MeshRenderer& sleeve = make(false);
  engine::MeshRenderer& tinted = make(true);
  auto& tint = *tinted.Owner().GetComponent<RandomColorRenderer>();
  // Two fixed bands instead of a blend: a draw gives one key colour or the other. Both have a blue
  // below 1, at 0.6 and 0.1, so paint on the shared white material would show in the last check.
  tint.randomGradient =
      engine::Gradient({{{0.2f, 0.4f, 0.6f, 1}, 0.5f}, {{0.9f, 0.1f, 0.1f, 1}, 1}}, {{1, 0}},
                       engine::GradientMode::FIXED);
  tint.sameColor.emplace_back(&sleeve);
  for (int spawn = 0; spawn < 6; ++spawn) {
    // Switching off and on stands for a new spawn, which draws the colour again. The two renderers
    // must agree after each one.
    tinted.Owner().SetActive(false);
    tinted.Owner().SetActive(true);
    EXPECT_NE(tinted.SharedMaterial(0), shared);
    EXPECT_EQ(tinted.SharedMaterial(0)->MainColor(), sleeve.SharedMaterial(0)->MainColor())
        << "one garment, one colour";
  }
  EXPECT_EQ(shared->MainColor().b, 1.0f) << "the shared material keeps its colour";
}

TEST(RandomTextureRendererTest, SetsOneOfItsTexturesOnItsOwnCopyAndNothingWithoutAny) {
  engine::testing::HeadlessWorld world;
  auto shared = engine::Material::Colored(engine::Color{1, 1, 1, 1}, "Face");
  auto a = std::make_shared<engine::Texture>(1, 1);
  auto b = std::make_shared<engine::Texture>(1, 1);
  auto make = [&](std::vector<std::shared_ptr<engine::Texture>> textures) -> engine::MeshRenderer& {
    engine::SceneObject& o = world.Create("Face");
    o.SetActive(false);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(shared);
    o.AddComponent<RandomTextureRenderer>().textures = std::move(textures);
    o.SetActive(true);
    return r;
  };
  // An empty list must not even make a copy: the renderer keeps the very same shared material.
  EXPECT_EQ(make({}).SharedMaterial(0), shared);
  std::set<const engine::Texture*> seen;
  // Two textures and 40 fresh renderers: the chance of seeing only one is about 2 in 2^40, so both
  // are expected in the set.
  for (int i = 0; i < 40; ++i) {
    engine::MeshRenderer& r = make({a, b});
    ASSERT_NE(r.SharedMaterial(0), shared);
    seen.insert(r.SharedMaterial(0)->GetTexture("_MainTex").get());
  }
  EXPECT_EQ(seen, (std::set<const engine::Texture*>{a.get(), b.get()}));
  // The shared material started without a texture and must still have none after 40 copies were
  // given one.
  EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr);
}

}  // namespace
}  // namespace game
