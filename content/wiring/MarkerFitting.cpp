#include "content/wiring/MarkerFitting.h"

#include <string>

#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

engine::Text& Line(engine::SceneObject& label, const char* name, float y, int size,
                   engine::Color color) {
  engine::SceneObject& o = label.GetScene().CreateObject(name, &label.transform);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({180, static_cast<float>(size) + 8});
  rect.SetAnchoredPosition({0, y});
  auto& text = o.AddComponent<engine::Text>();
  text.fontSize = size;
  text.alignment = engine::TextAnchor::MIDDLE_CENTER;
  text.color = color;
  text.raycastTarget = false;
  return text;
}

void BuildLabel(engine::SceneObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({180, 48});
  auto& controller = root.AddComponent<CameraTargetController>();
  controller.titleText = &Line(root, "Title", 10, 18, {1, 0.95f, 0.6f, 1});
  controller.distanceText = &Line(root, "Distance", -12, 14, {1, 1, 1, 0.9f});
}

}  // namespace

void MarkerFitting::RegisterTemplates() {
  engine::TemplateLibrary::Register(std::string(LABEL_TEMPLATE), BuildLabel);
}

CameraTargetManager& MarkerFitting::FitManager(engine::Scene& scene) {
  RegisterTemplates();
  engine::SceneObject& root = scene.CreateObject("TargetCanvas");
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>().sortingOrder = -1;
  engine::SceneObject& labels = scene.CreateObject("Targets", &root.transform);
  labels.AddComponent<engine::RectTransform>().SetLayout(engine::RectLayout::Stretch());
  auto& manager = labels.AddComponent<CameraTargetManager>();
  manager.targetTemplate = engine::TemplateLibrary::Get(LABEL_TEMPLATE);
  return manager;
}

CameraTarget& MarkerFitting::FitMarker(engine::SceneObject& object, std::string_view titleId,
                                       bool showDistance) {
  auto& marker = *object.GetOrAddComponent<CameraTarget>();
  marker.title = std::string(titleId);
  marker.localized = true;
  marker.displayDistance = showDistance;
  return marker;
}

}  // namespace game
