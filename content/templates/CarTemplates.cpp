#include "content/templates/CarTemplates.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "content/parts/ContentMaterials.h"
#include "content/parts/Layers.h"
#include "content/parts/PartBuilder.h"
#include "content/scenes/CityNavigation.h"
#include "content/templates/CabinFitting.h"
#include "content/templates/CarBodyFitting.h"
#include "content/templates/CarSeatFitting.h"
#include "content/templates/NetworkCarFitting.h"
#include "content/templates/ThumbFitting.h"
#include "content/templates/TuningFitting.h"
#include "content/templates/TuningTemplates.h"
#include "engine/audio/ClipSynth.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/ownership/TrailerConnection.h"
#include "game/population/TrafficCar.h"
#include "game/population/TrafficCarWheel.h"
#include "kits/vehicle/CarBuilder.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WheelCollider.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr const char* WHEEL_NAMES[4] = {"FL", "FR", "RL", "RR"};
constexpr float SUSPENSION_DISTANCE = 0.2f;

bool Drivable(CarTemplateKind kind) {
  return kind == CarTemplateKind::GAME || kind == CarTemplateKind::AI ||
         kind == CarTemplateKind::ONLINE;
}

// One of each per model, shared by all its templates and their clones.
struct ModelAssets {
  std::shared_ptr<engine::Material> paint;
  std::shared_ptr<engine::Mesh> shell;
  std::shared_ptr<engine::Mesh> glass;
};

const ModelAssets& AssetsOf(const CarModel& model) {
  static std::mutex mutex;
  static std::map<std::string, ModelAssets, std::less<>> assets;
  std::lock_guard lock(mutex);
  auto it = assets.find(model.id);
  if (it != assets.end()) {
    return it->second;
  }
  const engine::CarBodyShape& b = model.body;
  ModelAssets made;
  made.paint = ContentMaterials::CarPaint(model.paint, "Paint_" + std::string(model.id));
  // The painted shell is the lower body; the cabin is its glass and a painted roof on it.
  engine::CarBodyShape shell = b;
  shell.cabinHeight = 0.001f;
  made.shell = engine::MeshFactory::CarBody(shell);
  engine::CarBodyShape glass;
  glass.length = b.cabinLength;
  glass.width = b.width - b.cabinSideInset;
  glass.bodyHeight = b.cabinHeight * 0.85f;
  glass.noseTaper = b.cabinTaper * 0.85f;
  glass.cabinLength = 0.01f;
  glass.cabinHeight = 0.001f;
  glass.cabinOffset = 0;
  glass.cabinTaper = 0;
  glass.cabinSideInset = 0;
  made.glass = engine::MeshFactory::CarBody(glass);
  return assets[std::string(model.id)] = std::move(made);
}

Vector3 BodySize(const CarModel& m) {
  return {m.body.width, m.body.bodyHeight + m.body.cabinHeight, m.body.length};
}
Vector3 BodyCenter(const CarModel& m) {
  return {0, m.clearance + (m.body.bodyHeight + m.body.cabinHeight) / 2, 0};
}
Vector3 Mount(const CarModel& m, int wheel, float height) {
  float x = (wheel % 2 == 0 ? -0.5f : 0.5f) * m.track;
  float z = (wheel < 2 ? 0.5f : -0.5f) * m.wheelBase;
  return {x, height, z};
}

// The kit's drivable car, with its mounts raised so that the root stands on the ground.
void BuildDrivable(SceneObject& root, const CarModel& model, CarTemplateKind kind) {
  kits::CarRig rig;
  rig.mass = model.mass;
  rig.bodySize = BodySize(model);
  rig.bodyCenter = BodyCenter(model);
  rig.wheelBase = model.wheelBase;
  rig.track = model.track;
  rig.wheelRadius = model.wheelRadius;
  rig.suspensionDistance = SUSPENSION_DISTANCE;
  rig.wheelModels = true;
  const float mount = rig.MountHeight();
  // Low under the mounts keeps the car on its wheels in hard turns.
  rig.centerOfMass = {0, mount - 0.15f, 0};
  kits::CarController& car = kits::BuildCar(root, rig);
  for (int i = 0; i < 4; ++i) {
    if (engine::Transform* wheel = root.transform.Find(WHEEL_NAMES[i])) {
      wheel->SetLocalPosition(Mount(model, i, mount));
      if (auto* collider = wheel->Owner().GetComponent<kits::WheelCollider>()) {
        collider->groundLayers = masks::WHEEL_GROUND;
      }
    }
  }
  car.maxSpeedKmh = model.topSpeedKmh;
  car.engineTorque = model.engineTorque;
  car.aiControlled = kind == CarTemplateKind::AI;
  // A parked car of the player waits for the driver; a computer's car drives off.
  car.canControl = kind == CarTemplateKind::AI;
  car.runEngineAtStart = kind == CarTemplateKind::AI;
}

