/*
 * Assembles HUD controls from nested images and finds the areas a finished HUD takes up. A button
 * or toggle sits on its face image's own object, with the symbol as a child; the images on top
 * take no raycasts, so touches reach the face. HudControls walks the tree as it stands, so call it
 * after the controls have been added.
 */
#include "content/ui/HudParts.h"

#include "content/parts/UiParts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

constexpr int MIN_LABEL_SIZE = 12;

// Spreads the anchors evenly about the middle and adds no size of its own, so the image scales
// with its parent: a fraction of 0.62 gives anchors from 0.19 to 0.81.
engine::RectLayout Centred(float fraction) {
  engine::RectLayout layout;
  layout.anchorMin = {0.5f - fraction / 2, 0.5f - fraction / 2};
  layout.anchorMax = {0.5f + fraction / 2, 0.5f + fraction / 2};
  layout.sizeDelta = {0, 0};
  return layout;
}

}  // namespace

engine::Sprite HudSprite(HudIcon icon, bool onDisc) {
  return engine::Sprite::Whole(HudIconTexture(icon, onDisc), HUD_ICON_PIXELS, HUD_ICON_PIXELS);
}

engine::Image& AddSymbol(engine::SceneObject& parent, HudIcon icon, float fraction,
                         engine::Color color) {
  engine::Image& symbol = AddImage(parent, "Symbol", Centred(fraction), color);
  symbol.sprite = HudSprite(icon);
  symbol.preserveAspect = true;
  symbol.raycastTarget = false;
  return symbol;
}

engine::Button& AddIconButton(engine::SceneObject& parent, std::string name,
                              const engine::RectLayout& layout, HudIcon icon) {
  engine::Image& face = AddImage(parent, std::move(name), layout, HUD_FACE_COLOR);
  face.sprite = HudSprite(HudIcon::DISC);
  auto& button = face.Owner().AddComponent<engine::Button>();
  AddSymbol(face.Owner(), icon);
  return button;
}

engine::Toggle& AddIconToggle(engine::SceneObject& parent, std::string name,
                              const engine::RectLayout& layout, HudIcon icon,
                              engine::Color onColor) {
  engine::Image& face = AddImage(parent, std::move(name), layout, HUD_FACE_COLOR);
  face.sprite = HudSprite(HudIcon::DISC);
  // Added before the symbol, so that the symbol is drawn over the lit disc.
  engine::Image& lit = AddImage(face.Owner(), "On", engine::RectLayout::Stretch(), onColor);
  lit.sprite = HudSprite(HudIcon::DISC);
  lit.raycastTarget = false;
  AddSymbol(face.Owner(), icon);
  auto& toggle = face.Owner().AddComponent<engine::Toggle>();
  toggle.graphic = &lit;
  toggle.SetIsOnWithoutNotify(false);
  return toggle;
}

engine::Image& AddPanel(engine::SceneObject& parent, std::string name,
                        const engine::RectLayout& layout) {
  engine::Image& panel = AddImage(parent, std::move(name), layout, HUD_PANEL_COLOR);
  // Only a backing, so touches pass through it.
  panel.raycastTarget = false;
  return panel;
}

engine::Text& AddHudLabel(engine::SceneObject& parent, std::string name,
                          const engine::RectLayout& layout, std::string_view textId, int fontSize,
                          engine::TextAnchor alignment) {
  engine::Text& label = AddLabel(parent, std::move(name), layout, textId, "", fontSize);
  label.color = engine::Color::White();
  label.alignment = alignment;
  label.outlineWidth = HUD_OUTLINE_WIDTH;
  label.bestFit = true;
  // Shrinking stops here, however long the localised text is.
  label.minFontSize = MIN_LABEL_SIZE;
  return label;
}

namespace {

// Searches depth first and stops at the first object with a visible graphic, so a button's face is
// recorded but its symbol is not. An object whose graphics are all clear is passed through and its
// children are searched instead.
void CollectControls(engine::SceneObject& o, game::KeepOutAreas& out) {
  for (const engine::Graphic* g : o.GetComponents<engine::Graphic>()) {
    if (g->color.a > 0) {
      out.emplace_back(o.GetComponent<engine::RectTransform>());
      return;
    }
  }
  for (engine::Transform* child : o.transform.Children()) {
    CollectControls(child->Owner(), out);
  }
}

}  // namespace

game::KeepOutAreas HudControls(engine::SceneObject& hud) {
  game::KeepOutAreas controls;
  // Starts below the root, so a visible graphic on the HUD object itself would not make the whole
  // HUD count as one control.
  for (engine::Transform* child : hud.transform.Children()) {
    CollectControls(child->Owner(), controls);
  }
  return controls;
}

}  // namespace content
