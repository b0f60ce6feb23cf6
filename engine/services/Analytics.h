// The analytics service: custom events by name, with or without parameters (text, bool or
// integer values; an enumerator goes as its name in text). Events are recorded only while
// enabled; switching off drops what is sent until it is switched on again. Sending never waits
// on a disk or a network.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using AnalyticsValue = std::variant<std::string, bool, int64_t>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue, std::less<>>;

struct AnalyticsEventRecord {
  std::string name;
  AnalyticsParameters parameters;
  bool operator==(const AnalyticsEventRecord&) const = default;
};

class Analytics {
 public:
  // The setting that turns analytics off (an int: 0 off, anything else or missing on).
  static constexpr const char* ENABLED_SETTING_KEY = "analytics_enabled";

  Analytics() = default;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;
  virtual ~Analytics() = default;

  void CustomEvent(std::string_view name) { CustomEvent(name, AnalyticsParameters{}); }
  void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (enabled_.load(std::memory_order_relaxed)) {
      Record(name, parameters);
    }
  }

  bool IsEnabled() const { return enabled_.load(std::memory_order_relaxed); }
  void SetEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_relaxed); }

  // The process-wide service; a memory recorder until the app installs its own.
  static std::shared_ptr<Analytics> Current();
  // Null installs a fresh memory recorder.
  static void SetCurrent(std::shared_ptr<Analytics> analytics);

 protected:
  virtual void Record(std::string_view name, const AnalyticsParameters& parameters) = 0;

 private:
  std::atomic<bool> enabled_{true};
};

}  // namespace engine
