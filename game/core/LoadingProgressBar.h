// The loading scene's progress bar: while enabled, the filled image `fill` shows the fraction
// of the background load that the scene loader reports each frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingProgressBar final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(LoadingProgressBar)

  engine::Ref<engine::Image> fill;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Show(float progress);
};

}  // namespace game
