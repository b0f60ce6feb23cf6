/*
 * Finds the image once on creation; an object without one is simply skipped on each pass.
 */
#include "game/ui/ImageFillGradient.h"

#include "engine/core/SceneObject.h"

namespace game {

void ImageFillGradient::OnCreated() {
  image = Owner().GetComponent<engine::Image>();
}

void ImageFillGradient::OnUiPass() {
  if (image) {
    image->color = gradient.Evaluate(image->FillAmount());
  }
}

}  // namespace game
