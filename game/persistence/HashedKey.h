// The hashed form of a logical preference key: the decimal text of a fixed 32-bit hash of the
// key's UTF-16 code units. Stored data is found only through it, so the function never changes:
// KeyHash("abc") = 1099313834, KeyHash("abcd") = -1664220650, KeyHash("") = 371857150.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The hash of `logicalKey` (UTF-8 in memory, hashed over its UTF-16 code units).
int32_t KeyHash(std::string_view logicalKey);
int32_t KeyHash(std::u16string_view logicalKey);

// The key text the store holds for `logicalKey`: "1099313834", "-1664220650".
std::string HashedKey(std::string_view logicalKey);

}  // namespace game
