// The city's pedestrians as built and as they live: walking points and spawn spots on layers of
// their own that touch nothing, pedestrian templates that keep to pavements and crossings with a
// ragdoll of a person's weight, people coming out round the camera and walking, a passer-by who
// steps round the standing walker, and a car that runs one down and drives on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "content/parts/Layers.h"
#include "content/scenes/CityNavigation.h"
#include "content/scenes/CityPedestrians.h"
#include "content/scenes/CityScene.h"
#include "content/templates/CivilianTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Ragdoll.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/GlobalEvents.h"
#include "game/core/ProcessState.h"
#include "game/population/BaseCityLifeController.h"
#include "game/population/Civilian.h"
#include "game/population/CivilianController.h"
#include "game/population/CivilianPoint.h"
#include "kits/vehicle/CarController.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

using engine::Vector3;

// Each test here loads the whole city anew and lets two frames pass before looking at it. The
// first reads the finished scene and its layer matrix; the passer-by test suspends the population
// and stages one meeting; the last lets the population fill, watches it walk, then stages a
// collision on a slab far above the streets. The templates are checked on the bare ContentTest
// fixture, since they come from the library and need no scene. Staged people are made from
// template 0, so the numbers checked on the templates also bound how fast and how wide they are.
class CityPedestriansTest : public ContentTest {
 protected:
  void SetUp() override {
    engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(CityScene::NAME));
    world.Step(2);
  }
  void TearDown() override { game::ProcessState::Reset(); }

  // Asks the engine afresh on every call. People may come and go while the world steps, so a list
  // taken before stepping must not be walked afterwards.
  std::vector<game::Civilian*> Live() const {
    return world.engine.FindComponents<game::Civilian>();
  }
};

TEST_F(CityPedestriansTest, PointsAndSpotsStandOnLayersOfTheirOwnThatTouchNothing) {
  engine::SceneObject* walk = world.engine.FindObject(CityPedestrians::WALK_POINTS);
  engine::SceneObject* spots = world.engine.FindObject(CityPedestrians::SPOTS);
  ASSERT_TRUE(walk && spots);
  // The strict comparison also proves that there is at least one walking point, so the loop below
  // has something to check in that group.
  ASSERT_GT(walk->transform.Children().size(), spots->transform.Children().size());
  for (const auto& [group, layer] :
       {std::pair{walk, layers::WALK_POINT}, std::pair{spots, layers::CIVILIAN_SPOT}}) {
    for (engine::Transform* child : group->transform.Children()) {
      const engine::SceneObject& o = child->Owner();
      auto colliders = o.GetComponents<engine::Collider>();
      // Asserted rather than expected, because the next line reads the first collider.
      ASSERT_EQ(colliders.size(), 1u) << o.Name();
      EXPECT_TRUE(colliders[0]->IsTrigger()) << o.Name();
      EXPECT_EQ(o.Layer(), layer) << o.Name();
      // Compares two truths, so one line covers both groups: a walking point must have the
      // component and a spawn spot must not.
      EXPECT_EQ(o.GetComponent<game::CivilianPoint>() != nullptr, layer == layers::WALK_POINT);
    }
  }
  const engine::LayerCollisionMatrix& matrix = engine::PhysicsWorld::Current().Layers();
  for (int layer = 0; layer < engine::LayerMask::LAYER_COUNT; ++layer) {
    EXPECT_FALSE(matrix.Collides(layers::WALK_POINT, layer)) << layer;
    EXPECT_FALSE(matrix.Collides(layers::CIVILIAN_SPOT, layer)) << layer;
    // An equality, not a one-way check: each car body layer must be report-only against
    // pedestrians, and no other layer may be.
    EXPECT_EQ(matrix.ReportsOnly(layers::PEDESTRIAN, layer), masks::CAR_BODIES.Contains(layer))
        << layer;
  }
  // The rows above are empty for the points alone. A pedestrian must still meet the ground, the
  // walker and both kinds of car.
  for (int layer : {layers::GROUND, layers::PLAYER, layers::PLAYER_CAR, layers::TRAFFIC_CAR}) {
    EXPECT_TRUE(matrix.Collides(layers::PEDESTRIAN, layer)) << layer;
  }
  // No population senses the walking points: a point there would get a person of its own.
  for (game::BaseCityLifeController* c :
       world.engine.FindComponents<game::BaseCityLifeController>(true)) {
    EXPECT_FALSE(c->mask.Contains(layers::WALK_POINT)) << c->Owner().Name();
  }
  auto* controller = world.engine.FindComponent<game::CivilianController>();
  ASSERT_TRUE(controller);
  // The bits are compared whole, so an extra layer in the mask fails here as surely as a missing
  // one.
  EXPECT_EQ(controller->mask.bits, masks::CIVILIAN_SPOTS.bits);
  EXPECT_EQ(controller->maxEntitysAroundCamera, CityPedestrians::CAP);
  EXPECT_EQ(controller->entityTemplates.size(), static_cast<size_t>(CIVILIAN_TEMPLATE_COUNT));
  ASSERT_TRUE(controller->points);
  // Ties the controller's list to the scene: a spot added to the scene but not handed to the
  // controller makes the counts differ.
  EXPECT_EQ(controller->points->points.size(), spots->transform.Children().size());
}

