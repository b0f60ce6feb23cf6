// A lamp of a car. Lighting(intensity) with a value from 0 to 1 drives the light sources on
// its object and below it: each shines at its authored intensity times the value and is off at
// 0. The game's lamp logic derives from it and decides the value every frame.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

namespace kits {

class CarController;

class CarLamp : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarLamp)

  // Values outside 0..1 are clamped.
  virtual void Lighting(float intensity);
  float Intensity() const { return intensity_; }
  // The car among its parents; null on a lamp outside a car.
  CarController* Car() const;

 private:
  struct Source {
    engine::Ref<engine::Light> light;
    float authored = 0;
  };
  void CollectSources();

  std::vector<Source> sources_;
  float intensity_ = 0;
};

}  // namespace kits
