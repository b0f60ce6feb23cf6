/*
 * Keeps pooled entities on spots near the active camera. CycleLoop makes sure a life camera
 * exists, looks for a live camera to carry it and sweeps out entities that are too far away. The
 * life camera scans on its own and calls back into OnSpotEnter and OnSpotExit, which add to and
 * take from entitys_, the list the sweep works on too. Giving an entity back means making it
 * inactive, so one switched off elsewhere counts as given back.
 */
#include "game/population/BaseCityLifeController.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "game/core/SpawnClearance.h"

namespace game {

void BaseCityLifeController::OnCreated() {
  entityPools_ = TemplatePool::CreatePoolArray(entityTemplates);
}

void BaseCityLifeController::OnEnabled() {
  if (entityPools_.empty()) {
    entityPools_ = TemplatePool::CreatePoolArray(entityTemplates);
  }
  EnsureLifeCamera();
  StartRoutine(CycleLoop());
}

void BaseCityLifeController::OnDisabled() {
  if (CityLifeCamera* life = lifeCamera.Get()) {
    // Both callbacks capture `this`, and the life camera lives on another object, so they are
    // cleared to keep its scans from reaching a disabled controller.
    life->onEnter = nullptr;
    life->onExit = nullptr;
  }
  StopAllRoutines();
}

void BaseCityLifeController::EnsureLifeCamera() {
  if (lifeCamera.Get() == nullptr) {
    engine::SceneObject& o = Owner().GetScene().CreateObject("LifeCamera of " + Owner().Name());
    auto& life = o.AddComponent<CityLifeCamera>();
    life.radius = radius;
    life.mask = mask;
    lifeCamera = &life;
  }
  // Set on every call, also for a life camera that already existed, because OnDisabled clears
  // them.
  lifeCamera->onEnter = [this](engine::Collider& c) { OnSpotEnter(c); };
  lifeCamera->onExit = [this](engine::Collider& c) { OnSpotExit(c); };
}

engine::Routine BaseCityLifeController::CycleLoop() {
  co_await engine::WaitFrame{};
  while (true) {
    // A life camera destroyed with its camera's object is made again.
    EnsureLifeCamera();
    if (FollowActiveCamera()) {
      Cycle();
    }
    co_await engine::WaitSeconds{GetUpdateTime()};
  }
}

bool BaseCityLifeController::FollowActiveCamera() {
  engine::Camera* cam = cam_.Get();
  // A camera that is still on is kept without asking Camera::Main, so a second live camera does
  // not take over.
  if (cam != nullptr && cam->Enabled() && cam->Owner().ActiveSelf() &&
      cam->Owner().ActiveInHierarchy()) {
    return true;
  }
  cam = engine::Camera::Main();
  if (cam == nullptr) {
    return false;  // keep everything as it is until a camera is live again
  }
  cam_ = cam;
  if (CityLifeCamera* life = lifeCamera.Get()) {
    engine::Transform& t = life->OwnerTransform();
    t.SetParent(&cam->OwnerTransform(), false);
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::Identity());
  }
  return true;
}

bool BaseCityLifeController::FarFromCamera(const engine::SceneObject& entity) const {
  const engine::Camera* cam = cam_.Get();
  if (cam == nullptr) {
    return false;
  }
  // Squared lengths are compared, which saves the root: with a radius of 50 the limit is 100, so
  // an entity 120 away (14400 against 10000) is far and one at exactly 100 is not.
  float limit = 2 * radius;
  return (entity.transform.Position() - cam->OwnerTransform().Position()).SqrLength() >
         limit * limit;
}

void BaseCityLifeController::Release(engine::SceneObject& entity) {
  entity.SetActive(false);
}

void BaseCityLifeController::Cycle() {
  CityLifeCamera* life = lifeCamera.Get();
  std::erase_if(entitys_, [&](const Live& live) {
    engine::SceneObject* e = live.entity.Get();
    if (e == nullptr || !e->ActiveSelf()) {
      return true;  // destroyed or taken back elsewhere
    }
    if (!FarFromCamera(*e)) {
      return false;
    }
    Release(*e);
    // The entity may have wandered off while its spot is still inside the sensing sphere.
    // Forgetting the spot lets the next scan report it, so it can be filled again.
    if (life != nullptr) {
      life->Forget(live.spot.Get());
    }
    return true;
  });
}

void BaseCityLifeController::Suspend() {
  for (const Live& live : entitys_) {
    if (engine::SceneObject* e = live.entity.Get()) {
      Release(*e);
    }
  }
  entitys_.clear();
  SetEnabled(false);
}

void BaseCityLifeController::OnSpotEnter(engine::Collider& spot) {
  // A spot can leave the sphere while its entity stays near and listed; when it comes back, the
  // search here prevents a second entity for it.
  if (EntitysAroundCamera() >= maxEntitysAroundCamera || entityPools_.empty() ||
      std::any_of(entitys_.begin(), entitys_.end(),
                  [&](const Live& l) { return l.spot.Get() == &spot; })) {
    return;
  }
  engine::Vector3 at = spot.OwnerTransform().Position();
  // Drawn before the clearance test, so the box is tested in the heading the entity will have.
  engine::Quaternion heading = engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0);
  if (!SpawnClearance::IsFree(at, clearanceHalfExtents, heading, clearanceMask)) {
    // Occupied: the next scan reports the spot again, and it is taken once it is clear.
    if (CityLifeCamera* life = lifeCamera.Get()) {
      life->Forget(&spot);
    }
    return;
  }
  int pool = engine::Random::Range(0, static_cast<int>(entityPools_.size()));
  engine::SceneObject* entity = entityPools_[static_cast<size_t>(pool)].GetObject();
  if (entity == nullptr) {
    return;
  }
  entity->transform.SetParent(container.Get() != nullptr ? &container->transform : nullptr, false);
  // Placed before activation, so code that runs on activation already sees the final position.
  entity->transform.SetPositionAndRotation(at, heading);
  entity->SetActive(true);
  entitys_.push_back({&spot, entity});
  OnEntityCreated(*entity, spot);
}

void BaseCityLifeController::OnSpotExit(engine::Collider& spot) {
  auto it = std::find_if(entitys_.begin(), entitys_.end(),
                         [&](const Live& l) { return l.spot.Get() == &spot; });
  if (it == entitys_.end()) {
    return;
  }
  engine::SceneObject* e = it->entity.Get();
  if (e != nullptr && !FarFromCamera(*e)) {
    return;  // still near: the sweep takes it once it is far
  }
  entitys_.erase(it);
  if (e != nullptr) {
    Release(*e);
    OnDestroyEntity(*e, spot);
  }
}

}  // namespace game
