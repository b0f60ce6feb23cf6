/*
 * Shows load progress on an image, listening to the scene loader only between enabling and
 * disabling.
 */
#include "game/core/LoadingProgressBar.h"

#include "game/core/SceneLoader.h"

namespace game {

void LoadingProgressBar::OnEnabled() {
  // Clears a fraction left by an earlier load before new reports arrive.
  Show(0);
  game::SceneLoader::onSceneLoadingProgressChanged.Add(this, &LoadingProgressBar::Show);
}

void LoadingProgressBar::OnDisabled() {
  game::SceneLoader::onSceneLoadingProgressChanged.Remove(this, &LoadingProgressBar::Show);
}

void LoadingProgressBar::Show(float progress) {
  if (engine::Image* image = fill.Get()) {
    image->SetFillAmount(progress);
  }
}

}  // namespace game
