// Holds frames to 60 a second of real time: online runs need it, as the network answers in real
// time while a headless frame takes next to none.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace app {

class RealTimePace {
 public:
  void Wait() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) {
      std::this_thread::sleep_until(next_);
    }
    next_ = std::max(now, next_) + std::chrono::microseconds(16'667);
  }

 private:
  std::chrono::steady_clock::time_point next_;
};

}  // namespace app
