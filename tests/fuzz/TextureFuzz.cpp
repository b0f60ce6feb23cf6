// Image decoding (PNG and the other formats the loader takes) over arbitrary bytes: an image
// or nothing, and an image holds exactly its pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::shared_ptr<engine::Texture> texture =
      engine::Texture::Decode(std::vector<uint8_t>(data, data + size));
  if (texture && texture->Pixels().size() != static_cast<size_t>(texture->Width()) *
                                                 static_cast<size_t>(texture->Height())) {
    std::abort();
  }
  return 0;
}
