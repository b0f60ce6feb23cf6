// One entry of the car catalogue: identity, how menus show it, the templates its models are made
// from (by template name), price, unlock kind, delivery time and tuning options. Ownership state is
// not held here: Available reads the preference store afresh on every call ("car_available_{id}"
// under its hashed key: 1 available, -1 or missing not).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/JsonRecord.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/ownership/LockType.h"
#include "game/ownership/TuningConfig.h"

namespace engine {
class PrefsBatch;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class TextLocalizationManager;

struct CarState {
  static constexpr float DEFAULT_DELIVER_MINUTES = 30;
  // The pixel size the car pictures are drawn at.
  static constexpr float ICON_WIDTH = 128;
  static constexpr float ICON_HEIGHT = 64;

  std::string name;
  bool localized = false;
  // Sprite name of the car's picture.
  std::string icon;
  std::string localizedId;
  std::string id;
  float deliverMinutes = DEFAULT_DELIVER_MINUTES;
  // Template names of the drivable, display and computer-driven models.
  std::string gameModel;
  // The name the networking service instantiates the drivable model by.
  std::string templateName;
  std::string garageModel;
  std::string aiModel;
  LockType lockType = LockType::NONE;
  int32_t cost = 0;
  TuningConfig tuning;

  bool Available() const;
  // Stores 1 for true, -1 for false; false (logged) when the store refuses.
  bool SetAvailable(bool available) const;
  // Adds the stored form of the flag to `batch`, for a caller committing it with other writes.
  void SetAvailable(engine::PrefsBatch& batch, bool available) const;
  // The localised text of `localizedId` when `localized` and a manager is given, else `name`.
  std::string DisplayName(const TextLocalizationManager* localization) const;
  // The hashed key of "car_available_{id}", as decimal text.
  std::string UniquePrefsTag() const;

  // The copy of `modelTemplate` at a world pose, under `parent` (keeping the pose) or at the root,
  // with a local network identity switched off and a CarStateHolder holding this entry. Null
  // (logged) when there is no such template.
  engine::SceneObject* InstantiateModel(const std::string& modelTemplate,
                                        const engine::Vector3& position,
                                        const engine::Quaternion& rotation,
                                        engine::Transform* parent) const;
  // Networked: instantiated by the networking service as `templateName` in group 0, without a
  // holder; null outside a room.
  engine::SceneObject* InstantiateGameModel(const engine::Vector3& position,
                                            const engine::Quaternion& rotation,
                                            engine::Transform* parent, bool networked) const;
  engine::SceneObject* InstantiateAIModel(const engine::Vector3& position,
                                          const engine::Quaternion& rotation,
                                          engine::Transform* parent) const;
  engine::SceneObject* InstantiateGarageModel(const engine::Vector3& position,
                                              const engine::Quaternion& rotation,
                                              engine::Transform* parent) const;
  // Networked as `templateName` in `group`, given a new holder of this entry.
  engine::SceneObject* InstantiateMultiplayerModel(const engine::Vector3& position,
                                                   const engine::Quaternion& rotation,
                                                   int32_t group) const;

  bool operator==(const CarState& other) const = default;
};

CITYDRIVE_JSON_RECORD(CarState, name, localized, icon, localizedId, id, deliverMinutes, gameModel,
                      templateName, garageModel, aiModel, lockType, cost, tuning)

}  // namespace game
