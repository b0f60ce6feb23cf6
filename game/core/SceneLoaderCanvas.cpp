/*
 * Links the static events of SceneLoader to this canvas for as long as it is enabled, turning
 * progress into text and raising its own event for the state.
 */
#include "game/core/SceneLoaderCanvas.h"

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLoader.h"

namespace game {

void SceneLoaderCanvas::OnEnabled() {
  SceneLoader::onSceneLoadingProgressChanged.Add(this, &SceneLoaderCanvas::HandleProgress);
  SceneLoader::onSceneLoadingStateChanged.Add(this, &SceneLoaderCanvas::HandleState);
}

// Mirrors OnEnabled pair for pair, since the events are static and not tied to this component's
// lifetime.
void SceneLoaderCanvas::OnDisabled() {
  SceneLoader::onSceneLoadingProgressChanged.Remove(this, &SceneLoaderCanvas::HandleProgress);
  SceneLoader::onSceneLoadingStateChanged.Remove(this, &SceneLoaderCanvas::HandleState);
}

void SceneLoaderCanvas::HandleProgress(float progress) {
  if (engine::Text* text = progressText.Get()) {
    text->text = engine::Format(PROGRESS_FORMAT, static_cast<int>(progress * 100.0f));
  }
}

void SceneLoaderCanvas::HandleState(bool isLoading) {
  onSceneLoadingStateChanged(isLoading);
}

}  // namespace game
