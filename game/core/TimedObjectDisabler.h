// Deactivates its own object `time` seconds of game time after being enabled. Disabling it
// earlier cancels the wait; each activation counts from the start again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class TimedObjectDisabler final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TimedObjectDisabler)

  float time = 1;

 protected:
  void OnEnabled() override;

 private:
  engine::Routine Run();
};

}  // namespace game
