/*
 * Builds the car dealer's interface and the trigger volumes at its display places. FitInterface
 * makes the canvas, puts the CarManagerUI on it, then adds the delivery rows and the car dialog as
 * children. The manager has to come before the dialog, whose close button calls it. The rows start
 * hidden, and the widgets are handed to the row and dialog components, which hold them by
 * reference. FitPlace is separate: it works on one place at a time and needs nothing from the
 * interface.
 */
#include "content/wiring/DealerFitting.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "content/parts/UiParts.h"
#include "content/ui/HudParts.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ownership/CarDeliveringUI.h"
#include "game/ownership/DealerCarDialogUI.h"
#include "game/ownership/DealerTrigger.h"
#include "game/ui/GUIGroup.h"

namespace game {

namespace {

using content::Anchored;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;

constexpr engine::Color DIALOG_COLOR{0, 0, 0, 0.72f};
constexpr engine::Color ROW_COLOR{0, 0, 0, 0.6f};
// White leaves a sprite's own colours untinted.
constexpr engine::Color PICTURE_COLOR{1, 1, 1, 1};
constexpr engine::Color PLACE_COLOR{0.95f, 0.6f, 0.1f, 0.45f};
constexpr Vector2 DIALOG_SIZE{560, 230};
constexpr Vector2 ROW_SIZE{270, 54};
// Distance between the centres of neighbouring rows; with rows 54 high it leaves a gap of 6, so
// raise it along with the row height.
constexpr float ROW_STEP = 60;
// Centre of the first row, measured down from the top of the canvas: that row covers -91 to -145,
// and the next is centred at -178.
constexpr float LIST_TOP = -118;

engine::Text& Caption(SceneObject& parent, std::string name, const engine::RectLayout& layout,
                      std::string_view textId, int size,
                      engine::TextAnchor alignment = engine::TextAnchor::MIDDLE_LEFT) {
  return content::AddHudLabel(parent, std::move(name), layout, textId, size, alignment);
}

// A picture keeps its sprite's proportions inside the given rect and lets touches through, so one
// that covers part of a row does not block the row's button.
engine::Image& Picture(SceneObject& parent, const engine::RectLayout& layout) {
  engine::Image& picture = content::AddImage(parent, "Picture", layout, PICTURE_COLOR);
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  return picture;
}

// Makes a fixed number of rows, and no more are added here later, so `rows` limits how many
// deliveries the list has room for. With zero there is no heading either, as it belongs to the
// first row.
void DeliveryRows(SceneObject& root, int rows) {
  for (int i = 0; i < rows; ++i) {
    engine::Image& face = content::AddImage(
        root, "Delivery_" + std::to_string(i),
        Anchored({0, 1}, ROW_SIZE,
                 {ROW_SIZE.x / 2 + 16, LIST_TOP - ROW_STEP * static_cast<float>(i)}),
        ROW_COLOR);
    SceneObject& row = face.Owner();
    auto& panel = row.AddComponent<CarDeliveringUI>();
    panel.button = &row.AddComponent<engine::Button>();
    // The picture takes 6 to 98 across the row and the two texts 104 to 264, which just fits the
    // row's width of 270.
    panel.image = &Picture(row, Anchored({0, 0.5f}, {92, 46}, {52, 0}));
    panel.nameText = &Caption(row, "Name", Anchored({0, 1}, {160, 26}, {184, -15}), "", 20);
    panel.timeText = &Caption(row, "Time", Anchored({0, 0}, {160, 26}, {184, 15}), "", 22);
    if (i == 0) {
      // Over the first row, which shows whenever a car is on its way.
      Caption(row, "Heading", Anchored({0, 1}, {ROW_SIZE.x, 28}, {ROW_SIZE.x / 2, 18}),
              DealerFitting::DELIVERIES_TEXT, 20);
    }
    // Hidden only after its parts are in place; the heading, a child of row 0, is hidden with it.
    row.SetActive(false);
  }
}

// A labelled part of the dialog: a caption and the value under it.
SceneObject& Section(SceneObject& dialog, std::string name, std::string_view captionId,
                     engine::Ref<engine::Text>* value) {
  // Every section gets this same rect, so the price, the delivery time and the garage note lie on
  // top of each other and there is room for one at a time.
  SceneObject& section =
      content::AddElement(dialog, std::move(name), Anchored({0, 0.5f}, {300, 70}, {420, -5}));
  Caption(section, "Caption", Anchored({0, 1}, {300, 28}, {150, -14}), captionId, 20);
  // A null `value` means a caption alone, as the garage section has it.
  if (value) {
    *value = &Caption(section, "Value", Anchored({0, 0}, {300, 40}, {150, 20}), "", 32);
  }
  return section;
}

// Builds the panel 70 below the top edge of the canvas (its centre is at -115 - 70 = -185) and
// fills in the fields of DealerCarDialogUI as it goes. `ui` is needed only for the close button.
DealerCarDialogUI& Dialog(SceneObject& root, CarManagerUI& ui) {
  engine::Image& panel = content::AddImage(
      root, "DealerDialog", Anchored({0.5f, 1}, DIALOG_SIZE, {0, -DIALOG_SIZE.y / 2 - 70}),
      DIALOG_COLOR);
  SceneObject& face = panel.Owner();
  auto& dialog = face.AddComponent<DealerCarDialogUI>();
  dialog.group = &face.AddComponent<GUIGroup>();
  dialog.carImage = &Picture(face, Anchored({0, 0.5f}, {240, 120}, {140, 10}));
  dialog.carNameText = &Caption(face, "Name", Anchored({0, 1}, {300, 40}, {420, -34}), "", 30);
  dialog.priceUI = &Section(face, "PriceSection", DealerFitting::PRICE_TEXT, &dialog.priceText);
  dialog.deliveringUI =
      &Section(face, "DeliverySection", DealerFitting::ARRIVES_TEXT, &dialog.timerText);
  dialog.boughtUI = &Section(face, "BoughtSection", DealerFitting::IN_GARAGE_TEXT, nullptr);
  // Shared by the buy and speed-up buttons, which take the same place. It covers 220 to 420 across
  // the panel, and the close button begins at 560 - 76 - 60 = 424, so there is no room to widen
  // it.
  const engine::RectLayout action = Anchored({0, 0}, {200, 54}, {320, 42});
  dialog.buyButton = &content::AddButton(face, "Buy", action, DealerFitting::BUY_TEXT);
  dialog.speedUpButton = &content::AddButton(face, "SpeedUp", action, DealerFitting::SPEED_UP_TEXT);
  // Longer captions ("Faster delivery") stay on one line, shrunk into the button.
  for (engine::Button* button : {dialog.buyButton.Get(), dialog.speedUpButton.Get()}) {
    if (engine::Text* label = button->Owner().GetComponentInChildren<engine::Text>(true)) {
      label->fontSize = 27;
      label->bestFit = true;
      label->horizontalOverflow = engine::HorizontalWrapMode::OVERFLOW;
    }
  }
  dialog.speedUpButton->onClick.AddPersistentListener(Ref<DealerCarDialogUI>(&dialog),
                                                      &DealerCarDialogUI::OnSpeedUpClick);
  engine::Button& close = content::AddButton(face, "Close", Anchored({1, 0}, {120, 54}, {-76, 42}),
                                             DealerFitting::CLOSE_TEXT);
  // Closing goes through the manager, while speeding up is handled by the dialog itself.
  close.onClick.AddPersistentListener(Ref<CarManagerUI>(&ui), &CarManagerUI::HideDealerDialog);
  return dialog;
}

}  // namespace

// The canvas returned by AddCanvas must carry a Canvas component, as it is used without a check.
// The returned manager belongs to the scene's object, not to the caller.
CarManagerUI& DealerFitting::FitInterface(engine::Scene& scene, int rows, int sortingOrder) {
  SceneObject& root = content::AddCanvas(scene, "CarDelivery");
  root.GetComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  auto& ui = root.AddComponent<CarManagerUI>();
  ui.deliveredTitleId = std::string(DELIVERED_TITLE_TEXT);
  ui.deliveredTextId = std::string(DELIVERED_TEXT);
  DeliveryRows(root, rows);
  Dialog(root, ui);
  return ui;
}

// Makes the volume a child of the place, so it moves and turns with it.
void DealerFitting::FitPlace(engine::SceneObject& place, int layer, engine::LayerMask walker) {
  SceneObject& volume = place.GetScene().CreateObject("DealerTrigger", &place.transform);
  // Raised by half its height, so the box stands on the place's origin and reaches from 0 to 2
  // instead of sinking halfway into the floor.
  volume.transform.SetLocalPosition({0, PLACE_SIZE.y / 2, 0});
  volume.SetLayer(layer);
  auto& box = volume.AddComponent<engine::BoxCollider>();
  // Detects the walker without blocking the way to the car.
  box.SetIsTrigger(true);
  box.SetSize(PLACE_SIZE);
  volume.AddComponent<DealerTrigger>().mask = walker;
  // The mark's parent is the raised volume, so the half height passed here is the distance from
  // the volume's centre down to its base.
  content::AddFloorMark(volume, {PLACE_SIZE.x, PLACE_SIZE.z}, PLACE_COLOR, PLACE_SIZE.y / 2);
}

}  // namespace game