// The same body collider and wheel model objects for the cars the kit does not drive.
void BuildStatic(SceneObject& root, const CarModel& model, CarTemplateKind kind) {
  if (kind == CarTemplateKind::TRAFFIC) {
    auto& body = root.AddComponent<engine::RigidBody>();
    body.SetMass(model.mass);
    body.SetIsKinematic(true);
  }
  SceneObject& shell = AddPart(root, "Body", {});
  auto& box = shell.AddComponent<engine::BoxCollider>();
  box.SetCenter(BodyCenter(model));
  box.SetSize(BodySize(model));
  for (int i = 0; i < 4; ++i) {
    AddPart(root, std::string(WHEEL_NAMES[i]) + " Model", Mount(model, i, model.wheelRadius));
  }
}

// The factory wheel of the catalogue (its first wheel choice), sized to the model.
void BuildWheels(SceneObject& root, const CarModel& model) {
  for (int i = 0; i < 4; ++i) {
    engine::Transform* holder = root.transform.Find(std::string(WHEEL_NAMES[i]) + " Model");
    if (!holder) {
      continue;
    }
    SceneObject& wheel = AddPart(holder->Owner(), "Wheel", {});
    const float diameter = 2 * model.wheelRadius;
    wheel.transform.SetLocalScale({diameter, diameter, diameter});
    BuildWheelModel(wheel, WheelStyle::STANDARD);
  }
}

// An openable part: a pivot at its hinge with the panel hanging off it.
SceneObject& Hinged(SceneObject& root, std::string name, Vector3 hinge, Vector3 panelCenter,
                    Vector3 panelSize, const std::shared_ptr<engine::Material>& paint) {
  SceneObject& pivot = AddPart(root, std::move(name), hinge);
  AddBox(pivot, "Panel", panelCenter, panelSize, paint);
  return pivot;
}

