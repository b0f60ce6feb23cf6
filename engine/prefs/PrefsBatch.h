// A group of preference writes that a store commits as one transaction: after a refusal or a
// crash either every write of the batch is there or none is. Entries apply in order, so a later
// write to the same key wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One stored preference value. A key holds exactly one of these kinds at a time.
using PrefValue = std::variant<int, float, std::string>;

class PrefsBatch {
 public:
  // A write of `value` to `key`, or a delete of `key` when `value` is empty.
  struct Entry {
    std::string key;
    std::optional<PrefValue> value;
  };

  PrefsBatch& SetInt(std::string_view key, int value);
  PrefsBatch& SetFloat(std::string_view key, float value);
  PrefsBatch& SetString(std::string_view key, std::string_view value);
  PrefsBatch& DeleteKey(std::string_view key);

  const std::vector<Entry>& Entries() const& { return entries_; }
  // A temporary batch hands its entries over, so `for (auto& e : MakeBatch().Entries())` is safe.
  std::vector<Entry> Entries() && { return std::move(entries_); }
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
