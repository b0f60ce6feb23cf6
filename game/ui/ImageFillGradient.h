// A filled image coloured along a gradient by its own fill amount, on every UI pass.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/ui/Image.h"

namespace game {

class ImageFillGradient : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(ImageFillGradient)

  engine::Gradient gradient;
  engine::Ref<engine::Image> image;

 protected:
  void OnCreated() override;
  void OnUiPass() override;
};

}  // namespace game
