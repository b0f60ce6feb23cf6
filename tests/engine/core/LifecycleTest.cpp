/*
 * Pins the order in which the engine calls component hooks on creation, activation, stepping and
 * destruction, and what happens when a hook itself changes that state. A recording component
 * writes each hook into a journal shared through the fixture, and its optional callbacks let a
 * test enable, disable, destroy or create objects from inside a hook. Tests build objects, step
 * the world and compare the journal; taking the journal also empties it, so a comparison covers
 * what happened since the previous take. Smaller probe components count late, interface and
 * physics hooks instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

// Records every hook it receives as "<name>.<hook>" into a shared journal.
class Recorder : public Component {
 public:
  CITYDRIVE_COMPONENT(Recorder)
  Recorder(std::vector<std::string>* journal, std::string name)
      : journal(journal), name(std::move(name)) {}

  std::vector<std::string>* journal;
  std::string name;
  std::function<void(Recorder&)> onEnabled;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onFrame;
  std::function<void(Recorder&)> onDisabled;

 protected:
  void OnCreated() override { Note("created"); }
  // The note is written before the callback runs, so hooks the callback sets off appear after this
  // entry in the journal. The other hooks with callbacks keep the same order.
  void OnEnabled() override {
    Note("enabled");
    if (onEnabled) {
      onEnabled(*this);
    }
  }
  void OnStart() override {
    Note("start");
    if (onStart) {
      onStart(*this);
    }
  }
  void OnFrame() override {
    Note("frame");
    if (onFrame) {
      onFrame(*this);
    }
  }
  void OnDisabled() override {
    Note("disabled");
    if (onDisabled) {
      onDisabled(*this);
    }
  }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  void Note(const char* hook) { journal->push_back(name + "." + hook); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the world: its teardown still records hooks
  testing::HeadlessWorld world;

  Recorder& Add(SceneObject& o, const std::string& name) {
    return o.AddComponent<Recorder>(&journal, name);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping hands out the entries and leaves the journal empty. Some tests call this just to
    // discard the entries of their setup.
    out.swap(journal);
    return out;
  }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, ComponentAddedToActiveObjectRunsCreatedAndEnabledAtOnce) {
  SceneObject& o = world.Create("o");
  Add(o, "a");
  EXPECT_EQ(Take(), (Journal{"a.created", "a.enabled"}));
  // Start is held back until the first step, where it runs right before the component's first
  // frame hook.
  world.Step();
  EXPECT_EQ(Take(), (Journal{"a.start", "a.frame"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForFirstActivation) {
  SceneObject& o = world.Create("o");
  // Deactivated before the component is added; on an active object the created hook would run
  // inside Add.
  o.SetActive(false);
  Recorder& a = Add(o, "a");
  a.SetEnabled(false);
  world.Step();
  EXPECT_TRUE(Take().empty());
  o.SetActive(true);  // created runs even though the component itself is disabled
  EXPECT_EQ(Take(), (Journal{"a.created"}));
  a.SetEnabled(true);
  EXPECT_EQ(Take(), (Journal{"a.enabled"}));
}

TEST_F(LifecycleTest, ActivationCascadesThroughChildrenWithAllCreatedBeforeEnabled) {
  SceneObject& parent = world.Create("parent");
  parent.SetActive(false);
  SceneObject& child = world.Create("child", &parent.transform);
  SceneObject& hidden = world.Create("hidden", &parent.transform);
  hidden.SetActive(false);
  Add(parent, "p");
  Add(child, "c");
  Add(hidden, "h");
  parent.SetActive(true);
  // Activation makes two passes, parent before child: created for the whole subtree, then enabled.
  // By the time p is enabled, c has had its created hook. The hidden child is inactive itself, so
  // h gets neither hook.
  EXPECT_EQ(Take(), (Journal{"p.created", "c.created", "p.enabled", "c.enabled"}));
  parent.SetActive(false);
  EXPECT_EQ(Take(), (Journal{"p.disabled", "c.disabled"}));
}

TEST_F(LifecycleTest, DisableInsideEnableHookRunsDisabledAndSkipsStart) {
  SceneObject& o = world.Create("o");
  o.SetActive(false);
  Recorder& a = Add(o, "a");
  // The component disables itself within its own enabled hook. The disabled hook still pairs with
  // it, and the step that follows finds nothing to start.
  a.onEnabled = [](Recorder& self) { self.SetEnabled(false); };
  o.SetActive(true);
  world.Step();
  EXPECT_EQ(Take(), (Journal{"a.created", "a.enabled", "a.disabled"}));
  EXPECT_FALSE(a.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, ReactivatingOwnObjectInsideStartRunsDisabledThenEnabled) {
  SceneObject& o = world.Create("o");
  Recorder& a = Add(o, "a");
  // Both switches take effect at once, inside the start hook. Start is not repeated, and the frame
  // hook still runs in the same step.
  a.onStart = [](Recorder& self) {
    self.Owner().SetActive(false);
    self.Owner().SetActive(true);
  };
  Take();
  world.Step();
  EXPECT_EQ(Take(), (Journal{"a.start", "a.disabled", "a.enabled", "a.frame"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameChildrenFirst) {
  SceneObject& parent = world.Create("parent");
  SceneObject& child = world.Create("child", &parent.transform);
  Add(parent, "p");
  Add(child, "c");
  world.Step();
  Take();
  Ref<SceneObject> parentRef(parent);
  // Marks the object for removal. The next step still runs the frame hooks of parent and child,
  // then tears down the child completely before the parent.
  Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the end of the frame
  EXPECT_EQ(world.engine.FindObject("child"), &child);
  world.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(Take(), (Journal{"p.frame", "c.frame", "c.disabled", "c.destroyed", "p.disabled",
                             "p.destroyed"}));
}

TEST_F(LifecycleTest, NoHookReEnablesAComponentWhileItsObjectIsTornDown) {
  SceneObject& o = world.Create("o");
  Recorder& sleeper = Add(o, "s");
  Recorder& waker = Add(o, "w");
  sleeper.SetEnabled(false);
  // Tries to switch the sleeper on during teardown. The journal has no s.enabled, and no
  // s.disabled either, since the sleeper was already off.
  waker.onDisabled = [&](Recorder&) { sleeper.SetEnabled(true); };
  world.Step();
  Take();
  Destroy(o);
  world.Step();
  EXPECT_EQ(Take(), (Journal{"w.frame", "w.disabled", "s.destroyed", "w.destroyed"}));
}

TEST_F(LifecycleTest, ChildMovedOutBeforeEndOfFrameSurvivesItsParent) {
  SceneObject& car = world.Create("car");
  SceneObject& driver = world.Create("driver", &car.transform);
  Ref<SceneObject> driverRef(driver);
  Destroy(car);
  // What goes down with the car is decided at the end of the frame, not at the Destroy call, so a
  // child detached in between stays alive.
  driver.transform.SetParent(nullptr);
  world.Step();
  EXPECT_TRUE(driverRef);
}

TEST_F(LifecycleTest, DestroyedBeforeFirstFrameNeverStarts) {
  SceneObject& o = world.Create("o");
  Add(o, "a");
  Destroy(o);
  world.Step();
  // Enabled was called, so disabled and destroyed follow, but the step leaves out both start and
  // frame for an object already marked.
  EXPECT_EQ(Take(), (Journal{"a.created", "a.enabled", "a.disabled", "a.destroyed"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameIterationKeepsTheRestRunning) {
  SceneObject& first = world.Create("first");
  SceneObject& second = world.Create("second");
  SceneObject& third = world.Create("third");
  Recorder& a = Add(first, "a");
  Add(second, "b");
  Add(third, "c");
  world.Step();
  Take();
  // Changes the set of objects while the frame hooks are being run. The doomed b still gets its
  // frame hook, and teardown follows the order of the Destroy calls: second, then first. The new m
  // is created and enabled at once but has no frame hook in this step.
  a.onFrame = [&](Recorder&) {
    Destroy(second);
    Destroy(first);
    world.Create("made").AddComponent<Recorder>(&journal, "m");
  };
  world.Step();
  EXPECT_EQ(Take(), (Journal{"a.frame", "m.created", "m.enabled", "b.frame", "c.frame",
                             "b.disabled", "b.destroyed", "a.disabled", "a.destroyed"}));
  world.Step();
  // Start hooks come before the frame hooks of the step, so m starts ahead of c's frame although
  // m's own frame is last.
  EXPECT_EQ(Take(), (Journal{"m.start", "c.frame", "m.frame"}));
}

TEST_F(LifecycleTest, FailureInAHookIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  SceneObject& o = world.Create("o");
  Recorder& a = Add(o, "a");
  Add(world.Create("p"), "b");
  a.onFrame = [](Recorder&) { throw std::runtime_error("boom"); };
  world.Step();
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "boom"));
  // The last entry comes from the component after the one that threw, which shows the frame was
  // carried on past the failure.
  EXPECT_EQ(Take().back(), "b.frame");
}

// The engine stops calling a hook a class leaves at its default; one a subclass overrides is
// called every time, and one that failed is called again.
class Quiet : public Component {
 public:
  CITYDRIVE_COMPONENT(Quiet)
};

class LateOnly : public Quiet {
 public:
  CITYDRIVE_COMPONENT(LateOnly)
  int lateFrames = 0;
  int uiPasses = 0;

 protected:
  void OnLateFrame() override { ++lateFrames; }
  void OnUiPass() override {
    // Throws on the first pass alone. A count of 4 after four steps shows the hook is still called
    // after it failed.
    if (++uiPasses == 1) {
      throw std::runtime_error("first pass");
    }
  }
};

TEST_F(LifecycleTest, OverriddenHooksRunEveryFrameBesideComponentsWithout) {
  LogCapture log;
  SceneObject& o = world.Create("o");
  o.AddComponent<Quiet>();
  LateOnly& late = o.AddComponent<LateOnly>();
  world.Step(4);
  EXPECT_EQ(late.lateFrames, 4);
  EXPECT_EQ(late.uiPasses, 4);
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "first pass"));
}

class PhysicsProbe : public Component {
 public:
  CITYDRIVE_COMPONENT(PhysicsProbe)
  std::vector<float> seen;
  int frames = 0;

 protected:
  // Inside a physics step the delta time reads the fixed step, 0.02 here, not the 0.1 of the
  // surrounding frame.
  void OnPhysicsStep() override { seen.push_back(Time::DeltaTime()); }
  void OnFrame() override { ++frames; }
};

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTimeAndReadTheFixedStep) {
  PhysicsProbe& probe = world.Create("o").AddComponent<PhysicsProbe>();
  world.Step(1, 0.1f);  // start only: the component was not started when the step ran
  probe.seen.clear();
  world.Step(1, 0.1f);
  // A frame of 0.1 s holds five fixed steps of 0.02 s.
  EXPECT_EQ(probe.seen.size(), 5u);
  EXPECT_FLOAT_EQ(probe.seen.front(), 0.02f);
  Time::SetTimeScale(0);
  probe.seen.clear();
  world.Step(10, 0.1f);
  EXPECT_TRUE(probe.seen.empty());
  // Frame hooks go on while time stands still: 1 + 1 + 10 steps make 12, though the last ten ran
  // no physics step.
  EXPECT_EQ(probe.frames, 12);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  Time::SetTimeScale(1);
  world.Step(1, 5.0f);  // a long frame is capped
  EXPECT_NEAR(world.engine.Clock().deltaTime, 0.333f, 1e-6);
}

TEST_F(LifecycleTest, SceneWideSearchesSeeActiveObjectsInHierarchyOrder) {
  SceneObject& a = world.Create("a");
  SceneObject& b = world.Create("b", &a.transform);
  SceneObject& c = world.Create("c");
  SceneObject& off = world.Create("off");
  off.SetActive(false);
  // Components are added in the order b, c, off, a, so the results below can come out as a, b, c
  // only by following the hierarchy.
  Recorder& rb = Add(b, "b");
  Recorder& rc = Add(c, "c");
  Recorder& roff = Add(off, "off");
  Recorder& ra = Add(a, "a");
  EXPECT_EQ(FindComponent<Recorder>(), &ra);
  EXPECT_EQ(FindComponents<Recorder>(), (std::vector<Recorder*>{&ra, &rb, &rc}));
  // Passing true brings in components on inactive objects; "off" is the last root, so its
  // component comes last.
  EXPECT_EQ(FindComponents<Recorder>(true).back(), &roff);
  EXPECT_EQ(a.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&ra, &rb}));
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), &rb);
  Destroy(rb);
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), &ra);  // a dying component is skipped
}

}  // namespace
}  // namespace engine
