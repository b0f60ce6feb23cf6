/*
 * Checks what Instantiate copies from an object subtree and when the copy's hooks run. The
 * components below hold references, events and counters; a test fills an original, instantiates it
 * and looks at which objects the copy points to. References within the copied subtree must lead to
 * the copied objects, while those leading out of it stay as they were. The last test covers
 * prototypes kept by TemplateLibrary, which are instantiated in the same way.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// Counts its calls, so a test can tell whether an event reached the original or the copy.
class Door : public Component {
 public:
  CITYDRIVE_COMPONENT(Door)
  int openCount = 0;
  void Open() { ++openCount; }
};

// Remembers the object it was handed, which exposes how a listener's stored argument was copied.
class Seat : public Component {
 public:
  CITYDRIVE_COMPONENT(Seat)
  SceneObject* lastTarget = nullptr;
  void Point(SceneObject* target) { lastTarget = target; }
};

class Car : public Component {
 public:
  CITYDRIVE_COMPONENT(Car)
  Ref<Door> door;           // inside the subtree: remapped
  Ref<SceneObject> garage;  // outside: kept
  // References inside a container have to be remapped just like the single one above.
  std::vector<Ref<Door>> doors;
  Event<> onHorn;
  int createdCount = 0;
  int enabledCount = 0;
  Vector3 positionWhenEnabled;
  bool doorFoundWhenCreated = false;

 protected:
  void OnEnabled() override {
    ++enabledCount;
    // Captured inside the hook, because reading the position afterwards could not show whether the
    // pose was applied before or after it.
    positionWhenEnabled = OwnerTransform().Position();
  }
  void OnCreated() override {
    ++createdCount;
    // Shows whether the child objects and their components already exist when this hook runs.
    doorFoundWhenCreated = Owner().GetComponentInChildren<Door>() != nullptr;
  }
};

class CloneTest : public ::testing::Test {
 protected:
  testing::HeadlessWorld world;
};

TEST_F(CloneTest, ReferencesInsideTheSubtreeAreRemappedAndOutsideOnesKept) {
  SceneObject& garage = world.Create("garage");
  SceneObject& car = world.Create("car");
  // Made inactive before components are added, so that no hook runs on the original and its
  // counters stay at zero.
  car.SetActive(false);
  SceneObject& doorObject = world.Create("door", &car.transform);
  doorObject.transform.SetLocalPosition({1, 0, 0});
  Door& door = doorObject.AddComponent<Door>();
  Car& original = car.AddComponent<Car>();
  original.door = Ref<Door>(door);
  original.doors = {Ref<Door>(door)};
  original.garage = Ref<SceneObject>(garage);
  original.onHorn.AddPersistentListener(Ref<Door>(door), &Door::Open);
  original.onHorn.AddListener([] {});  // run-time listeners are not copied

  // The copy of an inactive object is activated explicitly, and its hooks run then.
  SceneObject& copy = Instantiate(car, Vector3{10, 0, 0}, Quaternion::Identity());
  copy.SetActive(true);
  Car* clone = copy.GetComponent<Car>();
  ASSERT_NE(clone, nullptr);
  Door* cloneDoor = copy.GetComponentInChildren<Door>();
  ASSERT_NE(cloneDoor, nullptr);
  EXPECT_NE(cloneDoor, &door);
  EXPECT_EQ(clone->door.Get(), cloneDoor);
  EXPECT_EQ(clone->doors.at(0).Get(), cloneDoor);
  EXPECT_EQ(clone->garage.Get(), &garage);
  EXPECT_EQ(clone->onHorn.RuntimeListenerCount(), 0);
  // The persistent listener was authored against the original door; it must now open the copied
  // one and leave the original's count at 0.
  clone->onHorn.Invoke();
  EXPECT_EQ(cloneDoor->openCount, 1);
  EXPECT_EQ(door.openCount, 0);
  EXPECT_TRUE(clone->doorFoundWhenCreated);
  // The copied root stands at x = 10 and the door keeps its local offset of 1, giving 11.
  EXPECT_NEAR(cloneDoor->OwnerTransform().Position().x, 11.0f, 1e-5f);
  EXPECT_EQ(original.createdCount, 0);  // the inactive original never ran a hook
}

TEST_F(CloneTest, InstantiatingAtAPoseRunsTheHooksOnceThere) {
  SceneObject& car = world.Create("car");
  Car& original = car.AddComponent<Car>();
  SceneObject& copy = Instantiate(car, Vector3{5, 0, 2}, Quaternion::Euler(0, 90, 0));
  Car* clone = copy.GetComponent<Car>();
  // The counters are copied values: the copy adds one of each to what the original had.
  EXPECT_EQ(clone->enabledCount, original.enabledCount + 1);
  EXPECT_EQ(clone->createdCount, original.createdCount + 1);
  // The pose has to be in place before OnEnabled, or the hook would have recorded some other
  // position.
  EXPECT_TRUE(Vector3::ApproxEqual(clone->positionWhenEnabled, Vector3{5, 0, 2}));
}

TEST_F(CloneTest, AuthoredObjectArgumentOfAListenerIsRemappedToo) {
  SceneObject& car = world.Create("car");
  car.SetActive(false);
  SceneObject& lamp = world.Create("lamp", &car.transform);
  Seat& seat = car.AddComponent<Seat>();
  Car& original = car.AddComponent<Car>();
  // The lamp is an argument stored with the listener, not its target. Both lie inside the subtree,
  // so both must lead to the copies.
  original.onHorn.AddPersistentListener(Ref<Seat>(seat), &Seat::Point, Ref<SceneObject>(lamp));
  SceneObject& copy = Instantiate(car);
  copy.SetActive(true);
  copy.GetComponent<Car>()->onHorn.Invoke();
  EXPECT_EQ(copy.GetComponent<Seat>()->lastTarget,
            copy.transform.Find("lamp") ? &copy.transform.Find("lamp")->Owner() : nullptr);
  EXPECT_NE(copy.GetComponent<Seat>()->lastTarget, &lamp);
  EXPECT_EQ(seat.lastTarget, nullptr);
}

TEST_F(CloneTest, TemplatesAreBuiltOnceAndNeverLive) {
  int builds = 0;
  // The builder captures locals by reference, so it can run only while this test does.
  TemplateLibrary::Register("TestCar", [&](SceneObject& root) {
    ++builds;
    root.AddComponent<Car>();
    world.Create("wheel", &root.transform).AddComponent<Door>();
  });
  SceneObject* prototype = TemplateLibrary::Get("TestCar");
  ASSERT_NE(prototype, nullptr);
  EXPECT_FALSE(prototype->ActiveInHierarchy());
  // The prototype stays inactive, so its hooks have not run and the copies start counting from
  // zero.
  EXPECT_EQ(prototype->GetComponent<Car>()->createdCount, 0);
  SceneObject& a = Instantiate(*TemplateLibrary::Get("TestCar"));
  SceneObject& b = Instantiate(*prototype);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(a.GetComponent<Car>()->createdCount, 1);
  EXPECT_TRUE(b.ActiveInHierarchy());
  // Two copies and not three: the default search leaves out the inactive prototype.
  EXPECT_EQ(FindComponents<Car>().size(), 2u);
  LogCapture log;
  EXPECT_EQ(TemplateLibrary::Get("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("No template named 'Missing'"));
}

}  // namespace
}  // namespace engine
