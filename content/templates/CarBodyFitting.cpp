/*
 * Makes a car's named hinges openable and adds cargo slots, a tank with an odometer, and a HUD
 * fuel gauge. FitParts is driven by the OPENABLE_PARTS table, while FitTankAndOdometer is a
 * separate step, so a caller can leave it out. Components already present are reused, but
 * TrunkSpace, its slots and FuelFiller are created anew on each call.
 */
#include "content/templates/CarBodyFitting.h"

#include <functional>
#include <memory>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "game/interaction/CarPart.h"
#include "game/interaction/GasolineImageFillGradient.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/interaction/InteractiveSound.h"
#include "game/interaction/Odometer.h"
#include "game/interaction/TrunkController.h"
#include "game/interaction/TrunkItem.h"

namespace game {

namespace {

// Synthesised once: every door of every car shares the two buffers.
const std::shared_ptr<engine::AudioClip>& OpenClip() {
  static const std::shared_ptr<engine::AudioClip> clip = engine::ClipSynth::DoorOpen();
  return clip;
}
const std::shared_ptr<engine::AudioClip>& CloseClip() {
  static const std::shared_ptr<engine::AudioClip> clip = engine::ClipSynth::DoorClose();
  return clip;
}

engine::SceneObject& Child(engine::SceneObject& parent, const char* name,
                           engine::Vector3 localPosition) {
  engine::SceneObject& child = parent.GetScene().CreateObject(name, &parent.transform);
  child.transform.SetLocalPosition(localPosition);
  return child;
}

}  // namespace

CarBehaviour& CarBodyFitting::FitParts(engine::SceneObject& root) {
  for (const OpenablePart& part : OPENABLE_PARTS) {
    engine::Transform* pivot = root.transform.Find(part.pivot);
    if (pivot == nullptr) {
      continue;
    }
    engine::SceneObject& hinge = pivot->Owner();
    InteractiveCarPart& interactive = *hinge.GetOrAddComponent<InteractiveCarPart>();
    interactive.rotateOnInteract = true;
    interactive.targetLocalRotation = part.openEulerDegrees;
    interactive.time = part.seconds;
    // The hood, trunk and fuel lid use the door sounds as well.
    InteractiveSound& sound = *hinge.GetOrAddComponent<InteractiveSound>();
    sound.open = OpenClip();
    sound.close = CloseClip();
    hinge.GetOrAddComponent<CarPart>()->type = part.type;
  }
  if (engine::Transform* lid = root.transform.Find("Trunk")) {
    // Beneath the lid, not on it: cargo must not swing up with the lid.
    engine::Vector3 hinge = lid->LocalPosition();
    // A lid hinged at height 0.99 and z -1.3 puts the space at height 0.594 and z -1.75, below and
    // behind the hinge.
    engine::SceneObject& space = Child(root, "TrunkSpace", {0, hinge.y * 0.6f, hinge.z - 0.45f});
    space.AddComponent<TrunkController>();
    for (int i = 0; i < TRUNK_SLOTS; ++i) {
      // Centres the row on the space: three slots land at -0.4, 0 and 0.4. Halving as a float
      // keeps an even count centred too; four would run from -0.6 to 0.6.
      const float x = (static_cast<float>(i) - (TRUNK_SLOTS - 1) / 2.0f) * 0.4f;
      Child(space, "Slot", {x, 0, 0}).AddComponent<TrunkItem>();
    }
  }
  // Added whatever parts were found, so a model with no openable part still gets its car-level
  // state.
  return *root.GetOrAddComponent<CarBehaviour>();
}

Gasoline& CarBodyFitting::FitTankAndOdometer(engine::SceneObject& root, const std::string& carId) {
  Gasoline& tank = *root.GetOrAddComponent<Gasoline>();
  tank.carId = carId;
  if (engine::Transform* lid = root.transform.Find("FuelLid")) {
    // The offset from the hinge reaches the middle of the lid panel, slightly outside the body.
    // The dock hangs on the root, so it stays put when the lid swings open.
    engine::Vector3 filler = lid->LocalPosition() + engine::Vector3{0.05f, 0, -0.09f};
    engine::SceneObject& dock = Child(root, "FuelFiller", filler);
    dock.transform.SetLocalEulerAngles({0, -90, 0});  // facing the filler from outside
    tank.pistolPosition = &dock;
  }
  root.GetOrAddComponent<Odometer>()->carId = carId;
  return tank;
}

GasolineUI& CarBodyFitting::FitFuelGauge(engine::SceneObject& gauge, engine::Image& fill,
                                         engine::RectTransform* indicator) {
  GasolineUI& ui = *gauge.GetOrAddComponent<GasolineUI>();
  ui.indicator = indicator;
  fill.type = engine::ImageType::FILLED;
  fill.fillMethod = engine::FillMethod::HORIZONTAL;
  GasolineImageFillGradient& paint = *fill.Owner().GetOrAddComponent<GasolineImageFillGradient>();
  paint.gradient.SetKeys({{engine::Color{0.9f, 0.1f, 0.1f, 1}, 0},
                          {engine::Color{0.95f, 0.8f, 0.1f, 1}, 0.5f},
                          {engine::Color{0.1f, 0.85f, 0.2f, 1}, 1}},
                         {{1, 0}, {1, 1}});
  // The level is passed on unscaled, so 0.5 fills half the image's width, where the gradient has
  // its yellow key.
  ui.onGasolineChanged.AddPersistentCall<engine::Image>(
      &fill, [](engine::Image& image, float level) { image.SetFillAmount(level); });
  return ui;
}

}  // namespace game
