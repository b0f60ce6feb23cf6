// Feeds arbitrary bytes to the wire decoder. Whatever decodes must encode and decode back to the
// same message; nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/net/WireCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::wire;
  DecodeResult decoded = Decode(data, size);
  if (decoded.status != DecodeStatus::OK) {
    return 0;
  }
  DecodeResult again = Decode(Encode(*decoded.message));
  if (again.status != DecodeStatus::OK || !(*again.message == *decoded.message)) {
    std::abort();
  }
  return 0;
}
