// A rate limit: tokens refill at `ratePerSecond` up to `burst`; each use takes some. Time is
// passed in (seconds on any monotonic clock), so tests drive it by hand.
#pragma once

#include <algorithm>

namespace engine {

class TokenBucket {
 public:
  TokenBucket() = default;
  TokenBucket(double ratePerSecond, double burst, double now)
      : rate_(ratePerSecond), burst_(burst), tokens_(burst), last_(now) {}

  // False (taking nothing) when fewer than `amount` tokens are left.
  bool Take(double amount, double now) {
    if (now > last_) {
      tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
      last_ = now;
    }
    if (tokens_ < amount) {
      return false;
    }
    tokens_ -= amount;
    return true;
  }

 private:
  double rate_ = 0;
  double burst_ = 0;
  double tokens_ = 0;
  double last_ = 0;
};

}  // namespace engine
