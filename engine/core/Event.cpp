/*
 * Logs the text Event::Call catches from a throwing listener; Invoke then continues with the next.
 */
#include "engine/core/Event.h"

namespace engine {

void ReportListenerFailure(std::string_view what) {
  Log::Error("Failure in an event listener: " + std::string(what));
}

}  // namespace engine
