// `--free-ride`: plays the way into the city's online free ride as a player would: seated in the
// own car, the car brought into the free-ride start volume, the nickname dialog answered with
// OK; then, once the networked car stands, a few seconds of driving ahead and a hello in the
// chat. It logs when another
// player's car is seen to drive off, and how far it moved when it goes. Two game processes started
// one after the other meet and drive there; a check reads their logs. Frames are paced at 60 a
// second of real time.
#pragma once

#include <map>

#include "app/RealTimePace.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/online/NetworkCarController.h"

namespace app {

class FreeRideFlow final : public engine::EngineSystem {
 public:
  void OnInput() override;

 private:
  enum class Step { SETTLE, SEAT, BRING, ANSWER, WAIT_CAR, DRIVE, CHAT, DONE };
  void Advance();
  void WatchRemoteCars();

  struct Seen {
    engine::Ref<game::NetworkCarController> car;
    engine::Vector3 first;
    float farthest = 0;
    bool reported = false;
  };

  RealTimePace pace_;
  Step step_ = Step::SETTLE;
  int frames_ = 0;
  engine::Vector3 driveFrom_;
  double driveStart_ = 0;
  std::map<const void*, Seen> seen_;
};

}  // namespace app
