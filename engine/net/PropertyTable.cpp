/*
 * The table is a plain vector searched from the front, and Set keeps each key unique. Order is
 * part of the value: two tables with the same entries in a different order compare as unequal.
 */
#include "engine/net/PropertyTable.h"

#include <algorithm>

namespace engine {

// Going through Set means a repeated key keeps its first place and its last value: a=1, b=2, a=3
// becomes a=3, b=2.
PropertyTable::PropertyTable(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) {
    Set(entry.first, entry.second);
  }
}

void PropertyTable::Set(std::string key, NetValue value) {
  for (Entry& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

// The remaining entries keep their order; a key that is removed and set again moves to the end.
bool PropertyTable::Remove(std::string_view key) {
  return std::erase_if(entries_, [&](const Entry& e) { return e.first == key; }) > 0;
}

// Merging a=none, c=3 into a=1, b=2 leaves b=2, c=3.
void PropertyTable::Merge(const PropertyTable& changes) {
  for (const Entry& change : changes.entries_) {
    if (change.second.IsNone()) {
      Remove(change.first);
    } else {
      Set(change.first, change.second);
    }
  }
}

// The pointer leads into the vector, so use it before the next change to the table.
const NetValue* PropertyTable::Find(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (entry.first == key) {
      return &entry.second;
    }
  }
  return nullptr;
}

// An absent key and a stored none look alike here; Has tells them apart.
NetValue PropertyTable::Get(std::string_view key) const {
  const NetValue* value = Find(key);
  return value ? *value : NetValue();
}

bool PropertyTable::GetBool(std::string_view key, bool fallback) const {
  const NetValue* value = Find(key);
  return value ? value->AsBool(fallback) : fallback;
}

int32_t PropertyTable::GetInt(std::string_view key, int32_t fallback) const {
  const NetValue* value = Find(key);
  return value ? value->AsInt(fallback) : fallback;
}

float PropertyTable::GetFloat(std::string_view key, float fallback) const {
  const NetValue* value = Find(key);
  return value ? value->AsFloat(fallback) : fallback;
}

std::string PropertyTable::GetText(std::string_view key, std::string_view fallback) const {
  const NetValue* value = Find(key);
  // The type is checked first because AsText is given no fallback to return.
  if (value && value->Type() == NetValueType::TEXT) {
    return value->AsText();
  }
  return std::string(fallback);
}

std::string PropertyTable::ToString() const {
  std::string out = "{";
  for (const Entry& entry : entries_) {
    if (out.size() > 1) {
      out += ", ";
    }
    out += "\"" + entry.first + "\": " + entry.second.ToString();
  }
  return out + "}";
}

}  // namespace engine
