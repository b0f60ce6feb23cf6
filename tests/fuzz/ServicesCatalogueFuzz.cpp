// The services catalogue (achievements and leaderboards) from arbitrary text: bad entries are
// skipped, the rest kept; nothing may crash.
#include <cstdint>

#include "engine/services/ServicesCatalogue.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::ServicesCatalogue catalogue =
      engine::ServicesCatalogue::FromJson(fuzz::Text(data, size), "fuzz");
  (void)catalogue;
  return 0;
}
