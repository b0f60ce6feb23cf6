/*
 * Passes the first line to Log at once, then only counts calls until the interval since the last
 * written line has run out.
 */
#include "engine/core/LogThrottle.h"

#include <chrono>
#include <string>

namespace engine {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LogThrottle::LogThrottle(double intervalSeconds, Clock clock)
    : interval_(intervalSeconds), clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

void LogThrottle::Write(LogLevel level, std::string_view text) {
  double now = clock_();
  // With interval 10, calls at 0, 3, 9 and 10 write at 0 and 10, the latter reporting 2 held.
  if (written_ && now - last_ < interval_) {
    ++held_;
    return;
  }
  written_ = true;
  last_ = now;
  if (held_ == 0) {
    Log::Write(level, text);
    return;
  }
  Log::Write(level, std::string(text) + " (" + std::to_string(held_) +
                        " more like it since the last such line)");
  held_ = 0;
}

}  // namespace engine
