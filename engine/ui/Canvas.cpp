/*
 * Fits an overlay canvas to the screen, works out its scale and keeps it registered with the UI
 * system while enabled. A nested canvas takes its scale from the one above it, and UpdateLayout
 * leaves its placement alone.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The search starts at the parent, since one from the canvas's own object would find this canvas
// again and TopCanvas would never end.
Canvas* CanvasAbove(const Canvas& canvas) {
  Transform* parent = canvas.OwnerTransform().Parent();
  return parent ? parent->Owner().GetComponentInParent<Canvas>(true) : nullptr;
}

}  // namespace

void Canvas::OnCreated() {
  Owner().GetOrAddComponent<RectTransform>();
}
void Canvas::OnEnabled() {
  UiSystem::Current().Register(*this);
}
void Canvas::OnDisabled() {
  if (UiSystem* ui = UiSystem::Find()) {
    ui->Unregister(*this);
  }
}

RectTransform& Canvas::Rect() {
  return *Owner().GetOrAddComponent<RectTransform>();
}

Canvas& Canvas::TopCanvas() {
  Canvas* top = this;
  while (Canvas* above = CanvasAbove(*top)) {
    top = above;
  }
  return *top;
}

bool Canvas::IsRootCanvas() const {
  return overrideSorting || CanvasAbove(*this) == nullptr;
}

float Canvas::ScaleFactor() const {
  if (Canvas* above = CanvasAbove(*this)) {
    return above->ScaleFactor();
  }
  if (renderMode == CanvasRenderMode::WORLD_SPACE) {
    return 1;
  }
  if (scaleMode == CanvasScaleMode::CONSTANT_PIXEL_SIZE) {
    // A zero or negative factor falls back to 1, because UpdateLayout divides the screen size by
    // the scale.
    return constantScaleFactor > 0 ? constantScaleFactor : 1;
  }
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
    return 1;
  }
  // Averaged in log space, so a screen twice as wide and half as high gives 1 at match 0.5.
  float logWidth = std::log2(Screen::Width() / referenceResolution.x);
  float logHeight = std::log2(Screen::Height() / referenceResolution.y);
  // For a reference of 800x600 and a screen of 1600x600 the logs are 1 and 0: match 0 gives 2,
  // match 1 gives 1 and match 0.5 about 1.41.
  return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

void Canvas::UpdateLayout() {
  RectTransform& rect = Rect();
  if (renderMode == CanvasRenderMode::SCREEN_OVERLAY && CanvasAbove(*this) == nullptr) {
    float scale = ScaleFactor();
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    Transform& t = OwnerTransform();
    Vector3 scale3{scale, scale, scale};
    // Each setter runs only on a difference, so an unchanged screen causes no writes here.
    if (t.LocalScale() != scale3) {
      t.SetLocalScale(scale3);
    }
    if (t.Rotation() != Quaternion::Identity()) {
      t.SetRotation(Quaternion::Identity());
    }
    Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (t.Position() != centre) {
      t.SetPosition(centre);
    }
    RectLayout layout = rect.Layout();
    RectLayout wanted = layout;
    wanted.anchorMin = wanted.anchorMax = {0, 0};
    wanted.pivot = {0.5f, 0.5f};
    // At scale 2 a 1600x1200 screen gives a rect of 800x600, which the local scale stretches back
    // over the screen.
    wanted.sizeDelta = screen / scale;
    if (wanted != layout) {
      rect.SetLayout(wanted);
    }
  }
  rect.SyncSubtree();
}

}  // namespace engine
