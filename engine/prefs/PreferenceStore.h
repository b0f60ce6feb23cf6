// A persistent store of int, float and string preferences by key. A key holds one kind at a
// time: reading it as another kind gives the caller's default. Every set is committed before it
// returns; a refused write throws PrefsWriteError and leaves the stored values as they were.
// Keys and string values are arbitrary bytes kept losslessly; floats keep their exact 32 bits.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsBatch.h"

namespace engine {

// The store refused a write (read-only file, disk full, file locked by another writer).
class PrefsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The path names something that can never be the store (a folder, a device): it is left as it
// is, and the caller should ask for another path rather than fall back.
class PrefsPathError : public PrefsWriteError {
 public:
  using PrefsWriteError::PrefsWriteError;
};

class PreferenceStore {
 public:
  PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  virtual ~PreferenceStore() = default;

  // Each getter returns `defaultValue` when the key is missing, holds another kind or is
  // unreadable.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string defaultValue = "") const;
  // True when the key holds a value of any kind.
  bool HasKey(std::string_view key) const;

  // Each write below throws PrefsWriteError when refused; the old values stay.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // Deleting a missing key does nothing.
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Commits every entry of `batch` as one transaction: all of them, or none on PrefsWriteError.
  void Apply(const PrefsBatch& batch);

 protected:
  // The value stored under `key`, or nothing when it is missing or unreadable.
  virtual std::optional<PrefValue> Read(std::string_view key) const = 0;
  // Commits `entries` in order as one transaction; throws PrefsWriteError, changing nothing,
  // when refused. Never called with no entries.
  virtual void Write(std::span<const PrefsBatch::Entry> entries) = 0;
  // Removes every key in one transaction, or throws PrefsWriteError, changing nothing.
  virtual void Clear() = 0;

 private:
  void WriteOne(std::string_view key, std::optional<PrefValue> value);
};

}  // namespace engine
