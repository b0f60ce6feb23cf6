/*
 * Queues scene loads and unloads during the frame and carries them out in OnEndOfFrame, so the
 * scene set does not change under the code that asked. Public calls check the index and append a
 * Request; OnEndOfFrame ages the background loads and passes ready requests, first in first out,
 * to Perform, which closes, builds and activates scenes through the Engine. The build list is
 * shared by the whole process, while the queue belongs to one engine's manager. SceneOperation is
 * the channel back to whoever polls.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int ASYNC_LOAD_FRAMES = 3;

std::vector<SceneManager::Entry>& BuildList() {
  static std::vector<SceneManager::Entry> list;
  return list;
}

bool ValidIndex(int index) {
  return index >= 0 && index < SceneManager::SceneCount();
}

}  // namespace

void SceneManager::SetBuildList(std::vector<Entry> entries) {
  BuildList() = std::move(entries);
}

int SceneManager::SceneCount() {
  return static_cast<int>(BuildList().size());
}

// The static empty string lets a bad index return a valid reference. A reference to a real name
// lasts until the build list is replaced.
const std::string& SceneManager::SceneName(int buildIndex) {
  static const std::string none;
  return ValidIndex(buildIndex) ? BuildList()[static_cast<size_t>(buildIndex)].name : none;
}

// Matching is exact and the first entry wins when names repeat; -1 means not found.
int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& list = BuildList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

SceneManager& SceneManager::Current() {
  return Engine::Current().GetOrAddSystem<SceneManager>();
}

void SceneManager::LoadScene(int buildIndex, LoadMode mode) {
  if (!ValidIndex(buildIndex)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  requests_.push_back({buildIndex, mode, false, nullptr});
}

// Returns null for a bad index, so check the result before polling it.
std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
  auto operation = std::make_shared<SceneOperation>();
  if (!ValidIndex(buildIndex)) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return nullptr;
  }
  requests_.push_back({buildIndex, mode, false, operation});
  return operation;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  // A load that is still queued does not count as loaded, so its scene cannot be unloaded until
  // that load has run.
  if (!IsLoaded(buildIndex)) {
    Log::Warning("UnloadSceneAsync: scene " + std::to_string(buildIndex) + " is not loaded");
    return nullptr;
  }
  auto operation = std::make_shared<SceneOperation>();
  // The mode is a filler: Perform reads it for loads, not for unloads.
  requests_.push_back({buildIndex, LoadMode::ADDITIVE, true, operation});
  return operation;
}

bool SceneManager::IsLoaded(int buildIndex) const {
  for (Scene* scene : Engine::Current().LoadedScenes()) {
    // Negative indices never match, even if a scene outside the build list carries one.
    if (scene->BuildIndex() == buildIndex && buildIndex >= 0) {
      return true;
    }
  }
  return false;
}

int SceneManager::ActiveSceneIndex() const {
  Scene* active = Engine::Current().ActiveScene();
  return active ? active->BuildIndex() : -1;
}

int SceneManager::LoadedSceneCount() const {
  return static_cast<int>(Engine::Current().LoadedScenes().size()) - 1;
}

void SceneManager::OnEndOfFrame() {
  std::vector<Request> ready;
  // Each queued background load ages, not just the front one, so several can wait out their frames
  // together. Progress runs 0.3, 0.6, 0.9 over three frames and holds at 0.9 until Perform sets 1.
  for (Request& request : requests_) {
    if (request.operation && !request.unload) {
      ++request.framesWaited;
      request.operation->progress_ =
          std::min(0.9f, 0.9f * static_cast<float>(request.framesWaited) / ASYNC_LOAD_FRAMES);
    }
  }
  // Requests are taken in order; a background load waits for its frames and its activation.
  while (!requests_.empty()) {
    Request& front = requests_.front();
    // A load held back by allowActivation also holds everything queued behind it, immediate loads
    // and unloads included.
    bool waiting = front.operation && !front.unload &&
                   (front.framesWaited < ASYNC_LOAD_FRAMES || !front.operation->allowActivation);
    if (waiting) {
      break;
    }
    // Taken out of the queue before running, because a builder may queue more requests and the
    // growing vector would invalidate `front`. A plain LoadScene queued that way still runs in
    // this same loop.
    Request request = std::move(front);
    requests_.erase(requests_.begin());
    Perform(request);
  }
}

void SceneManager::Perform(Request& request) {
  Engine& engine = Engine::Current();
  if (request.unload) {
    for (Scene* scene : engine.LoadedScenes()) {
      if (scene->BuildIndex() == request.buildIndex) {
        engine.CloseScene(*scene);
        // Closes one scene per request; if the same index was loaded twice, the other copy stays
        // open. If none is left to close, the operation still completes.
        break;
      }
    }
  } else {
    if (request.mode == LoadMode::SINGLE) {
      for (Scene* scene : engine.LoadedScenes()) {
        if (scene != &engine.SurvivingScene()) {
          engine.CloseScene(*scene);
        }
      }
    }
    const Entry& entry = BuildList()[static_cast<size_t>(request.buildIndex)];
    Scene& scene = engine.CreateScene(entry.name, request.buildIndex);
    if (entry.builder) {
      entry.builder(scene);
    }
    // An additive load becomes active only when no scene is. This comes before MakeLive so that
    // hooks run there already find the right active scene.
    if (request.mode == LoadMode::SINGLE || !engine.ActiveScene()) {
      engine.SetActiveScene(&scene);
    }
    engine.MakeLive(scene);
  }
  // Set last, so a caller that sees IsDone finds the work finished.
  if (request.operation) {
    request.operation->progress_ = 1;
    request.operation->done_ = true;
  }
}

}  // namespace engine