void BuildBody(SceneObject& root, const CarModel& model) {
  const ModelAssets& assets = AssetsOf(model);
  const engine::CarBodyShape& b = model.body;
  const float c = model.clearance, h = b.bodyHeight, w = b.width, l = b.length;
  engine::Transform* bodyObject = root.transform.Find("Body");
  SceneObject& body = bodyObject ? bodyObject->Owner() : AddPart(root, "Body", {});
  Draw(AddPart(body, "Shell", {0, c, 0}), assets.shell, assets.paint);

  SceneObject& cabin = AddPart(root, "Cabin", {0, c, b.cabinOffset});
  Draw(AddPart(cabin, "Glass", {0, h, 0}), assets.glass, "Glass");
  const float glassTop = h + b.cabinHeight * 0.85f;
  const float roofLength = std::max(0.3f, b.cabinLength - 2 * b.cabinTaper * 0.85f);
  AddBox(cabin, "Roof", {0, glassTop + 0.025f, 0}, {w - b.cabinSideInset, 0.05f, roofLength},
         assets.paint);
  const float seatX = w * 0.22f;
  AddBox(cabin, "DriverSeat", {-seatX, 0.35f, 0.1f}, {0.5f, 0.45f, 0.5f}, "Seat");
  AddBox(cabin, "PassengerSeat", {seatX, 0.35f, 0.1f}, {0.5f, 0.45f, 0.5f}, "Seat");
  AddBox(cabin, "RearSeat", {0, 0.35f, std::max(-b.cabinLength / 2 + 0.35f, -0.75f)},
         {w - 0.45f, 0.45f, 0.45f}, "Seat");
  AddCylinder(cabin, "SteeringWheel", {-seatX, h - 0.02f, 0.62f}, 0.36f, 0.04f, "Interior",
              {60, 0, 0});

  // Doors hinge at their front edge, a front and a rear one on each side.
  const float doorTop = h * 0.82f;
  const float frontDoor = std::min(1.15f, b.cabinLength * 0.5f);
  const float rearDoor = std::min(1.0f, b.cabinLength * 0.42f);
  const float frontEdge = b.cabinOffset + b.cabinLength / 2 - 0.05f;
  for (int side : {-1, 1}) {
    const float x = static_cast<float>(side) * w / 2;
    const float out = static_cast<float>(side) * 0.03f;
    const char* suffix = side < 0 ? "L" : "R";
    Hinged(root, std::string("DoorF") + suffix, {x, c + 0.1f, frontEdge},
           {out, doorTop / 2, -frontDoor / 2}, {0.05f, doorTop, frontDoor}, assets.paint);
    Hinged(root, std::string("DoorR") + suffix, {x, c + 0.1f, frontEdge - frontDoor},
           {out, doorTop / 2, -rearDoor / 2}, {0.05f, doorTop, rearDoor}, assets.paint);
  }
  // The hood hinges at the windscreen, the trunk lid at the rear window.
  const float hoodRear = b.cabinOffset + b.cabinLength / 2;
  const float hoodLength = std::max(0.3f, (l / 2 - b.noseTaper) - hoodRear);
  Hinged(root, "Hood", {0, c + h, hoodRear}, {0, 0.02f, hoodLength / 2},
         {w - 0.12f, 0.04f, hoodLength}, assets.paint);
  const float trunkFront = b.cabinOffset - b.cabinLength / 2;
  const float trunkLength = std::max(0.3f, trunkFront - (-l / 2 + b.noseTaper));
  Hinged(root, "Trunk", {0, c + h, trunkFront}, {0, 0.02f, -trunkLength / 2},
         {w - 0.12f, 0.04f, trunkLength}, assets.paint);
  Hinged(root, "FuelLid", {w / 2, c + h * 0.72f, trunkFront - 0.15f}, {0.015f, 0, -0.09f},
         {0.03f, 0.16f, 0.18f}, assets.paint);

  // Lamps: headlights carry their (switched off) spot lights.
  const float lampY = c + h * 0.7f;
  for (int side : {-1, 1}) {
    const float x = static_cast<float>(side) * (w / 2 - 0.3f);
    const char* suffix = side < 0 ? "L" : "R";
    SceneObject& head = AddPart(root, std::string("HeadLight") + suffix, {x, lampY, l / 2 - 0.02f});
    AddBox(head, "Glow", {}, {0.36f, 0.12f, 0.06f}, "HeadLight");
    // Dipped, so the beam's middle meets the road some seven metres ahead and little of it
    // climbs the facades; the road takes it at a grazing angle, hence the strength.
    SceneObject& beam = AddPart(head, "Light", {0, 0, 0.1f}, {6, 0, 0});
    auto& light = beam.AddComponent<engine::Light>();
    light.type = engine::LightType::SPOT;
    light.color = {1, 0.95f, 0.85f, 1};
    light.range = 60;
    light.spotAngle = 56;
    light.intensity = 10;
    light.SetEnabled(false);
    AddBox(root, std::string("TailLight") + suffix, {x, lampY, -l / 2 + 0.02f},
           {0.36f, 0.12f, 0.06f}, "TailLight");
    const float ix = static_cast<float>(side) * (w / 2 - 0.06f);
    AddBox(root, std::string("IndicatorF") + suffix, {ix, lampY, l / 2 - 0.05f},
           {0.08f, 0.08f, 0.06f}, "Indicator");
    AddBox(root, std::string("IndicatorR") + suffix, {ix, lampY, -l / 2 + 0.05f},
           {0.08f, 0.08f, 0.06f}, "Indicator");
  }
  AddBox(root, "NumberPlateFront", {0, c + h * 0.35f, l / 2 + 0.015f}, {0.52f, 0.12f, 0.02f},
         "NumberPlate");
  AddBox(root, "NumberPlateRear", {0, c + h * 0.35f, -l / 2 - 0.015f}, {0.52f, 0.12f, 0.02f},
         "NumberPlate");
  AddPart(root, "GetOutPoint", {-(w / 2 + 1.0f), 0, frontEdge - frontDoor / 2});
  AddContactShadow(root, {w + 0.5f, l + 0.6f});
}

}  // namespace

std::string CarTemplateName(std::string_view modelId, CarTemplateKind kind) {
  switch (kind) {
    case CarTemplateKind::GAME:
      return "Car_" + std::string(modelId);
    case CarTemplateKind::DISPLAY:
      return "Car_" + std::string(modelId) + "_Display";
    case CarTemplateKind::AI:
      return "Car_" + std::string(modelId) + "_AI";
    case CarTemplateKind::ONLINE:
      return "Car_" + std::string(modelId) + "_Online";
    case CarTemplateKind::TRAFFIC:
      return "TrafficCar";
  }
  return {};
}

int CarLayer(CarTemplateKind kind) {
  switch (kind) {
    case CarTemplateKind::GAME:
    case CarTemplateKind::ONLINE:
      return layers::PLAYER_CAR;
    case CarTemplateKind::AI:
      return layers::AI_CAR;
    case CarTemplateKind::TRAFFIC:
      return layers::TRAFFIC_CAR;
    case CarTemplateKind::DISPLAY:
      return layers::PROPS;
  }
  return layers::DEFAULT;
}

