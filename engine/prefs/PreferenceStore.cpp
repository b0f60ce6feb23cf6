/*
 * Turns the typed getters and setters into three virtual calls: Read, Write and Clear. Getters
 * check the kind of the value read, and single sets and deletes become a batch of one entry, so a
 * store has only one write path to implement.
 */
#include "engine/prefs/PreferenceStore.h"

#include <utility>

namespace engine {
namespace {

// The kind must match exactly, with no conversion: a stored int 1 read as a float gives the
// default.
template <typename T>
T ReadAs(const std::optional<PrefValue>& stored, T defaultValue) {
  if (stored) {
    if (const T* value = std::get_if<T>(&*stored)) {
      return *value;
    }
  }
  return defaultValue;
}

}  // namespace

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  return ReadAs(Read(key), defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return ReadAs(Read(key), defaultValue);
}

// Does the work of ReadAs by hand so that the string can be moved out of the local result.
std::string PreferenceStore::GetString(std::string_view key, std::string defaultValue) const {
  std::optional<PrefValue> stored = Read(key);
  if (stored) {
    if (std::string* value = std::get_if<std::string>(&*stored)) {
      return std::move(*value);
    }
  }
  return defaultValue;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return Read(key).has_value();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  WriteOne(key, PrefValue(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  WriteOne(key, PrefValue(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  WriteOne(key, PrefValue(std::string(value)));
}

void PreferenceStore::DeleteKey(std::string_view key) {
  WriteOne(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
  Clear();
}

// An empty batch returns without reaching Write, even on a store that refuses writes.
void PreferenceStore::Apply(const PrefsBatch& batch) {
  if (!batch.Empty()) {
    Write(batch.Entries());
  }
}

void PreferenceStore::WriteOne(std::string_view key, std::optional<PrefValue> value) {
  const PrefsBatch::Entry entry{std::string(key), std::move(value)};
  // The span points at the local entry, so it is valid only during this call.
  Write(std::span(&entry, 1));
}

}  // namespace engine
