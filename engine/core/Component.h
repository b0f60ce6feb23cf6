// A unit of behaviour on a scene object. The engine calls its hooks: created (once, when the
// object is first active in the hierarchy), enabled/disabled (each time it becomes or stops
// being enabled and active), start (once, before its first frame call), per frame, late frame,
// physics step, UI pass, contacts, destroyed. Within one kind of call, creation order holds.
// Hooks are protected: the engine calls them, game code never does.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Engine;

class Component : public Trackable {
 public:
  Component() = default;
  // A copy takes the values (enabled flag and the derived class's fields), never the state.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject& Owner() const {
    CITYDRIVE_CHECK(owner_, "a component is used before it is added to an object");
    return *owner_;
  }
  Transform& OwnerTransform() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // True while enabled and its object is active in the hierarchy (the enabled hook has run).
  bool IsActiveAndEnabled() const { return enabledState_; }
  bool IsDestroying() const;
  // The class name, for log lines.
  std::string TypeName() const;

  // Routines. Starting needs an active, enabled host: otherwise nothing runs and a line is
  // logged. Stopping abandons the current wait; code after it does not run.
  RoutineHandle StartRoutine(const Routine& routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(const Routine& routine);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  // Delayed call of a named operation after `delaySeconds` of game time. It runs even while
  // this object is inactive; stopping routines does not cancel it; CancelInvoke or destroying
  // the host does. `repeatSeconds` > 0 repeats it.
  void Invoke(std::string_view operation, float delaySeconds, float repeatSeconds = 0);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  // Names an operation for Invoke. Bound to a member function, so clones call their own.
  template <class T>
  void DefineOperation(std::string name, void (T::*method)()) {
    operations_.push_back(
        {std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
  }
  // Runs a named operation now; false (and a log line) when this component has none by that name.
  bool RunOperation(std::string_view operation);

  // Makes a copy of the same most-derived class; CITYDRIVE_COMPONENT provides it.
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

 protected:
  friend class Engine;
  friend class HookCaller;

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  // The defaults of the per-step hooks mark themselves as not overridden: the engine stops
  // calling them on this component.
  virtual void OnFrame() { unusedHooks_ |= FRAME_HOOK; }
  virtual void OnLateFrame() { unusedHooks_ |= LATE_FRAME_HOOK; }
  virtual void OnPhysicsStep() { unusedHooks_ |= PHYSICS_STEP_HOOK; }
  virtual void OnUiPass() { unusedHooks_ |= UI_PASS_HOOK; }
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

 private:
  friend class SceneObject;
  struct Operation {
    std::string name;
    std::function<void(Component&)> call;
  };

  static constexpr uint8_t FRAME_HOOK = 1;
  static constexpr uint8_t LATE_FRAME_HOOK = 2;
  static constexpr uint8_t PHYSICS_STEP_HOOK = 4;
  static constexpr uint8_t UI_PASS_HOOK = 8;

  SceneObject* owner_ = nullptr;
  uint8_t unusedHooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool retiring_ = false;        // being torn down now: no hook may enable it again
  size_t liveIndex_ = SIZE_MAX;  // place in the engine's creation-order list
  std::vector<Operation> operations_;
};

// Lets engine modules (physics contacts, UI) call hooks; every failure is logged, never thrown.
class HookCaller {
 public:
  static void TriggerEnter(Component& c, Collider& other);
  static void TriggerStay(Component& c, Collider& other);
  static void TriggerExit(Component& c, Collider& other);
  static void CollisionEnter(Component& c, const Collision& collision);
  static void CollisionStay(Component& c, const Collision& collision);
  static void CollisionExit(Component& c, const Collision& collision);
  // Runs `body`, logging anything it throws with the component and what was being done.
  static void Guard(const Component* c, std::string_view what, const std::function<void()>& body);
  // The same for the hooks called on every live component each step, without a function object.
  template <class F>
  static void GuardHook(const Component* c, F&& body) {
    try {
      body();
    } catch (const std::exception& e) {
      ReportFailure(c, "hook", e.what());
    } catch (...) {
      ReportFailure(c, "hook", "unknown failure");
    }
  }

 private:
  static void ReportFailure(const Component* c, std::string_view what, const char* reason);
};

}  // namespace engine

// Put in the public section of every concrete component class.
#define CITYDRIVE_COMPONENT(Type)                                        \
  std::unique_ptr<::engine::Component> CloneComponent() const override { \
    return std::make_unique<Type>(*this);                                \
  }
