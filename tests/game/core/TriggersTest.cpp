/*
 * Moves kinematic balls through box volumes in a headless physics world and checks what the
 * trigger components report. A mover is placed by its transform and the world is then stepped,
 * because contacts are found during a step and not at the moment of the move. The plain triggers
 * report each collider, TriggerInvoker filters by tag or by layer, and AdditionalSceneZone turns
 * filtered entries into background loading or unloading of one extra scene. The zone tests count
 * loaded copies of that scene to show that repeated entries have no further effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "game/core/AdditionalSceneZone.h"
#include "game/core/ColliderEventTrigger.h"
#include "game/core/ColliderTrigger.h"
#include "game/core/TriggerInvoker.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// Two different layers, so a mask made from one of them refuses the other.
constexpr int PLAYER_LAYER = 8;
constexpr int CAR_LAYER = 9;

class TriggersTest : public ::testing::Test {
 protected:
  // One frame is one physics step.
  void Steps(int steps) { world.Step(steps, engine::TimeState::FIXED_STEP_SECONDS); }

  // The box reaches 2 units from its centre along each axis. It starts as a solid collider: either
  // the component under test or the test itself has to make it a trigger.
  engine::SceneObject& Volume(const std::string& name) {
    engine::SceneObject& volume = world.Create(name);
    volume.AddComponent<engine::BoxCollider>().SetSize({4, 4, 4});
    return volume;
  }
  // A kinematic ball far from the volumes, to be moved in and out.
  engine::SceneObject& Mover(const std::string& name, int layer, const std::string& tag = "") {
    engine::SceneObject& mover = world.Create(name);
    mover.SetLayer(layer);
    if (!tag.empty()) {
      mover.SetTag(tag);
    }
    // Placed before the collider is added, so the ball is never inside a volume at the origin
    // before the test moves it there. Being kinematic, it then stays wherever its transform is
    // put.
    mover.transform.SetPosition({-50, 0, 0});
    mover.AddComponent<engine::SphereCollider>();
    mover.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    return mover;
  }
  // The mover jumps instead of gliding, so it is either fully inside or far outside. The first two
  // steps settle it outside, the three at the origin give one enter followed by stays, and the
  // last two deliver the exit. It ends at x = 50, away from a volume at the origin.
  void PassThrough(engine::SceneObject& mover) {
    Steps(2);
    mover.transform.SetPosition({0, 0, 0});
    Steps(3);
    mover.transform.SetPosition({50, 0, 0});
    Steps(2);
  }

  engine::testing::HeadlessWorld world;
};

// Enter once, stay while inside, exit once: "enter stay... exit" folded.
std::vector<std::string> Folded(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    // Only neighbouring repeats are merged: enter, stay, stay, exit becomes enter, stay, exit. A
    // second enter after an exit would still be visible in the result.
    if (out.empty() || out.back() != e) {
      out.push_back(e);
    }
  }
  return out;
}

TEST_F(TriggersTest, AColliderTriggerMakesItsColliderATriggerAndReportsEveryContact) {
  engine::SceneObject& volume = Volume("Zone");
  auto& trigger = volume.AddComponent<ColliderTrigger>();
  EXPECT_TRUE(volume.GetComponent<engine::BoxCollider>()->IsTrigger());
  trigger.logCollisions = true;
  std::vector<std::string> events;
  trigger.onTriggerEnter.Add(
      [&](engine::Collider& c) { events.push_back("enter " + c.Owner().Name()); });
  trigger.onTriggerStay.Add(
      [&](engine::Collider& c) { events.push_back("stay " + c.Owner().Name()); });
  trigger.onTriggerExit.Add(
      [&](engine::Collider& c) { events.push_back("exit " + c.Owner().Name()); });

  // The contact messages are logged at DEBUG, which the INFO level would hold back. The level is
  // global, so it is put back as soon as the pass is over.
  engine::Log::SetMinimumLevel(engine::LogLevel::DEBUG);
  engine::LogCapture log;
  PassThrough(Mover("Ball", PLAYER_LAYER));
  engine::Log::SetMinimumLevel(engine::LogLevel::INFO);
  EXPECT_EQ(Folded(events), (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::DEBUG, "[Zone] enter Ball"));
  EXPECT_TRUE(log.Contains("[Zone] exit Ball"));
}

TEST_F(TriggersTest, AClonedTriggerKeepsItsValuesButNotItsListeners) {
  engine::SceneObject& volume = Volume("Zone");
  auto& trigger = volume.AddComponent<ColliderTrigger>();
  trigger.logCollisions = true;
  trigger.onTriggerEnter.Add([](engine::Collider&) {});
  // The flag is plain data and is copied. Subscriptions belong to the original, since a copy that
  // kept them would call the original's listeners for its own contacts.
  ColliderTrigger copy(trigger);
  EXPECT_TRUE(copy.logCollisions);
  EXPECT_TRUE(copy.onTriggerEnter.Empty());
}

TEST_F(TriggersTest, AColliderEventTriggerFiresForEveryColliderUnfiltered) {
  engine::SceneObject& volume = Volume("Zone");
  volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto& events = volume.AddComponent<ColliderEventTrigger>();
  std::vector<std::string> seen;
  events.onEnter.AddListener(
      [&](engine::Collider& c) { seen.push_back("enter " + c.Owner().Name()); });
  events.onExit.AddListener(
      [&](engine::Collider& c) { seen.push_back("exit " + c.Owner().Name()); });
  int stays = 0;
  events.onStay.AddListener([&](engine::Collider&) { ++stays; });
  PassThrough(Mover("Car", CAR_LAYER));
  EXPECT_EQ(seen, (std::vector<std::string>{"enter Car", "exit Car"}));
  // Three steps inside leave at least two for stays after the one that reports the enter.
  EXPECT_GE(stays, 2);
}

// One setting of the invoker, with the names of the movers it has to let in, in the order in which
// they pass.
struct InvokerCase {
  std::string name;
  TriggerInvoker::Type type;
  std::string tagName;
  engine::LayerMask mask;
  std::vector<std::string> accepted;
};

TEST_F(TriggersTest, ATriggerInvokerAcceptsByTagOrByLayerNeverBoth) {
  const InvokerCase cases[] = {
      // A tag invoker ignores a mask that would refuse the player.
      {"tag", TriggerInvoker::Type::TAG, "Player", engine::LayerMask::Of(CAR_LAYER), {"walker"}},
      // A layer invoker ignores the tag.
      {"layer", TriggerInvoker::Type::LAYER, "Player", engine::LayerMask::Of(CAR_LAYER), {"car"}},
      {"everything",
       TriggerInvoker::Type::LAYER,
       "",
       engine::LayerMask::Everything(),
       {"walker", "car"}},
  };
  for (const InvokerCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& volume = Volume("Zone " + c.name);
    volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& invoker = volume.AddComponent<TriggerInvoker>();
    invoker.type = c.type;
    invoker.tagName = c.tagName;
    invoker.mask = c.mask;
    std::vector<std::string> entered;
    int exits = 0;
    // The listeners hold references to locals of this loop pass, which is why the volume has to be
    // destroyed before the pass ends.
    invoker.enter.AddListener([&](engine::Collider& o) { entered.push_back(o.Owner().Name()); });
    invoker.exit.AddListener([&](engine::Collider&) { ++exits; });
    // The walker has the tag but not the car layer, and the car has the car layer but no tag. Each
    // filter alone therefore accepts exactly one of them, and a filter that demanded both would
    // accept neither.
    engine::SceneObject& walker = Mover("walker", PLAYER_LAYER, "Player");
    engine::SceneObject& car = Mover("car", CAR_LAYER);
    PassThrough(walker);
    PassThrough(car);
    EXPECT_EQ(entered, c.accepted);
    // The exit goes through the same filter as the enter, so a refused mover must not be counted
    // on its way out either.
    EXPECT_EQ(exits, static_cast<int>(c.accepted.size()));
    // The volumes of all cases stand at the origin, so one left over would react to the movers of
    // the next case as well.
    engine::Destroy(volume);
    engine::Destroy(walker);
    engine::Destroy(car);
    Steps(1);
  }
  EXPECT_EQ(TriggerInvoker().tagName, "Player");
  EXPECT_EQ(TriggerInvoker().mask, engine::LayerMask::Everything());
}

// Adds a build list in which only the scene the zones refer to, index 2, creates an object. The
// names of the others merely fill the positions before and after it.
class AdditionalSceneZoneTest : public TriggersTest {
 protected:
  void SetUp() override {
    engine::SceneManager::SetBuildList(
        {{"Menu", nullptr},
         {"City", nullptr},
         {"Interior", [](engine::Scene& s) { s.CreateObject("Shop"); }},
         {"Loading", nullptr}});
  }
  void TearDown() override { engine::SceneManager::SetBuildList({}); }
  // Zones react to the car layer alone and refer to the same scene, so a loading and an unloading
  // zone can be used as a pair.
  AdditionalSceneZone& Zone(const std::string& name, AdditionalSceneZone::ZoneType type,
                            engine::Vector3 at) {
    engine::SceneObject& volume = Volume(name);
    volume.transform.SetPosition(at);
    volume.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& zone = volume.AddComponent<AdditionalSceneZone>();
    zone.mask = engine::LayerMask::Of(CAR_LAYER);
    zone.type = type;
    zone.sceneIndex = 2;
    return zone;
  }
  int Copies(const std::string& sceneName) {
    int n = 0;
    for (engine::Scene* s : world.engine.LoadedScenes()) {
      // Counts instead of asking whether the scene is loaded, because an additive load can bring
      // in a second copy of the same scene and a yes or no would hide it.
      n += s->Name() == sceneName ? 1 : 0;
    }
    return n;
  }
};

TEST_F(AdditionalSceneZoneTest, RepeatedEntriesLoadTheSceneOnceAndLeavingDoesNothing) {
  Zone("Load", AdditionalSceneZone::ZoneType::LOAD, {0, 0, 0});
  engine::SceneObject& car = world.Create("Car");
  car.SetLayer(CAR_LAYER);
  car.transform.SetPosition({-50, 0, 0});
  car.AddComponent<engine::RigidBody>().SetIsKinematic(true);
  // Two colliders of one car enter in the same step.
  for (float x : {-0.5f, 0.5f}) {
    // The colliders sit on children 0.5 to either side of the car's centre, well within the box,
    // and share the one rigid body of their parent. One arrival of the car thus produces two
    // entries.
    engine::SceneObject& part = world.Create("Part", &car.transform);
    part.SetLayer(CAR_LAYER);
    part.transform.SetLocalPosition({x, 0, 0});
    part.AddComponent<engine::SphereCollider>();
  }
  Steps(2);
  car.transform.SetPosition({0, 0, 0});
  Steps(1);
  // Out and back in before the background load is over.
  car.transform.SetPosition({-50, 0, 0});
  Steps(1);
  // This entry comes while the first load may still be pending, so the scene is not yet in the
  // loaded list. The zone must count a load that has begun as good as done.
  car.transform.SetPosition({0, 0, 0});
  Steps(10);
  EXPECT_EQ(Copies("Interior"), 1);
  car.transform.SetPosition({-50, 0, 0});
  Steps(5);
  EXPECT_EQ(Copies("Interior"), 1);
  // Now the scene is loaded for certain, and a fresh entry must still not add a copy.
  car.transform.SetPosition({0, 0, 0});
  Steps(5);
  EXPECT_EQ(Copies("Interior"), 1);
}

TEST_F(AdditionalSceneZoneTest, UnloadZonesRemoveTheSceneAndIgnoreOtherLayers) {
  Zone("Load", AdditionalSceneZone::ZoneType::LOAD, {0, 0, 0});
  // This box covers x from 18 to 22 and the loading one from -2 to 2, so the car can stand in one
  // without touching the other.
  Zone("Unload", AdditionalSceneZone::ZoneType::UNLOAD, {20, 0, 0});
  engine::SceneObject& walker = Mover("Walker", PLAYER_LAYER);
  walker.transform.SetPosition({0, 0, 0});
  Steps(10);
  EXPECT_EQ(Copies("Interior"), 0) << "the walker is not on the zone's mask";
  engine::SceneObject& car = Mover("Car", CAR_LAYER);
  car.transform.SetPosition({0, 0, 0});
  Steps(10);
  ASSERT_EQ(Copies("Interior"), 1);
  // The jump leaves the loading zone, which does nothing, and enters the unloading one, which
  // removes the scene.
  car.transform.SetPosition({20, 0, 0});
  Steps(10);
  EXPECT_EQ(Copies("Interior"), 0);
  // An enter is reported only for a collider that was outside before, so the car has to leave
  // first to trigger the zone a second time.
  car.transform.SetPosition({-50, 0, 0});
  Steps(2);
  car.transform.SetPosition({20, 0, 0});
  engine::LogCapture log;
  Steps(3);
  EXPECT_FALSE(log.Contains("not loaded")) << "an unloaded scene is not unloaded again";
}

}  // namespace
}  // namespace game
