// A glare sprite drawn over the scene at its object's screen position while the component is
// enabled and its object active. Brightness scales its size and strength (0: not drawn); the glow
// stands at its object's depth, so what is drawn in front of it hides it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class LensFlare final : public Component {
 public:
  CITYDRIVE_COMPONENT(LensFlare)

  float brightness = 1.0f;
  Color color = Color::White();
  std::shared_ptr<Texture> texture;  // null: a soft round glow

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
