/*
 * Builds menu objects in steps that rest on one another: AddElement makes an object with a rect on
 * the UI layer, and images and labels add their component to such an object. AddButton joins them:
 * the image is the face, the Button sits on the same object, and the label hangs below it as a
 * child. The returned references let the caller go on setting things up.
 */
#include "content/parts/UiParts.h"

#include "content/parts/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TextLocalizableEntity.h"

namespace content {

engine::SceneObject& AddCanvas(engine::Scene& scene, std::string name) {
  engine::SceneObject& object = scene.CreateObject(std::move(name));
  object.SetLayer(layers::UI);
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.scaleMode = engine::CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
  canvas.referenceResolution = {1280, 720};
  // Half way between matching width and matching height, so neither side alone decides the scale.
  canvas.matchWidthOrHeight = 0.5f;
  return object;
}

engine::RectLayout Anchored(engine::Vector2 anchor, engine::Vector2 size,
                            engine::Vector2 position) {
  engine::RectLayout layout;
  // Equal anchors make a point, so sizeDelta is the size itself and does not grow with the parent.
  // Anchored at the middle with size 200 x 60 and position {0, 50}, the rect reaches from 20 to 80
  // on the y axis.
  layout.anchorMin = layout.anchorMax = anchor;
  layout.pivot = {0.5f, 0.5f};
  layout.sizeDelta = size;
  layout.anchoredPosition = position;
  return layout;
}

engine::SceneObject& AddElement(engine::SceneObject& parent, std::string name,
                                const engine::RectLayout& layout) {
  engine::SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent.transform);
  object.SetLayer(layers::UI);
  object.AddComponent<engine::RectTransform>().SetLayout(layout);
  return object;
}

engine::Image& AddImage(engine::SceneObject& parent, std::string name,
                        const engine::RectLayout& layout, engine::Color color) {
  auto& image = AddElement(parent, std::move(name), layout).AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Text& AddLabel(engine::SceneObject& parent, std::string name,
                       const engine::RectLayout& layout, std::string_view textId, std::string text,
                       int fontSize) {
  engine::SceneObject& object = AddElement(parent, std::move(name), layout);
  auto& label = object.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.alignment = engine::TextAnchor::MIDDLE_CENTER;
  // A label lies over its button's face and must not take the pointer from it.
  label.raycastTarget = false;
  // With no identifier the given text stands as it is.
  if (!textId.empty()) {
    object.AddComponent<game::TextLocalizableEntity>().ID = std::string(textId);
  }
  return label;
}

engine::Button& AddButton(engine::SceneObject& parent, std::string name,
                          const engine::RectLayout& layout, std::string_view textId) {
  engine::Image& face = AddImage(parent, std::move(name), layout, {0.95f, 0.6f, 0.1f, 1});
  auto& button = face.Owner().AddComponent<engine::Button>();
  // The text is passed empty because the words come from textId.
  engine::Text& label =
      AddLabel(face.Owner(), "Label", engine::RectLayout::Stretch(), textId, "", 32);
  label.color = {0.1f, 0.1f, 0.12f, 1};
  return button;
}

}  // namespace content