using PedestrianTemplateTest = ContentTest;

TEST_F(PedestrianTemplateTest, EveryPedestrianTemplateKeepsOffTheRoadWithAPersonsRagdoll) {
  const uint32_t road = engine::NavArea::Mask(CityNavigation::ROAD_AREA);
  for (int i = 0; i < CIVILIAN_TEMPLATE_COUNT; ++i) {
    const engine::SceneObject* t = engine::TemplateLibrary::Get(CivilianTemplateName(i));
    ASSERT_TRUE(t) << i;
    auto* civilian = t->GetComponent<game::Civilian>();
    auto* agent = t->GetComponent<engine::NavMeshAgent>();
    auto* body = t->GetComponent<engine::RigidBody>();
    auto* capsule = t->GetComponent<engine::CapsuleCollider>();
    ASSERT_TRUE(civilian && agent && body && capsule) << i;
    EXPECT_EQ(civilian->pointMask.bits, masks::WALK_POINTS.bits);
    EXPECT_EQ(civilian->getUpClearanceMask.bits, masks::CAR_BODIES.bits);
    EXPECT_TRUE(civilian->enableRagdoll);
    EXPECT_GE(civilian->dieSounds.size(), 2u);
    // The masks hold areas as bits, so a zero overlap means that road is not among the areas this
    // agent may use, while the next check wants the crossing bit present.
    EXPECT_EQ(agent->AreaMask() & road, 0u) << "never the road";
    EXPECT_NE(agent->AreaMask() & engine::NavArea::Mask(CityNavigation::CROSSING_AREA), 0u);
    // Both ends are allowed. The walking tests below rely on this range: at 1.2 m/s a person
    // covers 2.4 m in 120 frames of a sixtieth of a second.
    EXPECT_GE(agent->Speed(), 1.2f);
    EXPECT_LE(agent->Speed(), 1.5f);
    EXPECT_FLOAT_EQ(agent->Radius(), 0.3f);
    // The root body is kinematic, so forces do not move it. The person's weight is therefore
    // looked for in the limbs below.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(t->Layer(), layers::PEDESTRIAN);
    float mass = 0;
    for (engine::RigidBody* limb : t->GetComponentsInChildren<engine::RigidBody>(true)) {
      // The search from the root also yields the root's own body, which is left out so that only
      // the limbs add up to the ragdoll's mass.
      if (limb != body) {
        mass += limb->Mass();
        EXPECT_EQ(limb->Owner().Layer(), layers::PEDESTRIAN) << limb->Owner().Name();
      }
    }
    EXPECT_NEAR(mass, CIVILIAN_RAGDOLL_MASS, 5) << i;
  }
}

