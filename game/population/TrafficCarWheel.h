// A wheel of a traffic car: spun and, on the steered axle, turned by the car.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace game {

class TrafficCarWheel final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TrafficCarWheel)

  TrafficCarWheel() = default;
  template <class V>
  static void Fields(V&& v) {
    v("applySteering", &TrafficCarWheel::applySteering);
    v("steeringModifyer", &TrafficCarWheel::steeringModifyer);
  }
  CITYDRIVE_COPY_BY_FIELDS(TrafficCarWheel, engine::Component)

  bool applySteering = false;
  // Multiplier and sign of the steering shown on this wheel.
  float steeringModifyer = 1;

  bool IsVisible() const;
  // Spin about x and, when steered, the steering about y.
  void Turn(float wheelRotation, float steeringAngle);

 protected:
  void OnCreated() override;

 private:
  engine::Ref<engine::Renderer> r_;
};

}  // namespace game
