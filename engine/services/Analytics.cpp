/*
 * Holds the process-wide analytics service in one slot shared by both accessors; the slot is
 * created on first use with a factory for in-memory recorders.
 */
#include "engine/services/Analytics.h"

#include <utility>

#include "engine/services/CurrentService.h"
#include "engine/services/MemoryAnalytics.h"

namespace engine {

namespace {

CurrentService<Analytics>& Slot() {
  static CurrentService<Analytics> slot([] { return std::make_shared<MemoryAnalytics>(); });
  return slot;
}

}  // namespace

std::shared_ptr<Analytics> Analytics::Current() {
  return Slot().Get();
}

void Analytics::SetCurrent(std::shared_ptr<Analytics> analytics) {
  Slot().Set(std::move(analytics));
}

}  // namespace engine
