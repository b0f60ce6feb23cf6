// A surface UI elements draw on. A screen overlay canvas covers the screen: its rect is the
// screen divided by the scale factor and world x, y of its elements are screen pixels. A
// world-space canvas is a rect placed in the 3D world (a name tag over a car) that the renderer
// draws in the 3D view. Canvases draw in sorting order, then in the order they were enabled; a
// canvas inside another draws as part of it unless it overrides sorting.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode {
  CONSTANT_PIXEL_SIZE,
  // Scales with the screen against referenceResolution, matching width (0) to height (1).
  SCALE_WITH_SCREEN_SIZE
};

class Canvas final : public Component {
 public:
  CITYDRIVE_COMPONENT(Canvas)

  CanvasRenderMode renderMode = CanvasRenderMode::SCREEN_OVERLAY;
  CanvasScaleMode scaleMode = CanvasScaleMode::CONSTANT_PIXEL_SIZE;
  float constantScaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;
  bool overrideSorting = false;
  int sortingOrder = 0;

  // Screen pixels per canvas unit: the top canvas's (world-space canvases: 1).
  float ScaleFactor() const;
  // The top-most canvas among this one and its parents.
  Canvas& TopCanvas();
  // True when this canvas draws as its own list (no canvas above it, or it overrides sorting).
  bool IsRootCanvas() const;
  // Places a top screen overlay canvas over the screen and brings its elements in line.
  void UpdateLayout();
  RectTransform& Rect();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
