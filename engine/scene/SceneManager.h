// The build list and scene loading. Index 0 is the main menu, 1.. the city scenes, the last the
// loading scene. Loads happen at the end of the frame: single mode disables and destroys every
// open scene (except objects kept across loads) before the new scene's created hooks run;
// additive mode adds one. A background load reports a progress fraction over several frames.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadMode { SINGLE, ADDITIVE };

// Progress of a background load or unload, polled each frame.
class SceneOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  // While false, a finished background load waits before making the scene live.
  bool allowActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager final : public EngineSystem {
 public:
  // Builds a scene's objects; the scene is made live after the builder returns.
  using Builder = std::function<void(Scene& scene)>;
  struct Entry {
    std::string name;
    Builder builder;
  };

  // The build list is process-wide (content registers it once).
  static void SetBuildList(std::vector<Entry> entries);
  static int SceneCount();
  static const std::string& SceneName(int buildIndex);
  static int BuildIndexOf(std::string_view name);

  // The current engine's manager (added on first use).
  static SceneManager& Current();

  // Loads at the end of this frame. A bad index is logged and ignored.
  void LoadScene(int buildIndex, LoadMode mode = LoadMode::SINGLE);
  std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::SINGLE);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);
  bool IsLoaded(int buildIndex) const;
  int ActiveSceneIndex() const;
  int LoadedSceneCount() const;

  void OnEndOfFrame() override;

 private:
  struct Request {
    int buildIndex;
    LoadMode mode;
    bool unload;
    std::shared_ptr<SceneOperation> operation;  // null for a load at once
    int framesWaited = 0;
  };
  void Perform(Request& request);

  std::vector<Request> requests_;
};

}  // namespace engine
