#include "content/GarageStandIn.h"

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "kits/vehicle/CarCamera.h"
#include "kits/vehicle/CarController.h"

namespace content {

void GarageStandIn::Wire(engine::Scene& scene, const CityLayout& layout) {
  std::optional<nlohmann::ordered_json> catalogue = engine::Resources::LoadJson("Cars");
  if (!catalogue || !(*catalogue)["cars"].is_array()) {
    return;  // the load logged what was wrong
  }
  kits::CarController* driven = nullptr;
  // Under a group of the city: an instance without a parent would go to the scene still active
  // while the city is being built.
  engine::SceneObject& group = scene.CreateObject("PlayerCars");
  const auto& cars = (*catalogue)["cars"];
  for (size_t i = 0; i < cars.size(); ++i) {
    const LayoutPlace* place = layout.FindPlace(place::GARAGE, static_cast<int>(i));
    if (!place || cars[i].value("lockType", -1) != 0) {
      continue;
    }
    engine::SceneObject* prototype =
        engine::TemplateLibrary::Get(cars[i].value("gameModel", std::string()));
    if (!prototype) {
      continue;
    }
    engine::SceneObject& car =
        engine::Instantiate(*prototype, {place->position.x, place->position.y, place->position.z},
                            engine::Quaternion::Euler(0, place->yaw, 0), &group.transform);
    auto* controller = car.GetComponent<kits::CarController>();
    if (controller && !driven) {
      driven = controller;
      controller->canControl = true;
      controller->runEngineAtStart = true;
    }
  }
  if (!driven) {
    return;
  }
  // The car camera replaces the city's still camera.
  if (engine::SceneObject* still = scene.FindObject("Main Camera")) {
    still->SetActive(false);
  }
  engine::SceneObject& rig = scene.CreateObject("CarCamera");
  rig.AddComponent<kits::CarCamera>().playerCar = engine::Ref<kits::CarController>(driven);
}

}  // namespace content
