// `--meet`: once a scene is live, a matchmaker joins the free-ride room of the room service
// (creating it when there is none) and logs every player it meets there. Two game processes
// started one after the other meet in one room; a check reads their logs. The frames are paced
// at 60 a second of real time, as the network answers in real time.
#pragma once

#include "app/RealTimePace.h"
#include "engine/core/EngineSystem.h"

namespace app {

class OnlineMeeting final : public engine::EngineSystem {
 public:
  void OnInput() override;

 private:
  bool started_ = false;
  RealTimePace pace_;
};

}  // namespace app
