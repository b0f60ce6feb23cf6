// `--time-of-day HH:MM`: the city's day starts at that time, and the sun turns on from there.
// Applied whenever a city comes live.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class Light;
}

namespace app {

class StartTimeOfDay final : public engine::EngineSystem {
 public:
  explicit StartTimeOfDay(float hours) : hours_(hours) {}
  void OnInput() override;

 private:
  float hours_;
  const engine::Light* setFor_ = nullptr;
};

}  // namespace app