// Traffic drives the lanes on a navigation agent at town speed and brakes for cars and people
// ahead; the look-ahead covers about 1.5 s at top speed.
void FitTraffic(SceneObject& root, const CarModel& model) {
  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.SetRadius(1.1f);
  agent.SetHeight(1.5f);
  agent.SetAcceleration(6);
  agent.SetAngularSpeed(180);
  agent.SetSpeed(8);
  // Each road point is a waypoint, not a stop: no easing off before it.
  agent.SetAutoBraking(false);
  agent.SetAreaMask(engine::NavArea::Mask(CityNavigation::ROAD_AREA) |
                    engine::NavArea::Mask(CityNavigation::CROSSING_AREA));
  auto& obstacle = root.AddComponent<engine::NavMeshObstacle>();
  obstacle.SetSize(BodySize(model));
  obstacle.SetCenter(BodyCenter(model));
  obstacle.SetEnabled(false);
  for (int i = 0; i < 4; ++i) {
    if (engine::Transform* w = root.transform.Find(std::string(WHEEL_NAMES[i]) + " Model")) {
      w->Owner().AddComponent<game::TrafficCarWheel>().applySteering = i < 2;
    }
  }
  auto& car = root.AddComponent<game::TrafficCar>();
  if (engine::Transform* body = root.transform.Find("Body")) {
    car.chasis = &body->Owner();
  }
  car.maxCarSpeed = 8;
  car.noseDistance = model.body.length / 2;
  car.rayWidth = car.noseDistance + 12;
  car.rayHalfSpacing = model.body.width / 2 - 0.1f;
  // Route checks run three times a second, 2.7 m apart at top speed: the next point is taken
  // before the car reaches the one it heads for.
  car.updateDestinationDistance = 4;
  car.collisionMask = masks::TRAFFIC_LOOK_AHEAD;
  car.roadMask = masks::ROAD;
  car.correctPosition = true;
  car.soundConfig.clip = engine::ClipSynth::EngineLoop();
  car.hornClip = engine::ClipSynth::Horn();
}

void BuildCarTemplate(SceneObject& root, const CarModel& model, CarTemplateKind kind) {
  root.SetLayer(CarLayer(kind));
  if (Drivable(kind)) {
    BuildDrivable(root, model, kind);
  } else {
    BuildStatic(root, model, kind);
  }
  BuildBody(root, model);
  BuildWheels(root, model);
  if (kind == CarTemplateKind::TRAFFIC) {
    FitTraffic(root, model);
    return;
  }
  game::CarBodyFitting::FitParts(root);
  TuningFitting::FitParts(root, AssetsOf(model).paint);
  if (Drivable(kind)) {
    TuningFitting::FitController(root, model.id);
  }
  // Only the player's own cars (parked, and the networked copy) keep a tank and an odometer
  // under their catalogue id, a seat the player is offered, and the thumbs, cabin and lamps the
  // player works.
  // The player's drivable cars tow trailers: a hitch on the root, its anchor at the rear bumper
  // at the trailers' tow-eye height, facing along the car.
  if (kind == CarTemplateKind::GAME || kind == CarTemplateKind::ONLINE) {
    SceneObject& hitch =
        AddPart(root, "Hitch", {0, TOW_EYE_HEIGHT, -model.body.length / 2 - HITCH_REACH});
    root.AddComponent<game::TrailerConnection>().anchor = &hitch;
  }
  // The networked copy is the player's drivable car too: its owner drives it like the own one.
  if (kind == CarTemplateKind::GAME || kind == CarTemplateKind::ONLINE) {
    game::CarBodyFitting::FitTankAndOdometer(root, std::string(model.id));
    game::CarSeatFitting::FitSeat(root);
    game::ThumbFitting::FitCarThumbs(root, layers::INTERACTIVE);
    // The cabin's controls only the seated driver's scanner looks at.
    game::CabinFitting::FitCabin(root, layers::CABIN);
    game::CabinFitting::FitLamps(root);
  }
  if (kind == CarTemplateKind::ONLINE) {
    game::NetworkCarFitting::Fit(root,
                                 model.clearance + model.body.bodyHeight + model.body.cabinHeight);
  }
}

void RegisterCarTemplates() {
  for (const CarModel& model : CarModels()) {
    for (CarTemplateKind kind : {CarTemplateKind::GAME, CarTemplateKind::DISPLAY,
                                 CarTemplateKind::AI, CarTemplateKind::ONLINE}) {
      engine::TemplateLibrary::Register(
          CarTemplateName(model.id, kind),
          [&model, kind](SceneObject& root) { BuildCarTemplate(root, model, kind); });
    }
  }
  engine::TemplateLibrary::Register(
      CarTemplateName({}, CarTemplateKind::TRAFFIC), [](SceneObject& root) {
        BuildCarTemplate(root, TrafficCarModel(), CarTemplateKind::TRAFFIC);
      });
}

}  // namespace content
