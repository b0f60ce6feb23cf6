// `--time-of-day HH:MM`: the city's sun and lights held at that time (until the day-and-night
// cycle exists, the only way to see the city at night). Applied whenever a city comes live;
// cars that appear later get their headlights switched to match.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class Light;
}

namespace app {

class HeldTimeOfDay final : public engine::EngineSystem {
 public:
  explicit HeldTimeOfDay(float hours) : hours_(hours) {}
  void OnInput() override;

 private:
  float hours_;
  const engine::Light* litFor_ = nullptr;
  int frames_ = 0;
};

}  // namespace app
