/*
 * Serves reads and writes from one map under one mutex. Write and Clear test the refusal switch
 * before their first change, so a refused batch leaves the map whole.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

std::optional<PrefValue> MemoryPreferenceStore::Read(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) {
    return std::nullopt;
  }
  return found->second;
}

void MemoryPreferenceStore::Write(std::span<const PrefsBatch::Entry> entries) {
  std::lock_guard lock(mutex_);
  ThrowIfRefused();
  for (const PrefsBatch::Entry& entry : entries) {
    if (entry.value) {
      values_.insert_or_assign(entry.key, *entry.value);
    } else {
      values_.erase(entry.key);
    }
  }
}

void MemoryPreferenceStore::Clear() {
  std::lock_guard lock(mutex_);
  ThrowIfRefused();
  values_.clear();
}

// The callers hold the mutex, but SetRefuseWrites does not take it, so the flag is atomic.
void MemoryPreferenceStore::ThrowIfRefused() const {
  if (refuseWrites_) {
    throw PrefsWriteError("prefs: the memory preference store refuses writes");
  }
}

}  // namespace engine
