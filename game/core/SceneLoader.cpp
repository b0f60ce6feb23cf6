/*
 * Loads scenes directly or through the loading scene, using a static Storage to carry the target
 * index across the scene change. LoadScene fills it, and the SceneLoader that starts in the
 * loading scene copies it in OnStart and runs LoadInBackground.
 */
#include "game/core/SceneLoader.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {

std::unique_ptr<SceneLoader::Storage>& StorageSlot() {
  static std::unique_ptr<SceneLoader::Storage> slot;
  return slot;
}

}  // namespace

SceneLoader::Storage& SceneLoader::Storage::Instance() {
  std::unique_ptr<Storage>& slot = StorageSlot();
  if (!slot) {
    slot = std::make_unique<Storage>();
  }
  return *slot;
}

void SceneLoader::Storage::clear() {
  StorageSlot() = std::make_unique<Storage>();
}

std::shared_ptr<engine::SceneOperation> SceneLoader::LoadScene(int buildSceneIndex,
                                                               bool usePreloader, bool async,
                                                               engine::LoadMode mode) {
  const int sceneCount = engine::SceneManager::SceneCount();
  // With 5 scenes, 0 to 4 pass; -1 and 5 are logged and return null.
  if (buildSceneIndex < 0 || buildSceneIndex >= sceneCount) {
    engine::Log::Error("SceneLoader: no scene " + std::to_string(buildSceneIndex) +
                       " in the build list of " + std::to_string(sceneCount) + " scenes");
    return nullptr;
  }
  engine::SceneManager& manager = engine::SceneManager::Current();
  if (usePreloader) {
    Storage& storage = Storage::Instance();
    storage.sceneIndex = buildSceneIndex;
    storage.loadScene = true;
    // With 5 scenes this opens index 4, the loading scene. The mode applies to that step only; the
    // target itself is later loaded with SINGLE.
    return manager.LoadSceneAsync(sceneCount - 1, mode);
  }
  if (async) {
    return manager.LoadSceneAsync(buildSceneIndex, mode);
  }
  manager.LoadScene(buildSceneIndex, mode);
  return nullptr;
}

void SceneLoader::LoadSceneBehaviour(int scene) {
  LoadScene(scene, true, true, engine::LoadMode::SINGLE);
}

void SceneLoader::LoadSceneBehaviourSync(int scene) {
  LoadScene(scene, false, false, engine::LoadMode::SINGLE);
}

void SceneLoader::OnStart() {
  // Taken as a copy, because clear destroys the static instance while this routine still belongs
  // to the request.
  storage = Storage::Instance();
  if (storage.loadScene) {
    StartRoutine(LoadInBackground());
  }
}

engine::Routine SceneLoader::LoadInBackground() {
  onSceneLoadingStateChanged(true);
  std::shared_ptr<engine::SceneOperation> operation =
      engine::SceneManager::Current().LoadSceneAsync(storage.sceneIndex, engine::LoadMode::SINGLE);
  // Cleared before the first wait, so a SceneLoader starting in the target scene finds loadScene
  // false and does not load again.
  Storage::clear();
  // A null operation skips the loop, and the closing false is still raised.
  while (operation && !operation->IsDone()) {
    onSceneLoadingProgressChanged(operation->Progress());
    co_await engine::WaitFrame{};
  }
  onSceneLoadingStateChanged(false);
}

}  // namespace game
