// FNV-1a, 64 bit: the one hash of the navigation module (bake input keys, cache checksums).
// Not cryptographic: it catches change and corruption, not forgery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace engine {

class NavHash {
 public:
  void Add(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
      value_ = (value_ ^ b) * PRIME;
    }
  }
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void AddValue(const T& value) { Add({reinterpret_cast<const uint8_t*>(&value), sizeof(T)}); }
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void AddArray(std::span<const T> values) {
    AddValue(static_cast<uint64_t>(values.size()));
    Add({reinterpret_cast<const uint8_t*>(values.data()), values.size_bytes()});
  }
  uint64_t Value() const { return value_; }

  static uint64_t Of(std::span<const uint8_t> bytes) {
    NavHash hash;
    hash.Add(bytes);
    return hash.Value();
  }

 private:
  static constexpr uint64_t OFFSET = 14695981039346656037ull;
  static constexpr uint64_t PRIME = 1099511628211ull;
  uint64_t value_ = OFFSET;
};

}  // namespace engine
