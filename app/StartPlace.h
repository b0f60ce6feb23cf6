// `--start-at KIND`: once the city is live, the walker stands a few metres before the first city
// place of that kind ("gas_station", "car_service", "police_post"...), or before the object of
// that name ("Pedestrian_0"), facing it. For looking at one thing without walking there first.
#pragma once

#include <string>

#include "engine/core/EngineSystem.h"

namespace app {

class StartPlace final : public engine::EngineSystem {
 public:
  explicit StartPlace(std::string kind) : kind_(std::move(kind)) {}
  void OnInput() override;

 private:
  std::string kind_;
  int waitedFrames_ = 0;
  bool done_ = false;
};

}  // namespace app
