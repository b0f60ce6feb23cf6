// The UI of one engine: keeps the enabled canvases, controls and control emulators, lays the
// canvases out over the screen, routes pointer samples (touch, mouse, tests, emulated
// controls) to the top-most hit element, feeds the selected control (typing into a text field)
// and builds the draw lists the renderer walks. Runs in the input phase, after the input system.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/TouchEmulator.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Graphic;
class SceneObject;

struct UiRaycastHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

class UiSystem final : public EngineSystem {
 public:
  static constexpr float DEFAULT_DRAG_THRESHOLD_PIXELS = 10;

  UiSystem();
  ~UiSystem() override;

  // The current engine's UI (added on first use, after its input system).
  static UiSystem& Current();
  // The current engine's UI if it has one.
  static UiSystem* Find();

  void OnInput() override;

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  void Register(Selectable& selectable);
  void Unregister(Selectable& selectable);
  void Register(TouchEmulator& emulator);
  void Unregister(TouchEmulator& emulator);

  // Root canvases in draw order, back to front.
  std::vector<Canvas*> RootCanvases() const;
  // Lays out every top screen overlay canvas over the current screen.
  void UpdateLayout();

  // Draw lists of every root canvas, back to front; items in each back to front.
  std::vector<UiDrawList> BuildDrawLists();
  UiDrawList BuildDrawList(Canvas& root);

  // Every graphic under a screen point that takes hits (raycast target, inside its masks, no
  // opacity group above it letting pointers through), top-most first. Screen overlays only.
  std::vector<UiRaycastHit> RaycastAll(Vector2 screenPoint);
  // The object of the top-most hit, or null.
  SceneObject* RaycastTop(Vector2 screenPoint);
  // True when some UI element is under the pointer (touch or mouse) with this id.
  bool IsPointerOverUi(int pointerId) const { return router_.IsOverUi(pointerId); }

  // Pixels a pressed pointer must move before a drag begins.
  float dragThresholdPixels = DEFAULT_DRAG_THRESHOLD_PIXELS;

  // The control that takes keyboard input (a text field being edited); null for none.
  Selectable* Selected() const;
  // Deselects the old control (its deselect hook) and selects the new one.
  void Select(Selectable* selectable);

  // A touch id for an emulated control (see TouchEmulator), distinct from real fingers.
  int NextEmulatedTouchId() { return nextEmulatedTouchId_++; }

  const TextMeasurer& Measurer() const { return *measurer_; }
  void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

 private:
  void UpdateControlStates();

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Selectable>> selectables_;
  std::vector<Ref<TouchEmulator>> emulators_;
  Ref<Selectable> selected_;
  std::shared_ptr<const TextMeasurer> measurer_;
  PointerRouter router_;
  int nextEmulatedTouchId_;
};

}  // namespace engine
