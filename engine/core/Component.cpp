/*
 * Connects a component to its owner object and the current engine. Routines and delayed calls are
 * handed to the engine with this component as their owner, and named operations are looked up in
 * the component's own list. HookCaller runs hooks and operations inside Guard, which turns an
 * exception into a log line. The stop, cancel and query calls do nothing or answer false without
 * an engine, while Invoke and a StartRoutine that passes its checks go straight to
 * Engine::Current.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Only the Trackable part, the enabled flag and the operation list come from the other component;
// its owner_ is not taken over.
Component::Component(const Component& other)
    : Trackable(other), enabled_(other.enabled_), operations_(other.operations_) {}

Component::~Component() = default;

Transform& Component::OwnerTransform() const {
  // Needs owner_ to be set; there is no null check.
  return owner_->transform;
}

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not reach the engine, so it is told only of real changes.
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  // Without an engine or an owner the flag is still stored, but nothing is told of it.
  if (Engine* engine = Engine::TryCurrent(); engine && owner_) {
    engine->UpdateEnabledState(*this);
  }
}

bool Component::IsDestroying() const {
  // A component counts as being destroyed as soon as its owner object is.
  return destroying_ || (owner_ && owner_->IsDestroying());
}

std::string Component::TypeName() const {
  // typeid on *this gives the most derived type, so a base pointer still yields the real name.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the mangled name when demangling fails. The namespace is then cut off:
  // "engine::AudioSource" becomes "AudioSource".
  std::string name = status == 0 && demangled ? demangled : mangled;
  // __cxa_demangle allocates with malloc, so the text is freed here, after name has copied it;
  // free accepts null.
  std::free(demangled);
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartRoutine(const Routine& routine) {
  if (!routine.Valid()) {
    Log::Error("StartRoutine on '" + (owner_ ? owner_->Name() : std::string("?")) +
               "': the routine is empty");
    return {};
  }
  // A refused start returns an empty handle, for which IsRunning is false and StopRoutine does
  // nothing.
  if (!enabledState_) {
    Log::Info("Routine not started: " + TypeName() + " on '" +
              (owner_ ? owner_->Name() : std::string("?")) + "' is inactive or disabled");
    return {};
  }
  return Engine::Current().Start(*this, routine.State());
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle && Engine::TryCurrent()) {
    Engine::Current().StopRoutine(*this, handle.id);
  }
}

void Component::StopRoutine(const Routine& routine) {
  if (routine.Valid() && Engine::TryCurrent()) {
    Engine::Current().StopRoutine(*this, routine.State());
  }
}

void Component::StopAllRoutines() {
  if (Engine* engine = Engine::TryCurrent()) {
    engine->StopRoutines(*this);
  }
}

bool Component::IsRunning(RoutineHandle handle) const {
  Engine* engine = Engine::TryCurrent();
  // The engine is asked by id alone, so a handle from another component is answered too.
  return handle && engine && engine->IsRunning(handle.id);
}

void Component::Invoke(std::string_view operation, float delaySeconds, float repeatSeconds) {
  Engine::Current().AddDelayedCall(*this, operation, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view operation) {
  if (Engine* engine = Engine::TryCurrent()) {
    engine->CancelDelayedCalls(*this, operation, false);
  }
}

void Component::CancelInvoke() {
  if (Engine* engine = Engine::TryCurrent()) {
    engine->CancelDelayedCalls(*this, {}, true);
  }
}

bool Component::IsInvoking(std::string_view operation) const {
  Engine* engine = Engine::TryCurrent();
  return engine && engine->HasDelayedCall(*this, operation);
}

bool Component::RunOperation(std::string_view operation) {
  for (const Operation& op : operations_) {
    if (op.name == operation) {
      // The function is copied so that it survives if the operation changes operations_ while it
      // runs.
      std::function<void(Component&)> call = op.call;
      HookCaller::Guard(this, operation, [&] { call(*this); });
      // True means the operation was found, even if it threw, since Guard swallows the exception.
      // With duplicate names the first one runs.
      return true;
    }
  }
  Log::Error(TypeName() + " on '" + (owner_ ? owner_->Name() : std::string("?")) +
             "' has no operation named '" + std::string(operation) + "'");
  return false;
}

// These wrappers pass the hook's name to Guard, so a failure is logged under that name and does
// not unwind into the caller.
void HookCaller::TriggerEnter(Component& c, Collider& other) {
  Guard(&c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
void HookCaller::TriggerStay(Component& c, Collider& other) {
  Guard(&c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
}
void HookCaller::TriggerExit(Component& c, Collider& other) {
  Guard(&c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}
void HookCaller::CollisionEnter(Component& c, const Collision& collision) {
  Guard(&c, "OnCollisionEnter", [&] { c.OnCollisionEnter(collision); });
}
void HookCaller::CollisionStay(Component& c, const Collision& collision) {
  Guard(&c, "OnCollisionStay", [&] { c.OnCollisionStay(collision); });
}
void HookCaller::CollisionExit(Component& c, const Collision& collision) {
  Guard(&c, "OnCollisionExit", [&] { c.OnCollisionExit(collision); });
}

void HookCaller::ReportFailure(const Component* c, std::string_view what, const char* reason) {
  // A null component is reported as "engine", and one without an owner as '?'.
  std::string where =
      c ? c->TypeName() + " on '" + (c->owner_ ? c->owner_->Name() : std::string("?")) + "'"
        : std::string("engine");
  Log::Error("Failure in " + where + " (" + std::string(what) + "): " + reason);
}

// The component is read again after a throw to build the message, so it must outlive the body.
void HookCaller::Guard(const Component* c, std::string_view what,
                       const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ReportFailure(c, what, e.what());
  } catch (...) {
    ReportFailure(c, what, "unknown failure");
  }
}

}  // namespace engine
