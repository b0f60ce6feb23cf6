// Shared by the physics tests: a headless world stepped one physics step per frame, builders of
// small bodies and colliders, and a component that records the contact hooks it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine::testing {

// Records "trigger-enter Other", "collision-stay Other", ... and the collisions' impulses.
class ContactLog final : public Component {
 public:
  CITYDRIVE_COMPONENT(ContactLog)

  std::vector<std::string> events;
  std::vector<Collision> enters;
  // Runs after recording, with the event's kind ("trigger-enter", ...) and the other collider.
  std::function<void(const std::string&, Collider&)> onEvent;

  // The kinds in order, with repeats of the same kind folded into one.
  std::vector<std::string> Phases() const {
    std::vector<std::string> out;
    for (const std::string& e : events) {
      std::string kind = e.substr(0, e.find(' '));
      if (out.empty() || out.back() != kind) {
        out.push_back(kind);
      }
    }
    return out;
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const std::string& e : events) {
      n += e.rfind(kind + " ", 0) == 0 ? 1 : 0;
    }
    return n;
  }

 protected:
  void OnTriggerEnter(Collider& other) override { Record("trigger-enter", other); }
  void OnTriggerStay(Collider& other) override { Record("trigger-stay", other); }
  void OnTriggerExit(Collider& other) override { Record("trigger-exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    enters.push_back(c);
    Record("collision-enter", *c.collider);
  }
  void OnCollisionStay(const Collision& c) override { Record("collision-stay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Record("collision-exit", *c.collider); }

 private:
  void Record(const std::string& kind, Collider& other) {
    events.push_back(kind + " " + other.Owner().Name());
    if (onEvent) {
      onEvent(kind, other);
    }
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // One frame of exactly one physics step.
  void Steps(int steps) { world.Step(steps, TimeState::FIXED_STEP_SECONDS); }

  SceneObject& Object(const std::string& name, Vector3 position, Transform* parent = nullptr) {
    SceneObject& o = world.Create(name, parent);
    o.transform.SetPosition(position);
    return o;
  }
  BoxCollider& Box(SceneObject& o, Vector3 size = Vector3::One(), bool trigger = false) {
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  SphereCollider& Sphere(SceneObject& o, float radius = 0.5f, bool trigger = false) {
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(trigger);
    return sphere;
  }
  RigidBody& Body(SceneObject& o, bool gravity = true, bool kinematic = false) {
    auto& body = o.AddComponent<RigidBody>();
    body.SetUseGravity(gravity);
    body.SetIsKinematic(kinematic);
    return body;
  }

  HeadlessWorld world;
  PhysicsWorld& physics = PhysicsWorld::Current();
};

}  // namespace engine::testing
