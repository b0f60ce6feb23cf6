#include "game/core/AdditionalSceneZone.h"

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/Utilities.h"

namespace game {

namespace {

// The background loads and unloads the zones of one engine have begun, per build index. A
// scene counts as loaded from the start of its load and as unloaded from the start of its
// unload, so repeated entries (several colliders of one car) never queue it twice.
class PendingSceneOperations final : public engine::EngineSystem {
 public:
  std::map<int, std::shared_ptr<engine::SceneOperation>> loads;
  std::map<int, std::shared_ptr<engine::SceneOperation>> unloads;

  static bool Running(std::map<int, std::shared_ptr<engine::SceneOperation>>& operations,
                      int index) {
    auto it = operations.find(index);
    if (it == operations.end()) {
      return false;
    }
    if (!it->second || it->second->IsDone()) {
      operations.erase(it);
      return false;
    }
    return true;
  }
  bool CountsAsLoaded(int index) {
    if (Running(loads, index)) {
      return true;
    }
    if (Running(unloads, index)) {
      return false;
    }
    return engine::SceneManager::Current().IsLoaded(index);
  }
};

}  // namespace

void AdditionalSceneZone::OnTriggerEnter(engine::Collider& other) {
  if (!Utilities::IsMaskContainsLayer(mask, other.Owner().Layer())) {
    return;
  }
  auto& pending = engine::Engine::Current().GetOrAddSystem<PendingSceneOperations>();
  const bool loaded = pending.CountsAsLoaded(sceneIndex);
  if (type == ZoneType::LOAD && !loaded) {
    pending.unloads.erase(sceneIndex);
    pending.loads[sceneIndex] =
        SceneLoader::LoadScene(sceneIndex, false, true, engine::LoadMode::ADDITIVE);
  } else if (type == ZoneType::UNLOAD && loaded) {
    pending.loads.erase(sceneIndex);
    pending.unloads[sceneIndex] = engine::SceneManager::Current().UnloadSceneAsync(sceneIndex);
  }
}

}  // namespace game
