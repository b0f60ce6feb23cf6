/*
 * Turns the physics contact hooks into delegates: each hook passes its own delegate to Report,
 * which logs when asked and then raises it.
 */
#include "game/core/ColliderTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/physics/Collider.h"

namespace game {

void ColliderTrigger::OnCreated() {
  if (engine::Collider* collider = Owner().GetComponent<engine::Collider>()) {
    collider->SetIsTrigger(true);
  } else {
    // A missing collider is only warned about; the component stays in place.
    engine::Log::Warning("ColliderTrigger on " + Owner().Name() + " has no collider to report");
  }
}

void ColliderTrigger::OnTriggerEnter(engine::Collider& other) {
  Report("enter", other, onTriggerEnter);
}
void ColliderTrigger::OnTriggerStay(engine::Collider& other) {
  Report("stay", other, onTriggerStay);
}
void ColliderTrigger::OnTriggerExit(engine::Collider& other) {
  Report("exit", other, onTriggerExit);
}

void ColliderTrigger::Report(const char* kind, engine::Collider& other,
                             const engine::Delegate<engine::Collider&>& event) {
  // The line is written before the listeners run, so it precedes anything they log about the same
  // contact.
  if (logCollisions) {
    engine::Log::Debug(engine::Format("[{0}] {1} {2}", Owner().Name(), kind, other.Owner().Name()));
  }
  event(other);
}

}  // namespace game
