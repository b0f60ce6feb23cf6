// Base64 decoding of untrusted text: never crashes, and accepts exactly the canonical texts, so
// whatever it accepts encodes back to the same text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/core/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto decoded = engine::Base64Decode(text)) {
    if (engine::Base64Encode(*decoded) != text) {
      std::abort();
    }
  }
  std::span<const uint8_t> bytes(data, size);
  auto roundTrip = engine::Base64Decode(engine::Base64Encode(bytes));
  if (!roundTrip || !std::equal(roundTrip->begin(), roundTrip->end(), bytes.begin(), bytes.end())) {
    std::abort();
  }
  return 0;
}
