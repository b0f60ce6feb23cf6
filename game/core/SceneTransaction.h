// A key-value store that survives scene changes, for values one scene leaves for the next.
// A typed read gives the caller's default when the key is missing or holds another type
// (text put as a string literal is held as std::string).
#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

class SceneTransaction {
 public:
  static constexpr std::string_view LOADING_LEVEL_TAG = "level";

  static SceneTransaction& Instance();

  std::map<std::string, std::any, std::less<>> data;

  // Replaces an existing entry.
  template <class T>
  void Put(std::string_view key, T value) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
      data.insert_or_assign(std::string(key), std::any(std::string(std::string_view(value))));
    } else {
      data.insert_or_assign(std::string(key), std::any(std::move(value)));
    }
  }
  template <class T>
  T Get(std::string_view key, T defaultValue) const {
    auto it = data.find(key);
    if (it == data.end()) {
      return defaultValue;
    }
    const T* value = std::any_cast<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
  }
  // Get, then removes the key whatever it held.
  template <class T>
  T Pop(std::string_view key, T defaultValue) {
    T value = Get<T>(key, std::move(defaultValue));
    Remove(key);
    return value;
  }
  int GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }
  float GetFloat(std::string_view key, float defaultValue) const {
    return Get<float>(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string defaultValue) const {
    return Get<std::string>(key, std::move(defaultValue));
  }
  bool HasKey(std::string_view key) const { return data.find(key) != data.end(); }
  // Whether the key was there.
  bool Remove(std::string_view key);
  void Clear() { data.clear(); }
};

}  // namespace game
