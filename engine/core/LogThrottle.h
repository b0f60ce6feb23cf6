// One repeated log line that an outside party (a flood of connections, a lookup in every frame)
// could otherwise repeat without end: at most one line per interval goes out, and the next one
// says how many were held back since the last.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class LogThrottle {
 public:
  // Seconds on a monotonic clock; the steady clock when empty.
  using Clock = std::function<double()>;

  explicit LogThrottle(double intervalSeconds = 10.0, Clock clock = {});

  // Writes the line, or counts it when one went out within the interval.
  void Write(LogLevel level, std::string_view text);
  // Lines held back since the last one written.
  int Held() const { return held_; }

 private:
  double interval_;
  Clock clock_;
  bool written_ = false;
  double last_ = 0;
  int held_ = 0;
};

}  // namespace engine
