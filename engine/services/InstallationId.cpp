/*
 * Draws four 32-bit words from std::random_device and writes each as eight hex digits, lowest
 * nibble first, so 0x1234abcd becomes "dcba4321".
 */
#include "engine/services/InstallationId.h"

#include <cstdint>
#include <random>

namespace engine {

std::string MakeInstallationId() {
  static constexpr char HEX[] = "0123456789abcdef";
  std::random_device source;
  std::string id;
  id.reserve(32);
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = source();
    for (int nibble = 0; nibble < 8; ++nibble) {
      id.push_back(HEX[(bits >> (nibble * 4)) & 0xF]);
    }
  }
  return id;
}

}  // namespace engine