// Two walking points with a straight pavement between them, wide enough to pass a person on
// either side.
struct Way {
  Vector3 from, to;
};
// Tries every ordered pair of points and returns the first that fits, or nothing, which the caller
// has to check. A point paired with itself has length zero and falls to the length test.
std::optional<Way> StraightPavement(const engine::NavMesh& mesh, const engine::Transform& points) {
  const uint32_t pavement = engine::NavArea::Mask(CityNavigation::PAVEMENT_AREA);
  for (engine::Transform* a : points.Children()) {
    for (engine::Transform* b : points.Children()) {
      const Vector3 from = a->Position();
      const Vector3 to = b->Position();
      const float length = Vector3::Distance(from, to);
      // Leaves 4 to 6 m on each side of the middle: room to see the walker and step aside, yet
      // short enough to finish within the test's frame limit.
      if (length < 8 || length > 12) {
        continue;
      }
      // A level line square to the way, one metre long so that the offsets are metres. For a way
      // of (0, 0, 10) the cross product with up is (-10, 0, 0), giving (-1, 0, 0).
      const Vector3 side = Vector3::Cross(to - from, Vector3::Up()).Normalized();
      bool clear = true;
      for (float offset : {0.0f, -1.0f, 1.0f}) {
        // A hit means the line leaves the pavement, so all three parallel lines must come back
        // without one. After the first hit the remaining rays are skipped.
        clear = clear && !mesh.Raycast(from + side * offset, to + side * offset, pavement);
      }
      if (clear) {
        return Way{from, to};
      }
    }
  }
  return std::nullopt;
}

TEST_F(CityPedestriansTest, APasserByStepsRoundTheStandingWalkerWithoutPushingHim) {
  auto* people = world.engine.FindComponent<game::CivilianController>();
  engine::SceneObject* walker = world.engine.FindObject("Player");
  engine::SceneObject* points = world.engine.FindObject(CityPedestrians::WALK_POINTS);
  const auto& mesh = engine::NavigationSystem::Current().SharedMesh();
  ASSERT_TRUE(people && walker && walker->ActiveInHierarchy() && points && mesh);
  // Suspended before anything is placed, so that what is measured below can be put down to the one
  // person made here.
  people->Suspend();
  std::optional<Way> way = StraightPavement(*mesh, points->transform);
  ASSERT_TRUE(way) << "no straight pavement between two walking points";
  const Vector3 along = (way->to - way->from).Normalized();
  const Vector3 middle = (way->from + way->to) * 0.5f;

  // Set down 5 cm above the way so as not to start inside the ground. The 30 steps let him settle
  // before his place is noted; otherwise the settling could count as a push.
  walker->transform.SetPosition(middle + Vector3{0, 0.05f, 0});
  world.Step(30);
  const Vector3 stood = walker->transform.Position();

  engine::SceneObject& person =
      engine::Instantiate(*engine::TemplateLibrary::Get(CivilianTemplateName(0)), way->from,
                          engine::Quaternion::LookRotation(along, Vector3::Up()));
  auto* agent = person.GetComponent<engine::NavMeshAgent>();
  // A refused destination fails here at once instead of after 900 idle frames.
  ASSERT_TRUE(agent->SetDestination(way->to));
  float nearest = 1e9f;
  bool passed = false;
  // On the longest way the person has 6 m to the middle and 1.5 m beyond it. At 1.2 m/s that is
  // 6.25 s, or 375 frames, so the limit leaves ample time for the detour.
  for (int frame = 0; frame < 900 && !passed; ++frame) {
    world.Step();
    const Vector3 at = person.transform.Position();
    const Vector3 apart = at - walker->transform.Position();
    // Height is left out: a difference in the two origins' heights would make them seem further
    // apart than they are.
    nearest = std::min(nearest, Vector3{apart.x, 0, apart.z}.Length());
    // Measures progress along the way only, so a step to the side does not count. On a 10 m way
    // the person has passed once beyond 6.5 m.
    passed = Vector3::Dot(at - middle, along) > 1.5f;
  }
  EXPECT_TRUE(passed) << "the passer-by never got past the walker";
  EXPECT_FALSE(person.GetComponent<game::Civilian>()->IsKnockedOut());
  // Their bodies' radii together: any nearer and they touched.
  EXPECT_GT(nearest, 0.65f) << "the passer-by walked into the walker";
  Vector3 moved = walker->transform.Position() - stood;
  moved.y = 0;
  EXPECT_LT(moved.Length(), 0.05f) << "the walker was pushed";
}

