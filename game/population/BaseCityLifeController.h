// A population around the camera: a sensing volume rides on the live camera, each spot on
// `mask` that comes near gets a pooled entity (up to the cap) when its place is clear, and
// entities farther than twice `radius` from the camera go back into their pools. The concrete
// controllers say what a new entity does.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/population/CityLifeCamera.h"
#include "game/population/TemplatePool.h"

namespace game {

class BaseCityLifeController : public engine::Component {
 public:
  static constexpr float BASIC_UPDATE_TIME = 0.5f;

  BaseCityLifeController() = default;
  template <class V>
  static void Fields(V&& v) {
    v("container", &BaseCityLifeController::container);
    v("maxEntitysAroundCamera", &BaseCityLifeController::maxEntitysAroundCamera);
    v("entityTemplates", &BaseCityLifeController::entityTemplates);
    v("radius", &BaseCityLifeController::radius);
    v("mask", &BaseCityLifeController::mask);
    v("clearanceHalfExtents", &BaseCityLifeController::clearanceHalfExtents);
    v("clearanceMask", &BaseCityLifeController::clearanceMask);
    v("lifeCamera", &BaseCityLifeController::lifeCamera);
  }
  CITYDRIVE_COPY_BY_FIELDS(BaseCityLifeController, engine::Component)

  engine::Ref<engine::SceneObject> container;
  int maxEntitysAroundCamera = 20;
  std::vector<engine::Ref<engine::SceneObject>> entityTemplates;
  float radius = 50;
  engine::LayerMask mask;
  // A spot is taken only while a box of this half size standing on it meets nothing solid on
  // `clearanceMask` (cars, the walker, people).
  engine::Vector3 clearanceHalfExtents{1, 1, 2};
  engine::LayerMask clearanceMask;
  engine::Ref<CityLifeCamera> lifeCamera;

  int EntitysAroundCamera() const { return static_cast<int>(entitys_.size()); }
  engine::Camera* Cam() const { return cam_.Get(); }
  // Keeps or finds the live camera and puts the life camera on it; false without one.
  bool FollowActiveCamera();
  // The sweep: entities beyond twice the radius go back to their pools.
  void Cycle();
  void OnSpotEnter(engine::Collider& spot);
  // Takes every live entity back and stops populating (a scripted run that needs empty
  // streets); enabling again starts afresh.
  void Suspend();
  void OnSpotExit(engine::Collider& spot);

 protected:
  struct Live {
    engine::Ref<engine::Collider> spot;
    engine::Ref<engine::SceneObject> entity;
  };

  virtual float GetUpdateTime() const { return BASIC_UPDATE_TIME; }
  virtual void OnEntityCreated(engine::SceneObject& entity, engine::Collider& spot) = 0;
  virtual void OnDestroyEntity(engine::SceneObject& entity, engine::Collider& spot) = 0;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine CycleLoop();
  void EnsureLifeCamera();
  bool FarFromCamera(const engine::SceneObject& entity) const;
  void Release(engine::SceneObject& entity);

  std::vector<TemplatePool> entityPools_;
  std::vector<Live> entitys_;
  engine::Ref<engine::Camera> cam_;
};

}  // namespace game
