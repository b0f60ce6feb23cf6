// A thumb whose visibility follows another object: it joins that object's dependants when
// created (a car part then sets its visibility from its open state at once).
#pragma once

#include "engine/core/Ref.h"
#include "game/interaction/InteractiveThumb.h"

namespace game {

class DependableInteractiveObject;

class DependedInteractiveThumb : public InteractiveThumb {
 public:
  CITYDRIVE_COMPONENT(DependedInteractiveThumb)

  engine::Ref<DependableInteractiveObject> dependedObject;

 protected:
  void OnCreated() override;
};

}  // namespace game
