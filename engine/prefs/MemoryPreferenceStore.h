// A preference store held in memory, with the same kind and batch rules as the file store; for
// tests and for running without a file. A "refuse writes" switch makes every write throw
// PrefsWriteError, so callers' error handling can be tested. Safe to use from any thread.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  // While on, every write throws PrefsWriteError and changes nothing; reads go on working.
  void SetRefuseWrites(bool refuse) { refuseWrites_ = refuse; }

 protected:
  std::optional<PrefValue> Read(std::string_view key) const override;
  void Write(std::span<const PrefsBatch::Entry> entries) override;
  void Clear() override;

 private:
  void ThrowIfRefused() const;

  mutable std::mutex mutex_;
  std::map<std::string, PrefValue, std::less<>> values_;
  std::atomic<bool> refuseWrites_{false};
};

}  // namespace engine
