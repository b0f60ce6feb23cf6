// Scene changes, optionally the long way through the loading scene (last in the build list):
// the target is remembered in a static Storage, the loading scene shows at once, and its own
// SceneLoader then loads the target in the background, raising progress every frame. The
// request is cleared as soon as that load has begun, so it runs once. A build index outside
// the build list is logged and ignored.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ProcessState.h"

namespace game {

class SceneLoader final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(SceneLoader)

  // A load through the loading scene that is pending for `sceneIndex`.
  struct Storage {
    int sceneIndex = 0;
    bool loadScene = false;

    // The static instance, created when missing.
    static Storage& Instance();
    // Replaces the static instance by a fresh one.
    static void clear();
  };

  // The request this loading scene took when it started.
  Storage storage;

  // While a background load runs, once per frame: the engine's load fraction, 0 to 1.
  static inline ProcessWideDelegate<float> onSceneLoadingProgressChanged;
  // True when a background load starts, false when it is done.
  static inline ProcessWideDelegate<bool> onSceneLoadingStateChanged;

  // With `usePreloader` the load goes through the loading scene (asynchronously, whatever
  // `async` says). Returns the background operation, or null for a load at once or a bad index.
  static std::shared_ptr<engine::SceneOperation> LoadScene(int buildSceneIndex, bool usePreloader,
                                                           bool async, engine::LoadMode mode);

  // For buttons: through the loading scene / at once, both replacing the open scenes.
  void LoadSceneBehaviour(int scene);
  void LoadSceneBehaviourSync(int scene);

 protected:
  void OnStart() override;

 private:
  engine::Routine LoadInBackground();
};

}  // namespace game
