/*
 * Keeps recorded events in a deque under one mutex: Record appends and trims from the front, and
 * Events hands out a copy.
 */
#include "engine/services/MemoryAnalytics.h"

namespace engine {

std::vector<AnalyticsEventRecord> MemoryAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return {events_.begin(), events_.end()};
}

void MemoryAnalytics::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

void MemoryAnalytics::Record(std::string_view name, const AnalyticsParameters& parameters) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(name), parameters});
  // With a capacity of 0 the event just added goes too.
  while (events_.size() > capacity_) {
    events_.pop_front();
  }
}

}  // namespace engine
