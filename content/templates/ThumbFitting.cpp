/*
 * Builds the interaction controls in code: two control templates, the canvas that holds them, a
 * scanner, and thumbs on a car's openable parts. FitCanvas and FitCarThumbs both register the
 * templates first, so neither relies on the other having run. FitCarThumbs hangs a trigger sphere
 * with a ButtonThumb under the pivot of a part that has an InteractiveCarPart, so the thumb
 * follows the part as it swings. PartColor chooses by pivot name and PartIcon by part type, and
 * both feed that thumb.
 */
#include "content/templates/ThumbFitting.h"

#include <string>

#include "content/templates/CarBodyFitting.h"
#include "content/ui/HudParts.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/InteractiveCarPart.h"
#include "game/interaction/InteractiveThumbButton.h"
#include "game/interaction/InteractiveThumbToggle.h"

namespace game {

namespace {

// Anchors the control to its parent's lower left corner with the pivot in the middle, so an
// anchored position gives the control's centre measured from that corner.
engine::SceneObject& Control(engine::SceneObject& root, float size) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({size, size});
  return root;
}

void BuildButton(engine::SceneObject& root) {
  Control(root, ThumbFitting::CONTROL_SIZE);
  auto& image = root.AddComponent<engine::Image>();
  image.color = {1, 1, 1, 0.9f};
  root.AddComponent<engine::Button>();
  root.AddComponent<InteractiveThumbButton>().image = &image;
}

void BuildToggle(engine::SceneObject& root) {
  Control(root, ThumbFitting::CONTROL_SIZE);
  auto& image = root.AddComponent<engine::Image>();
  image.color = {1, 1, 1, 0.9f};
  engine::SceneObject& mark = root.GetScene().CreateObject("Checkmark", &root.transform);
  Control(mark, ThumbFitting::CONTROL_SIZE * 0.6f);
  // Control has just anchored the mark to the corner; this moves it to the middle of the toggle,
  // where it measures 72 * 0.6 = 43.2 units.
  mark.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  auto& markImage = mark.AddComponent<engine::Image>();
  // Leaves touches to the toggle's own image behind the mark.
  markImage.raycastTarget = false;
  auto& toggle = root.AddComponent<engine::Toggle>();
  toggle.graphic = &markImage;
  toggle.SetIsOnWithoutNotify(false);
  root.AddComponent<InteractiveThumbToggle>().image = &image;
}

}  // namespace

void ThumbFitting::RegisterTemplates() {
  engine::TemplateLibrary::Register(std::string(BUTTON_TEMPLATE), BuildButton);
  engine::TemplateLibrary::Register(std::string(TOGGLE_TEMPLATE), BuildToggle);
}

InteractiveCanvas& ThumbFitting::FitCanvas(engine::Scene& scene) {
  RegisterTemplates();
  engine::SceneObject& root = scene.CreateObject("InteractionCanvas");
  root.AddComponent<engine::RectTransform>();
  // Above the HUDs (whose drag surfaces cover the screen), below the pause panel.
  root.AddComponent<engine::Canvas>().sortingOrder = CANVAS_SORTING_ORDER;
  engine::SceneObject& container = scene.CreateObject("Controls", &root.transform);
  auto& rect = container.AddComponent<engine::RectTransform>();
  rect.SetLayout(engine::RectLayout::Stretch());
  auto& canvas = root.AddComponent<InteractiveCanvas>();
  canvas.container = &container;
  // Looked up by name, so the registration at the top of this method has to come first.
  canvas.defaultTemplate = engine::TemplateLibrary::Get(BUTTON_TEMPLATE);
  return canvas;
}

PlayerBehaviour& ThumbFitting::FitScanner(engine::SceneObject& object, float radius,
                                          engine::LayerMask carLayer) {
  // Reuses a scanner already on the object, so a second call only changes its radius and layers.
  PlayerBehaviour& scanner = *object.GetOrAddComponent<PlayerBehaviour>();
  scanner.radius = radius;
  scanner.carLayer = carLayer;
  return scanner;
}

content::HudIcon ThumbFitting::PartIcon(CarPartType type) {
  switch (type) {
    case CarPartType::HOOD:
      return content::HudIcon::HOOD;
    case CarPartType::TRUNK:
      return content::HudIcon::TRUNK;
    case CarPartType::GAS_TANK:
      return content::HudIcon::FUEL;
    default:
      return content::HudIcon::DOOR;
  }
}

// Goes by the pivot's name: the prefix makes "DoorFL" and "DoorRR" alike blue, "FuelLid" has to
// match whole for yellow, and other names fall through to green.
engine::Color ThumbFitting::PartColor(std::string_view pivot) {
  if (pivot.starts_with("Door")) {
    return {0.35f, 0.75f, 1.0f, 1};
  }
  if (pivot == "FuelLid") {
    return {1.0f, 0.8f, 0.2f, 1};
  }
  return {0.6f, 1.0f, 0.5f, 1};
}

void ThumbFitting::FitCarThumbs(engine::SceneObject& root, int thumbLayer) {
  RegisterTemplates();
  for (const CarBodyFitting::OpenablePart& part : CarBodyFitting::OPENABLE_PARTS) {
    engine::Transform* pivot = root.transform.Find(part.pivot);
    InteractiveCarPart* interactive =
        pivot ? pivot->Owner().GetComponent<InteractiveCarPart>() : nullptr;
    // A model may lack the pivot, or the pivot may carry no InteractiveCarPart; either way it gets
    // no thumb. The part components must therefore be fitted before this runs.
    if (!interactive) {
      continue;
    }
    // At handle height on the panel (a panel box is scaled to its size).
    engine::Transform* panel = pivot->Find("Panel");
    engine::Vector3 handle;
    if (panel) {
      // The panel's local Y scale is its height, so a panel 0.7 m high puts the thumb 0.7 * 0.3 =
      // 0.21 m above its middle.
      handle =
          panel->LocalPosition() + engine::Vector3{0, panel->LocalScale().y * HANDLE_HEIGHT, 0};
    }
    engine::SceneObject& spot =
        root.GetScene().CreateObject(std::string(part.pivot) + "Thumb", pivot);
    spot.transform.SetLocalPosition(handle);
    spot.SetLayer(thumbLayer);
    auto& sphere = spot.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(PART_THUMB_RADIUS);
    auto& thumb = spot.AddComponent<ButtonThumb>();
    thumb.attachedObject = interactive;
    thumb.useCustomColor = true;
    thumb.customColor = PartColor(part.pivot);
    thumb.scale = part.type == CarPartType::GAS_TANK ? 0.8f : 1.0f;
    // The true picks the variant on a dark disc: a trunk gives "icons/hud/trunk_disc".
    thumb.buttonSprite = content::HudSprite(PartIcon(part.type), true);
  }
}

}  // namespace game
