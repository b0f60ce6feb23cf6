/*
 * Each call appends an entry with its own copy of the key and returns the batch for chaining.
 * Earlier entries for the key stay: a set followed by a delete makes two entries.
 */
#include "engine/prefs/PrefsBatch.h"

namespace engine {

PrefsBatch& PrefsBatch::SetInt(std::string_view key, int value) {
  entries_.push_back({std::string(key), PrefValue(value)});
  return *this;
}

PrefsBatch& PrefsBatch::SetFloat(std::string_view key, float value) {
  entries_.push_back({std::string(key), PrefValue(value)});
  return *this;
}

PrefsBatch& PrefsBatch::SetString(std::string_view key, std::string_view value) {
  entries_.push_back({std::string(key), PrefValue(std::string(value))});
  return *this;
}

PrefsBatch& PrefsBatch::DeleteKey(std::string_view key) {
  entries_.push_back({std::string(key), std::nullopt});
  return *this;
}

}  // namespace engine
