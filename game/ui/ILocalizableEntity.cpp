/*
 * Ties a localised object to its manager: applies the value on enabling, then again on each
 * language update until disabled.
 */
#include "game/ui/ILocalizableEntity.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"

namespace game {

void ILocalizableEntity::Apply() {
  ILocalizationManager* source = manager.Get();
  if (source == nullptr || !IsCompatible(*source) || !source->HasData()) {
    engine::Log::Error(engine::Format(NOT_AVAILABLE_ERROR, Owner().Name()));
    return;
  }
  ApplyFrom(*source);
}

void ILocalizableEntity::OnEnabled() {
  if (!manager) {
    manager = FindManager();
  }
  ILocalizationManager* source = manager.Get();
  if (source == nullptr) {
    engine::Log::Error(engine::Format(NOT_ASSIGNED_ERROR, Owner().Name()));
    return;
  }
  // Without a table yet, Apply would only log an error; the update event brings the value later.
  if (source->HasData()) {
    Apply();
  }
  source->onLanguageUpdated.AddListener(this, &ILocalizableEntity::OnLanguageUpdated);
  // Remembers where the listener was added, so OnDisabled removes it from there even if `manager`
  // has been reassigned since.
  listened_ = source;
}

void ILocalizableEntity::OnDisabled() {
  if (ILocalizationManager* source = listened_.Get()) {
    source->onLanguageUpdated.RemoveListener(this, &ILocalizableEntity::OnLanguageUpdated);
  }
  listened_ = nullptr;
}

void ILocalizableEntity::OnLanguageUpdated(engine::Language) {
  Apply();
}

}  // namespace game
