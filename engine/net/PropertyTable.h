// A table of custom properties: text keys to typed values, kept in the order keys were first
// set, so every client that applies the same changes in the same order sees the same table.
// Merging writes the keys of a partial table over this one; a none value removes its key.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/NetValue.h"

namespace engine {

class PropertyTable {
 public:
  using Entry = std::pair<std::string, NetValue>;

  PropertyTable() = default;
  PropertyTable(std::initializer_list<Entry> entries);

  // Replaces the value in place when the key exists, else appends. A none value is stored as is
  // (a partial table uses it to ask for removal).
  void Set(std::string key, NetValue value);
  bool Remove(std::string_view key);
  void Merge(const PropertyTable& changes);
  void Clear() { entries_.clear(); }

  // Null when absent.
  const NetValue* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  // The value, or none when absent.
  NetValue Get(std::string_view key) const;
  // Typed reads: `fallback` when absent or of another type.
  bool GetBool(std::string_view key, bool fallback = false) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetText(std::string_view key, std::string_view fallback = {}) const;

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const PropertyTable& other) const = default;
  // For log lines and the room's text form: {"a": int 1, "b": text "x"}.
  std::string ToString() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
