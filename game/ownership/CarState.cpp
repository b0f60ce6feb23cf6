/*
 * Reads and writes whether a car is available, picks its display name and makes its models.
 * Availability is not kept in the record but looked up in the store under a key formed from the
 * id, so copies of a record agree. Local models go through InstantiateModel, which clones a
 * template and attaches a copy of the record; networked ones are made by the NetworkService from
 * templateName. A model that cannot be made locally comes back as null, so callers must check.
 */
#include "game/ownership/CarState.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkService.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/ownership/CarStateHolder.h"
#include "game/persistence/HashedKey.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

namespace {

// Only a stored 1 means available; a missing key or any other number, 0 included, reads as not
// available. Changing these values would change the meaning of what players have already stored.
constexpr int AVAILABLE = 1;
constexpr int NOT_AVAILABLE = -1;

}  // namespace

// The key depends on the id alone, so renaming a car's id in the catalogue cuts it off from its
// stored availability.
std::string CarState::UniquePrefsTag() const {
  return HashedKey("car_available_" + id);
}

bool CarState::Available() const {
  // A free car is answered without the store, so not even SetAvailable(false) makes it
  // unavailable.
  if (lockType == LockType::NONE) {
    return true;
  }
  return engine::Prefs::Current()->GetInt(UniquePrefsTag(), NOT_AVAILABLE) == AVAILABLE;
}

// Writes at once and by itself. A PrefsWriteError becomes a logged false, so the result has to be
// checked; other exceptions pass through.
bool CarState::SetAvailable(bool available) const {
  try {
    engine::Prefs::Current()->SetInt(UniquePrefsTag(), available ? AVAILABLE : NOT_AVAILABLE);
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Error(
        engine::Format("CarState: could not store the availability of \"{0}\": {1}", id, e.what()));
    return false;
  }
  return true;
}

// Only adds the write to the batch, so it takes effect together with the batch's other writes,
// such as the bought moment of a purchase.
void CarState::SetAvailable(engine::PrefsBatch& batch, bool available) const {
  batch.SetInt(UniquePrefsTag(), available ? AVAILABLE : NOT_AVAILABLE);
}

// Falls back to the plain name in three cases: the car is not localized, there is no localization
// manager, or the manager has no text for the id.
std::string CarState::DisplayName(const TextLocalizationManager* localization) const {
  if (localized && localization) {
    if (std::optional<std::string> text = localization->GetValue(localizedId)) {
      return *text;
    }
  }
  return name;
}

engine::SceneObject* CarState::InstantiateModel(const std::string& modelTemplate,
                                                const engine::Vector3& position,
                                                const engine::Quaternion& rotation,
                                                engine::Transform* parent) const {
  const engine::SceneObject* original = engine::TemplateLibrary::Has(modelTemplate)
                                            ? engine::TemplateLibrary::Get(modelTemplate)
                                            : nullptr;
  if (!original) {
    engine::Log::Error(engine::Format("CarState: car \"{0}\" names the missing template \"{1}\"",
                                      id, modelTemplate));
    return nullptr;
  }
  engine::SceneObject& model = engine::Instantiate(*original, position, rotation);
  if (parent) {
    model.transform.SetParent(parent, true);
  }
  // This copy is made locally and not by the NetworkService, so a network identity brought along
  // from the template is switched off.
  if (auto* identity = model.GetComponent<engine::NetworkIdentity>()) {
    identity->SetEnabled(false);
  }
  // The template may already carry a holder, hence get or add. CarSettings::PlayerCar reads this
  // state back to learn which entry a model was made from.
  model.GetOrAddComponent<CarStateHolder>()->state = *this;
  return &model;
}

// The two paths use different templates: gameModel for a local copy, templateName with group 0 for
// a networked one. The service call takes no parent, so that is set afterwards, and only if a
// model came back.
engine::SceneObject* CarState::InstantiateGameModel(const engine::Vector3& position,
                                                    const engine::Quaternion& rotation,
                                                    engine::Transform* parent,
                                                    bool networked) const {
  if (!networked) {
    return InstantiateModel(gameModel, position, rotation, parent);
  }
  engine::SceneObject* model =
      engine::NetworkService::Current().Instantiate(templateName, position, rotation, 0);
  if (model && parent) {
    model->transform.SetParent(parent, true);
  }
  return model;
}

engine::SceneObject* CarState::InstantiateAIModel(const engine::Vector3& position,
                                                  const engine::Quaternion& rotation,
                                                  engine::Transform* parent) const {
  return InstantiateModel(aiModel, position, rotation, parent);
}

engine::SceneObject* CarState::InstantiateGarageModel(const engine::Vector3& position,
                                                      const engine::Quaternion& rotation,
                                                      engine::Transform* parent) const {
  return InstantiateModel(garageModel, position, rotation, parent);
}

engine::SceneObject* CarState::InstantiateMultiplayerModel(const engine::Vector3& position,
                                                           const engine::Quaternion& rotation,
                                                           int32_t group) const {
  engine::SceneObject* model =
      engine::NetworkService::Current().Instantiate(templateName, position, rotation, group);
  // The service may return null, so the record is attached only to a model that exists; the caller
  // gets the null unchanged.
  if (model) {
    model->AddComponent<CarStateHolder>().state = *this;
  }
  return model;
}

}  // namespace game
