// A preference store for tests that records every transaction it is handed and can refuse
// from the n-th one on (as a full disk or a read-only file would), changing nothing then.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace engine::testing {

class RecordingStore final : public PreferenceStore {
 public:
  std::vector<size_t> transactions;  // entries per committed or refused write
  int refuseFrom = -1;

 protected:
  std::optional<PrefValue> Read(std::string_view key) const override {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) {
      return std::nullopt;
    }
    return it->second;
  }
  void Write(std::span<const PrefsBatch::Entry> entries) override {
    transactions.push_back(entries.size());
    if (refuseFrom >= 0 && static_cast<int>(transactions.size()) > refuseFrom) {
      throw PrefsWriteError("refused");
    }
    for (const auto& e : entries) {
      if (e.value) {
        values_[e.key] = *e.value;
      } else {
        values_.erase(e.key);
      }
    }
  }
  void Clear() override { values_.clear(); }

 private:
  std::map<std::string, PrefValue> values_;
};

}  // namespace engine::testing
