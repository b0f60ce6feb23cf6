/*
 * Marks the pieces of a built car model that tuning changes, finding them by material or by object
 * name and adding ownership components to them. FitParts handles body, glass, wheels and doors,
 * then gives the root a CarNumber whose update event writes into a text made for each plate found.
 * Names that are not found are passed over, so a model with fewer parts still works. FitController
 * separately ties the root to a catalogue id.
 */
#include "content/templates/TuningFitting.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/interaction/CarPart.h"
#include "game/ownership/CarDoorHolder.h"
#include "game/ownership/CarNumber.h"
#include "game/ownership/CarWheel.h"
#include "game/ownership/RendererHolder.h"
#include "game/ownership/TuningController.h"
#include "game/ownership/TuningState.h"

namespace content {
namespace {

using engine::SceneObject;

constexpr const char* MOUNTS[] = {"FL Model", "FR Model", "RL Model", "RR Model"};
constexpr const char* DOORS[] = {"DoorFL", "DoorFR", "DoorRL", "DoorRR"};
// The order matters: FitParts treats entry 1 as the rear plate.
constexpr const char* PLATES[] = {"NumberPlateFront", "NumberPlateRear"};
// The plate's text area in canvas units, and metres per unit: a 0.5 m by 0.1 m field.
constexpr float PLATE_WIDTH = 100, PLATE_HEIGHT = 20, PLATE_UNIT = 0.005f;

// A world-space text just in front of a plate, facing the way the plate faces.
engine::Text& PlateText(SceneObject& root, const engine::Transform& plate, bool rear) {
  // The rear text is shifted 12 mm towards -Z and left unturned; the front one is shifted towards
  // +Z and turned by 180 degrees.
  const float out = rear ? -0.012f : 0.012f;
  SceneObject& canvasObject =
      AddPart(root, plate.Owner().Name() + " Text",
              plate.LocalPosition() + engine::Vector3{0, 0, out}, {0, rear ? 0.0f : 180.0f, 0});
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::CanvasRenderMode::WORLD_SPACE;
  canvas.Rect().SetSizeDelta({PLATE_WIDTH, PLATE_HEIGHT});
  canvasObject.transform.SetLocalScale({PLATE_UNIT, PLATE_UNIT, PLATE_UNIT});
  SceneObject& label = AddPart(canvasObject, "Number", {});
  label.AddComponent<engine::RectTransform>().SetLayout(engine::RectLayout::Stretch());
  auto& text = label.AddComponent<engine::Text>();
  text.text = std::string(game::TuningState::DEFAULT_NUMBER);
  text.fontSize = 16;
  text.bestFit = true;
  text.alignment = engine::TextAnchor::MIDDLE_CENTER;
  text.color = {0.08f, 0.08f, 0.12f, 1};
  return text;
}

}  // namespace

void TuningFitting::FitParts(SceneObject& root, const std::shared_ptr<engine::Material>& paint) {
  for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // Compares the material pointer, not its look, and only in slot 0: a renderer with an equal
    // but separate material is not marked as body.
    if (renderer->SharedMaterial(0) == paint) {
      renderer->Owner().GetOrAddComponent<game::CarChasisRenderer>();
    }
  }
  if (engine::Transform* glass = root.transform.Find("Cabin/Glass")) {
    glass->Owner().GetOrAddComponent<game::CarToneRenderer>();
  }
  for (const char* mount : MOUNTS) {
    if (engine::Transform* wheel = root.transform.Find(mount)) {
      wheel->Owner().GetOrAddComponent<game::CarWheel>();
    }
  }
  for (const char* name : DOORS) {
    engine::Transform* pivot = root.transform.Find(name);
    const game::CarPart* part = pivot ? pivot->Owner().GetComponent<game::CarPart>() : nullptr;
    // The holder copies the type from the CarPart, so doors must have theirs before this call.
    if (part) {
      auto& holder = *pivot->Owner().GetOrAddComponent<game::CarDoorHolder>();
      holder.type = part->type;
      holder.door = pivot->Owner().GetComponent<game::InteractiveCarPart>();
    }
  }
  auto& number = *root.GetOrAddComponent<game::CarNumber>();
  for (const char* name : PLATES) {
    if (engine::Transform* plate = root.transform.Find(name)) {
      // Creates a new text object and, below, a new listener on each run, so FitParts should run
      // once per model, unlike the GetOrAddComponent steps, which can repeat.
      engine::Text& text = PlateText(root, *plate, plate == root.transform.Find(PLATES[1]));
      number.onNumberUpdate.AddPersistentCall<engine::Text>(
          &text, [](engine::Text& shown, std::string value) { shown.text = std::move(value); });
    }
  }
}

void TuningFitting::FitController(SceneObject& root, std::string_view carId) {
  // Reuses an existing controller, so a later call replaces its id.
  root.GetOrAddComponent<game::TuningController>()->carId = std::string(carId);
}

}  // namespace content
