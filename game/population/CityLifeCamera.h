// The sensing volume of a population: rides on the live camera and, every UPDATE_TIME, reports
// the spots on `mask` that came into a sphere of `radius` reaching ahead of it, and the ones that
// left it. Its object carries a kinematic rigid body.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"

namespace game {

class CityLifeCamera final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CityLifeCamera)

  CityLifeCamera() = default;
  template <class V>
  static void Fields(V&& v) {
    v("radius", &CityLifeCamera::radius);
    v("mask", &CityLifeCamera::mask);
  }
  CITYDRIVE_COPY_BY_FIELDS(CityLifeCamera, engine::Component)

  static constexpr float UPDATE_TIME = 0.5f;

  float radius = 50;
  engine::LayerMask mask;
  std::function<void(engine::Collider&)> onEnter;
  std::function<void(engine::Collider&)> onExit;

  const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return colliders_; }
  // Forgets a spot, so the next scan reports it entering again.
  void Forget(const engine::Collider* spot);
  // One scan now.
  void Scan();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine ScanLoop();

  std::vector<engine::Ref<engine::Collider>> colliders_;
};

}  // namespace game
