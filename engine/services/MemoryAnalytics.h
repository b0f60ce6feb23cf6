// An analytics service that keeps the last events in memory, oldest dropped beyond a cap: the
// default before the app installs the file sink, and what tests read back. Thread-safe.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "engine/services/Analytics.h"

namespace engine {

class MemoryAnalytics final : public Analytics {
 public:
  static constexpr size_t DEFAULT_CAPACITY = 1000;

  explicit MemoryAnalytics(size_t capacity = DEFAULT_CAPACITY) : capacity_(capacity) {}

  // Oldest first.
  std::vector<AnalyticsEventRecord> Events() const;
  void Clear();

 protected:
  void Record(std::string_view name, const AnalyticsParameters& parameters) override;

 private:
  mutable std::mutex mutex_;
  std::deque<AnalyticsEventRecord> events_;
  size_t capacity_;
};

}  // namespace engine
