// Fires onStart when enabled and onFinish `duration` seconds of game time later. Disabling it
// stops the wait (onFinish is not fired); enabling it again starts over. A duration of 0 fires
// onFinish on a following frame, never inside the enabling call.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace game {

class TimedEvents final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TimedEvents)

  float duration = 1;
  engine::Event<> onStart;
  engine::Event<> onFinish;

 protected:
  void OnEnabled() override;

 private:
  engine::Routine Run();
};

}  // namespace game
