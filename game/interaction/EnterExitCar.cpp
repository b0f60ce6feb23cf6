/*
 * Moves one walker between walking and driving this car. Enter and Exit test `opened`, run GetIn
 * or GetOut, and flip the flag last. Those two change isPlayerIn, which the physics step reads to
 * keep control away from an empty car. The scene's camera and dashboard are looked up at creation
 * and again on entering, and leaving switches them off.
 */
#include "game/interaction/EnterExitCar.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "game/interaction/CameraHolder.h"
#include "kits/vehicle/CarCamera.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DashboardInput.h"
#include "kits/vehicle/VehicleSettings.h"

namespace game {

namespace {

// The car camera's view counter is set here before it switches view on entering.
constexpr int ENTER_VIEW_SWITCH_COUNT = 10;

}  // namespace

void EnterExitCar::OnCreated() {
  carController = Owner().GetComponent<kits::CarController>();
  FindSceneParts();
  if (!getOutPosition) {
    // Made as a child of the car, so the point moves and turns with it.
    engine::SceneObject& point = engine::CreateObject(GET_OUT_POSITION_NAME, &Owner().transform);
    point.transform.SetLocalPosition(DEFAULT_GET_OUT_POSITION);
    point.transform.SetLocalRotation(engine::Quaternion::Identity());
    getOutPosition = &point;
  }
}

void EnterExitCar::FindSceneParts() {
  // Each part is searched for only while its reference is empty, so one that is already set is
  // kept.
  if (!carCamera) {
    CameraHolder* holder = engine::FindComponent<CameraHolder>(true);
    if (holder != nullptr && holder->camera) {
      carCamera = &holder->camera->Owner();
    }
  }
  if (!dashboard) {
    dashboard = engine::FindComponent<kits::DashboardInput>(true);
  }
}

void EnterExitCar::OnPhysicsStep() {
  if (!isPlayerIn) {
    if (kits::CarController* car = carController.Get()) {
      // Repeated on each physics step, so control switched on elsewhere for an empty car is taken
      // away again.
      car->canControl = false;
    }
  }
}

void EnterExitCar::Enter(engine::SceneObject* walker) {
  if (!opened) {
    return;
  }
  player = walker;
  GetIn();
  opened = false;
}

void EnterExitCar::Exit() {
  if (opened) {
    return;
  }
  GetOut();
  opened = true;
}

void EnterExitCar::GetIn() {
  engine::SceneObject* walker = player.Get();
  if (walker != nullptr) {
    walker->SetActive(false);
  }
  isPlayerIn = true;
  FindSceneParts();
  engine::SceneObject* camera = carCamera.Get();
  // By now the walker is hidden and isPlayerIn is true. Enter still marks the seat as taken after
  // this return, so a later Exit can bring the walker back.
  if (camera == nullptr) {
    return;
  }
  kits::CarController* car = carController.Get();
  if (auto* rig = camera->GetComponent<kits::CarCamera>()) {
    rig->viewSwitchCount = ENTER_VIEW_SWITCH_COUNT;
    rig->SwitchView();
    rig->SetPlayerCar(car);
  }
  if (walker != nullptr) {
    // The hidden walker's pose is reset relative to its parent. GetOut later replaces it with a
    // world pose at the get-out point.
    walker->transform.SetLocalPosition(engine::Vector3::Zero());
    walker->transform.SetLocalRotation(engine::Quaternion::Identity());
  }
  camera->SetActive(true);
  if (car != nullptr) {
    car->canControl = true;
  }
  if (kits::DashboardInput* controls = dashboard.Get()) {
    controls->Owner().SetActive(true);
    controls->SetCar(car);
  }
  // The engine may still be running from an earlier drive when keepEnginesRunning is set, so it is
  // started only if stopped.
  if (car != nullptr && !car->EngineRunning()) {
    car->StartEngine();
  }
}

void EnterExitCar::GetOut() {
  isPlayerIn = false;
  engine::SceneObject* walker = player.Get();
  if (walker != nullptr) {
    // Falls back to the car's own position and heading when there is no get-out point.
    engine::Transform& point = getOutPosition ? getOutPosition->transform : Owner().transform;
    // Only the turn about the vertical axis is kept, so a tilted car does not tilt the walker:
    // angles of (10, 90, 5) at the point become (0, 90, 0).
    const float heading = point.EulerAngles().y;
    walker->transform.SetPositionAndRotation(point.Position(),
                                             engine::Quaternion::Euler(0, heading, 0));
  }
  if (engine::SceneObject* camera = carCamera.Get()) {
    camera->SetActive(false);
  }
  if (walker != nullptr) {
    // The walker's colliders come back only once it stands at the new place; each returns to
    // the state it had, so one switched off on purpose stays off.
    std::vector<std::pair<engine::Collider*, bool>> colliders;
    // The walker is still inactive here, so the search has to include inactive objects.
    for (engine::Collider* c : walker->GetComponentsInChildren<engine::Collider>(true)) {
      colliders.emplace_back(c, c->Enabled());
      c->SetEnabled(false);
    }
    walker->SetActive(true);
    for (auto& [collider, wasEnabled] : colliders) {
      collider->SetEnabled(wasEnabled);
    }
  }
  kits::CarController* car = carController.Get();
  if (car != nullptr) {
    car->canControl = false;
    if (!kits::VehicleSettings::Current().keepEnginesRunning) {
      car->KillEngine();
    }
  }
  if (kits::DashboardInput* controls = dashboard.Get()) {
    controls->Owner().SetActive(false);
  }
}

}  // namespace game
