// The car catalogue (Cars.json) from arbitrary text: it loads or is refused with a log line;
// whatever loads answers lookups by each of its ids.
#include <cstdint>
#include <cstdlib>

#include "game/ownership/CarSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::unique_ptr<game::CarSettings> settings =
      game::CarSettings::FromJsonText(fuzz::Text(data, size));
  if (!settings) {
    return 0;
  }
  for (const game::CarState& car : settings->cars) {
    const game::CarState* found = settings->FindCarById(car.id);
    if (!car.id.empty() && (!found || settings->IndexOf(*found) < 0)) {
      std::abort();
    }
  }
  return 0;
}
