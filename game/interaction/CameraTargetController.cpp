/*
 * Places one target's label on the screen each frame. OnFrame projects the target, ScreenPlace
 * brings the point inside the margins, KeepClear gets it with the areas to avoid, and PointArrow
 * shows the way to a target the label cannot reach. The distance measured there is kept for
 * OnUiPass, which writes it as text.
 */
#include "game/interaction/CameraTargetController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace game {

std::string CameraTargetController::Title() const {
  return titleText ? titleText->text : std::string();
}

void CameraTargetController::SetTitle(std::string_view title) {
  if (!titleText) {
    return;
  }
  titleText->text = std::string(title);
  // The title's size doubles as the margin ScreenPlace keeps from the screen edges, so it has to
  // follow each new text.
  screenOffset = titleText->Rect().Size();
}

std::string CameraTargetController::DistanceText(float metres) {
  if (metres < KILOMETRE_FROM_METRES) {
    // The cast drops the fraction: 12.9 gives 12.
    return engine::Format("{0}m", static_cast<int64_t>(metres));
  }
  return engine::Format("{0:0.0}km", metres / 1000.0f);
}

engine::Vector3 CameraTargetController::ScreenPlace(engine::Vector3 projected, bool behind,
                                                    engine::Vector2 screen,
                                                    engine::Vector2 offset) {
  engine::Vector3 place = projected;
  if (behind) {
    // The projection of a point behind the camera is mirrored through the screen centre: mirror
    // it back, so it lands on the side where the target is, then take it out to the edge.
    const engine::Vector2 centre = screen * 0.5f;
    engine::Vector2 direction{centre.x - projected.x, centre.y - projected.y};
    // A point projected onto the centre has no direction, so the label is sent towards y 0.
    if (direction.Length() < 1e-3f) {
      direction = {0, -1};
    }
    const engine::Vector2 reach{std::max(centre.x - offset.x, 0.0f),
                                std::max(centre.y - offset.y, 0.0f)};
    // The smaller scale belongs to the edge met first. On a 1000 by 600 screen with offset (50,
    // 20), a projection at (600, 300) gives direction (-100, 0), reach 450 and scale 4.5, so x
    // becomes 50. An axis with almost no direction is skipped, as its division would blow up.
    float scale = std::numeric_limits<float>::max();
    if (std::abs(direction.x) > 1e-6f) {
      scale = std::min(scale, reach.x / std::abs(direction.x));
    }
    if (std::abs(direction.y) > 1e-6f) {
      scale = std::min(scale, reach.y / std::abs(direction.y));
    }
    place.x = centre.x + direction.x * scale;
    place.y = centre.y + direction.y * scale;
  }
  // The upper bound is raised to the lower one because clamp needs them in order: offset 300 on a
  // width of 500 would otherwise give 300 and 200.
  place.x = std::clamp(place.x, offset.x, std::max(offset.x, screen.x - offset.x));
  place.y = std::clamp(place.y, offset.y, std::max(offset.y, screen.y - offset.y));
  return place;
}

void CameraTargetController::OnEnabled() {
  rectTransform = Owner().GetComponent<engine::RectTransform>();
}

void CameraTargetController::OnFrame() {
  if (!cam || !cam->Owner().ActiveSelf() || !cam->Owner().ActiveInHierarchy()) {
    cam = engine::Camera::Main();
  }
  // The label keeps its last place and distance until there is both a target and a camera.
  if (!target || !cam) {
    return;
  }
  const engine::Transform& camTransform = cam->Owner().transform;
  const engine::Vector3 targetPosition = target->transform.Position();
  const engine::Vector3 toTarget = targetPosition - camTransform.Position();
  distance = toTarget.Length();
  targetScreenPos = cam->WorldToScreenPoint(targetPosition);
  const bool behind = engine::Vector3::Dot(camTransform.Forward(), toTarget.Normalized()) < 0;
  const engine::Vector2 screen{static_cast<float>(engine::Screen::Width()),
                               static_cast<float>(engine::Screen::Height())};
  correctScreenPos = ScreenPlace(targetScreenPos, behind, screen, screenOffset);
  const engine::Vector2 edgePlace{correctScreenPos.x, correctScreenPos.y};
  const engine::Vector2 half =
      rectTransform ? rectTransform->GetRect().Size() * 0.5f : engine::Vector2{};
  const engine::Vector2 clear = KeepClear(edgePlace, half, AreasToKeepOff(), screen);
  correctScreenPos.x = clear.x;
  correctScreenPos.y = clear.y;
  Owner().transform.SetPosition(correctScreenPos);
  // Held at the edge: the target is not where the label is.
  const engine::Vector2 projected{targetScreenPos.x, targetScreenPos.y};
  // Measured against the place before KeepClear, so a label that only made way for a control does
  // not count as held.
  const bool held = behind || (projected - edgePlace).Length() > 1;
  const engine::Vector2 centre = screen * 0.5f;
  // Behind the camera the projection is mirrored and would point the wrong way, so the direction
  // from the centre to the edge place is used.
  PointArrow(held, behind ? edgePlace - centre : projected - edgePlace);
}

// The HUD's controls, and the labels placed before this one this frame (its earlier siblings), so
// two labels held at one edge stand apart.
KeepOutAreas CameraTargetController::AreasToKeepOff() const {
  KeepOutAreas areas = keepOut;
  const engine::Transform* parent = OwnerTransform().Parent();
  if (!parent) {
    return areas;
  }
  for (const engine::Transform* sibling : parent->Children()) {
    if (sibling == &OwnerTransform()) {
      break;
    }
    if (sibling->Owner().GetComponent<CameraTargetController>()) {
      areas.emplace_back(sibling->Owner().GetComponent<engine::RectTransform>());
    }
  }
  return areas;
}

void CameraTargetController::PointArrow(bool held, engine::Vector2 towards) {
  engine::RectTransform* pointer = arrow.Get();
  if (!pointer) {
    return;
  }
  if (pointer->Owner().ActiveSelf() != held) {
    pointer->Owner().SetActive(held);
  }
  // A direction this short has no usable angle, so the arrow keeps its last place and turn.
  if (!held || towards.Length() < 1e-3f) {
    return;
  }
  const engine::Vector2 way = towards.Normalized();
  const engine::Vector2 half =
      rectTransform ? rectTransform->GetRect().Size() * 0.5f : engine::Vector2{};
  // Just outside the label on the target's side.
  const float reach = std::abs(way.x) * half.x + std::abs(way.y) * half.y + ARROW_GAP;
  // For a label of 100 by 40 the arrow sits 50 plus the gap away when pointing along x, and 20
  // plus the gap along y.
  pointer->SetAnchoredPosition(way * reach);
  pointer->OwnerTransform().SetLocalEulerAngles(
      {0, 0, std::atan2(way.y, way.x) * 180.0f / 3.14159265f});
}

void CameraTargetController::OnUiPass() {
  if (distanceText && DisplayDistance) {
    distanceText->text = DistanceText(distance);
  }
}

}  // namespace game
