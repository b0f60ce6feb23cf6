// The analytics file reader over arbitrary bytes: torn and malformed lines are skipped, the
// rest read; nothing may crash.
#include <cstdint>

#include "engine/services/JsonLinesAnalytics.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  auto file = fuzz::WriteScratch("analytics.jsonl", fuzz::Text(data, size));
  (void)engine::JsonLinesAnalytics::ReadEvents(file);
  return 0;
}