TEST_F(CityPedestriansTest, PeopleWalkThePavementsAndACarRunsOneDownAndDrivesOn) {
  // Gives the population time to come out. At least three are then needed, as two of them must be
  // seen walking.
  world.Step(150);
  std::vector<game::Civilian*> people = Live();
  ASSERT_GE(people.size(), 3u);
  EXPECT_LE(people.size(), static_cast<size_t>(CityPedestrians::CAP));
  const auto& mesh = engine::NavigationSystem::Current().SharedMesh();
  ASSERT_TRUE(mesh);
  const uint32_t walkable = engine::NavArea::Mask(CityNavigation::PAVEMENT_AREA) |
                            engine::NavArea::Mask(CityNavigation::CROSSING_AREA);
  // The pointers serve as keys only. The second loop goes through a fresh list, so someone who has
  // gone is not touched and a newcomer without a starting place is skipped.
  std::map<game::Civilian*, Vector3> start;
  for (game::Civilian* c : people) {
    start[c] = c->OwnerTransform().Position();
  }
  world.Step(120);
  int walked = 0;
  for (game::Civilian* c : Live()) {
    auto it = start.find(c);
    if (it == start.end() || c->IsKnockedOut()) {
      continue;
    }
    Vector3 at = c->OwnerTransform().Position();
    // Even the slowest covers 2.4 m in these 120 frames, so 1.5 m leaves room for a late start or
    // a bend in the path.
    walked += Vector3::Distance(it->second, at) > 1.5f ? 1 : 0;
    EXPECT_TRUE(mesh->SamplePosition(at, 0.5f, walkable)) << c->Owner().Name() << " off its way";
  }
  EXPECT_GE(walked, 2) << "most people are on their way somewhere";

  // Far above the city, on a slab of its own: the player's kind of car at 30 km/h into a person.
  auto* car = world.engine.FindComponent<kits::CarController>();
  ASSERT_TRUE(car);
  engine::SceneObject& slab = world.engine.CreateObject("Slab");
  slab.SetLayer(layers::GROUND);
  // The slab is 1 m thick, so its top lies at exactly 500, where the person is put. It runs from
  // -100 to 100 along z, which leaves road behind the car and beyond the person.
  slab.transform.SetPosition({0, 499.5f, 0});
  slab.AddComponent<engine::BoxCollider>().SetSize({20, 1, 200});
  engine::SceneObject& person =
      engine::Instantiate(*engine::TemplateLibrary::Get(CivilianTemplateName(0)), {0, 500, 10},
                          engine::Quaternion::Identity());
  auto* civilian = person.GetComponent<game::Civilian>();
  int deaths = 0;
  engine::SceneObject* attacker = nullptr;
  game::GlobalEvents::onCivilianDead.Add([&](engine::SceneObject*, engine::SceneObject* by) {
    ++deaths;
    attacker = by;
  });
  car->OwnerTransform().SetPositionAndRotation({0, 500.3f, -20}, engine::Quaternion::Identity());
  // 30 km/h is 8.33 m/s, along +z, the way the unturned car faces and towards the person 30 m
  // ahead.
  car->Rigid()->SetVelocity({0, 0, 30 / 3.6f});
  car->aiControlled = true;
  car->StartEngine(true);
  // Driven as a computer driver would: the parked car's own hold is lifted every step.
  auto drive = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      car->canControl = true;
      car->inputs.handbrake = 0;
      car->inputs.gas = 0.3f;
      world.Step();
    }
  };
  // Half a second to drop the last 30 cm and settle, so the speed noted next is a rolling speed.
  // It must still be above 25 km/h, or the hit would prove little.
  drive(30);
  float before = car->Rigid()->Velocity().Length();
  ASSERT_GT(before, 25 / 3.6f);
  // One frame at a time, so that the ten frames after the loop begin right at the knock.
  for (int frame = 0; frame < 150 && !civilian->IsKnockedOut(); ++frame) {
    drive(1);
  }
  ASSERT_TRUE(civilian->IsKnockedOut()) << "the car knocks the person down";
  drive(10);
  // Up to 1.5 m/s, or 5.4 km/h, may be lost to the hit.
  EXPECT_GT(car->Rigid()->Velocity().Length(), before - 1.5f) << "and drives on";
  // Counted after ten more frames, so further contacts with the fallen person must not report a
  // second death.
  EXPECT_EQ(deaths, 1);
  ASSERT_TRUE(attacker);
  // The reported object may be a part of the car, so its ancestry is checked rather than its
  // identity.
  EXPECT_TRUE(attacker->transform.IsChildOf(car->OwnerTransform()));
}

}  // namespace
}  // namespace content::testing
