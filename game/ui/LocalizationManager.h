// A localisation manager of one value kind: the table holds raw text, and the kind turns it into
// its value (a text, a sound clip, a texture) and back. Lookups never throw: a missing entry is
// none, and a lookup without a table logs the not-initialized error and is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/ui/ILocalizationManager.h"

namespace game {

template <class T>
class LocalizationManager : public ILocalizationManager {
 public:
  using Value = T;

  // The value of `id` in the current language, or none.
  std::optional<T> GetValue(std::string_view id) const {
    std::optional<std::string> raw = GetRawValue(id);
    if (!raw) {
      return std::nullopt;
    }
    return FromRaw(*raw);
  }
  void AddValue(std::string_view id, const T& value) { AddRawValue(id, ToRaw(value)); }

 protected:
  virtual T FromRaw(const std::string& raw) const = 0;
  virtual std::string ToRaw(const T& value) const = 0;
};

}  // namespace game
