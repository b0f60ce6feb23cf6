// An interactive object other objects' thumbs depend on: a thumb on the trunk's cargo is shown
// only while the trunk is open. The dependants are kept in `dependedObjects`.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/interaction/DependedInteractiveThumb.h"
#include "game/interaction/InteractiveObject.h"

namespace game {

class DependableInteractiveObject : public InteractiveObject {
 public:
  std::vector<engine::Ref<DependedInteractiveThumb>> dependedObjects;

  DependableInteractiveObject() = default;
  DependableInteractiveObject(const DependableInteractiveObject& other)
      : InteractiveObject(other) {}

  // Adds the thumb unless present; true when it was already present.
  virtual bool AttachDependedThumb(DependedInteractiveThumb& thumb);
  // True when it was present.
  virtual bool DetachDependedThumb(DependedInteractiveThumb& thumb);
};

}  // namespace game
