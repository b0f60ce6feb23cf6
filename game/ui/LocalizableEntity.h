// A localised thing of one value kind, fed by the manager of the matching kind. Subclasses say
// how a value (or none, for a missing entry) is applied.
#pragma once

#include <optional>

#include "engine/core/Engine.h"
#include "game/ui/ILocalizableEntity.h"

namespace game {

template <class Manager>
class LocalizableEntity : public ILocalizableEntity {
 public:
  using Value = typename Manager::Value;

 protected:
  virtual void ApplyValue(const std::optional<Value>& value) = 0;

  ILocalizationManager* FindManager() const override {
    return engine::Engine::Current().FindComponent<Manager>();
  }
  bool IsCompatible(const ILocalizationManager& candidate) const override {
    return dynamic_cast<const Manager*>(&candidate) != nullptr;
  }
  void ApplyFrom(const ILocalizationManager& source) override {
    ApplyValue(static_cast<const Manager&>(source).GetValue(ID));
  }
};

}  // namespace game
