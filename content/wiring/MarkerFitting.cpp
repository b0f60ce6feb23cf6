/*
 * Prepares the on-screen labels that point at places in the scene. BuildLabel describes one label
 * and is registered as a template; FitManager registers it, then gives it to the manager on a
 * canvas of its own. FitMarker only puts a CameraTarget on an object and sets its title, without
 * touching the manager.
 */
#include "content/wiring/MarkerFitting.h"

#include <string>

#include "content/parts/UiParts.h"
#include "content/ui/HudParts.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Height shared by both lines: around the centre the title covers 31 to -13 and the distance -12
// to -32, so a taller line needs a taller label.
constexpr engine::Vector2 LABEL_SIZE{240, 64};
constexpr engine::Vector2 ARROW_SIZE{28, 28};

// A line of outlined text, so it reads over the pavement and the sky alike.
engine::Text& Line(engine::SceneObject& label, const char* name, engine::Vector2 size, float y,
                   int fontSize, engine::Color color) {
  engine::Text& text = content::AddHudLabel(
      label, name, content::Anchored({0.5f, 0.5f}, size, {0, y}), "", fontSize);
  text.color = color;
  return text;
}

// Run by the template library on a root object, so it must add everything a label needs, starting
// with the RectTransform that its children are laid out in.
void BuildLabel(engine::SceneObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  // Anchored to the parent's lower left corner with the pivot in the middle, so a label's position
  // is that of its centre, counted from that corner.
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(LABEL_SIZE);
  auto& controller = root.AddComponent<CameraTargetController>();
  // Two lines of title at most, then the distance.
  controller.titleText = &Line(root, "Title", {LABEL_SIZE.x, 44}, 9, 18, {1, 0.92f, 0.45f, 1});
  controller.distanceText = &Line(root, "Distance", {LABEL_SIZE.x, 20}, -22, 15, {1, 1, 1, 1});
  engine::Image& arrow = content::AddImage(
      root, "Arrow", content::Anchored({0.5f, 0.5f}, ARROW_SIZE), {1, 0.92f, 0.45f, 1});
  arrow.sprite = content::HudSprite(content::HudIcon::ARROW);
  arrow.raycastTarget = false;
  // Starts hidden; the controller gets its rect all the same.
  arrow.Owner().SetActive(false);
  controller.arrow = arrow.Owner().GetComponent<engine::RectTransform>();
}

}  // namespace

void MarkerFitting::RegisterTemplates() {
  engine::TemplateLibrary::Register(std::string(LABEL_TEMPLATE), BuildLabel);
}

CameraTargetManager& MarkerFitting::FitManager(engine::Scene& scene) {
  // Must come before the Get below, which looks the template up by name.
  RegisterTemplates();
  engine::SceneObject& root = scene.CreateObject("TargetCanvas");
  root.AddComponent<engine::RectTransform>();
  // Below canvases of order 0 and up, so the labels do not cover them.
  root.AddComponent<engine::Canvas>().sortingOrder = -1;
  engine::SceneObject& labels = scene.CreateObject("Targets", &root.transform);
  labels.AddComponent<engine::RectTransform>().SetLayout(engine::RectLayout::Stretch());
  auto& manager = labels.AddComponent<CameraTargetManager>();
  manager.targetTemplate = engine::TemplateLibrary::Get(LABEL_TEMPLATE);
  return manager;
}

CameraTarget& MarkerFitting::FitMarker(engine::SceneObject& object, std::string_view titleId,
                                       bool showDistance) {
  // Fitting an object twice changes its one marker and adds no second one.
  auto& marker = *object.GetOrAddComponent<CameraTarget>();
  marker.title = std::string(titleId);
  // The title is a text id, to be looked up and not shown as it is.
  marker.localized = true;
  marker.displayDistance = showDistance;
  return marker;
}

}  // namespace game
