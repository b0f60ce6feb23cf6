/*
 * Builds the popup and the language picker from code, making every visible part first and handing
 * the parts to the controlling component last. City wiring adds the managers and then the popup;
 * menu wiring adds the same managers and then the picker, on the canvas it is given. AddManagers
 * looks for its object before creating one, while the other two builders look for no earlier copy,
 * so they belong in a scene's setup once.
 */
#include "content/ui/UiWiring.h"

#include "content/parts/UiParts.h"
#include "content/ui/PopupFitting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ui/AudioLocalizationManager.h"
#include "game/ui/LanguageDropDown.h"
#include "game/ui/TextLocalizationManager.h"
#include "game/ui/TextureLocalizationManager.h"

namespace content {
namespace {

constexpr engine::Color PANEL{0.1f, 0.12f, 0.18f, 0.92f};
constexpr engine::Color FIELD{0.2f, 0.22f, 0.3f, 1};

}  // namespace

void UiWiring::AddManagers(engine::Scene& scene) {
  // An object of this name already in the scene is reused and keeps the managers it has, so a
  // second call adds nothing.
  engine::SceneObject* holder = scene.FindObject("Localization");
  if (holder == nullptr) {
    holder = &scene.CreateObject("Localization");
  }
  holder->GetOrAddComponent<game::TextLocalizationManager>();
  holder->GetOrAddComponent<game::TextureLocalizationManager>();
  holder->GetOrAddComponent<game::AudioLocalizationManager>();
}

game::UIPopup& UiWiring::AddPopup(engine::Scene& scene) {
  // The holder never goes inactive (the HUDs and the pause menu come and go).
  engine::SceneObject& canvas = AddCanvas(scene, "PopupCanvas");
  // The high order keeps the popup above canvases of lower order, such as the fuel dialogs at 6.
  canvas.GetComponent<engine::Canvas>()->sortingOrder = POPUP_CANVAS_ORDER;
  engine::Image& panel = AddImage(canvas, "Popup", Anchored({0.5f, 0.8f}, {640, 150}), PANEL);
  engine::Text& title =
      AddLabel(panel.Owner(), "Title", Anchored({0.5f, 1}, {600, 50}, {0, -35}), "", "", 32);
  engine::Text& message =
      AddLabel(panel.Owner(), "Message", Anchored({0.5f, 0.5f}, {600, 70}, {0, -20}), "", "", 24);
  return game::PopupFitting::FitPopup(canvas, panel.Owner(), title, message);
}

engine::Dropdown& UiWiring::AddLanguageDropDown(engine::SceneObject& canvas) {
  // ROWS sizes the template only: 44 * 4 gives a list 176 high, and lifting it by half of that,
  // 88, rests its lower edge on the control's top.
  constexpr float ROW = 44, WIDTH = 280, ROWS = 4;
  engine::Image& face =
      AddImage(canvas, "Languages", Anchored({1, 0}, {WIDTH, ROW}, {-170, 50}), FIELD);
  engine::SceneObject& control = face.Owner();
  // The caption is 280 - 60 = 220 wide and centred at 220 / 2 + 50 = 160, so it runs from 50 to
  // 270 and clears the flag, which ends at 44. The item row below repeats these numbers.
  engine::Text& caption =
      AddLabel(control, "Caption",
               Anchored({0, 0.5f}, {WIDTH - 60, ROW}, {(WIDTH - 60) / 2 + 50, 0}), "", "", 26);
  engine::Image& flag =
      AddImage(control, "Flag", Anchored({0, 0.5f}, {36, 26}, {26, 0}), {1, 1, 1, 1});
  // The list opens upwards from the control, one row per language.
  engine::Image& list = AddImage(
      control, "Template", Anchored({0.5f, 1}, {WIDTH, ROW * ROWS}, {0, ROW * ROWS / 2}), PANEL);
  engine::SceneObject& content = AddElement(list.Owner(), "Content", engine::RectLayout::Stretch());
  engine::Image& item =
      AddImage(content, "Item", Anchored({0.5f, 1}, {WIDTH, ROW}, {0, -ROW / 2}), FIELD);
  item.Owner().AddComponent<engine::Toggle>();
  engine::Text& itemText =
      AddLabel(item.Owner(), "ItemLabel",
               Anchored({0, 0.5f}, {WIDTH - 60, ROW}, {(WIDTH - 60) / 2 + 50, 0}), "", "", 26);
  engine::Image& itemFlag =
      AddImage(item.Owner(), "ItemFlag", Anchored({0, 0.5f}, {36, 26}, {26, 0}), {1, 1, 1, 1});
  // The template is only the pattern for the open list, so it is switched off once its row is
  // complete.
  list.Owner().SetActive(false);

  auto& dropdown = control.AddComponent<engine::Dropdown>();
  dropdown.captionText = &caption;
  dropdown.captionImage = &flag;
  dropdown.listTemplate = list.Owner().GetComponent<engine::RectTransform>();
  dropdown.itemText = &itemText;
  dropdown.itemImage = &itemFlag;
  control.AddComponent<game::LanguageDropDown>().dropdown = &dropdown;
  return dropdown;
}

void UiWiring::WireCity(engine::Scene& scene, const CityLayout&) {
  AddManagers(scene);
  AddPopup(scene);
}

void UiWiring::WireMainMenu(engine::Scene& scene, engine::SceneObject& canvas) {
  AddManagers(scene);
  AddLanguageDropDown(canvas);
}

}  // namespace content
