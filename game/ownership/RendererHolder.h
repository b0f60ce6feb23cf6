// A renderer a car model lets tuning change: which material slot is tuned, and the renderer on
// the same object. The marker subclasses say what it shows: the painted body, tinted glass, or
// the paintable part (the rim) of a wheel model.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace game {

class RendererHolder : public engine::Component {
 public:
  int32_t materialIndex = 0;

  // Null when the object has no renderer.
  engine::Renderer* Renderer() const { return Owner().GetComponent<engine::Renderer>(); }
};

class CarChasisRenderer final : public RendererHolder {
 public:
  CITYDRIVE_COMPONENT(CarChasisRenderer)
};

class CarToneRenderer final : public RendererHolder {
 public:
  CITYDRIVE_COMPONENT(CarToneRenderer)
};

class CarWheelRenderer final : public RendererHolder {
 public:
  CITYDRIVE_COMPONENT(CarWheelRenderer)
};

}  // namespace game
