// Something the walking player acts on (a door, a gate, the pump's pistol). Thumbs and scripted
// places call Interact, which runs one interaction as a routine of the object: the start step,
// onInteract, the animation, the finish step; onInteractionStateChanged tells dependants when an
// interaction starts (true) and finishes (false). Interact does not check for a running one, and
// disabling the object cuts a running interaction short without its finish step.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/interaction/InteractiveThumb.h"

namespace game {

class InteractiveObject : public engine::Component {
 public:
  float time = 1;  // seconds of the animation
  engine::Event<> onInteract;
  std::vector<engine::Ref<InteractiveThumb>> attachedThumbs;
  engine::Delegate<bool> onInteractionStateChanged;

  InteractiveObject() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("time", &InteractiveObject::time);
    v("onInteract", &InteractiveObject::onInteract);
  }
  CITYDRIVE_COPY_BY_FIELDS(InteractiveObject, engine::Component)

  virtual void Interact();
  // Whether it can be acted on now.
  virtual bool IsAvailable() const { return true; }
  // True when added (it was not attached yet).
  bool AttachThumb(InteractiveThumb& thumb);
  // True when it was attached.
  bool DetachThumb(InteractiveThumb& thumb);

 protected:
  // The animation between the start and the finish step; by default one frame.
  virtual engine::Routine InteractionProcess();
  virtual void StartInteraction();
  virtual void FinishInteraction();

 private:
  engine::Routine Interaction();
};

}  // namespace game
