/*
 * Runs the UI over the canvases, controls and touch emulators registered with it. The input phase
 * lays out, feeds and routes pointers, updates the selected control and refreshes control states.
 * Drawing and raycasting walk the same root canvases, one back to front and the other reversed, so
 * what is drawn on top is hit first. The lists hold refs that can go empty, so they are pruned on
 * registering and unregistering and checked at use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchEmulator.h"

namespace engine {

namespace {

// Registering an item twice changes nothing, and it keeps its first place in the list.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  if (std::find(list.begin(), list.end(), Ref<T>(&item)) == list.end()) {
    list.emplace_back(&item);
  }
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

Rect Bounds(const std::array<Vector3, 4>& corners) {
  float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
  for (const Vector3& c : corners) {
    xMin = std::min(xMin, c.x);
    xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y);
    yMax = std::max(yMax, c.y);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Rects that do not meet give zero size, not a negative one: x spans 0 to 10 and 20 to 30 give
// xMin 20, with xMax raised from 10 to 20.
Rect Intersect(const Rect& a, const Rect& b) {
  float xMin = std::max(a.XMin(), b.XMin()), yMin = std::max(a.YMin(), b.YMin());
  float xMax = std::min(a.XMax(), b.XMax()), yMax = std::min(a.YMax(), b.YMax());
  return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

}  // namespace

UiSystem::UiSystem()
    : measurer_(std::make_shared<MonospaceTextMeasurer>()),
      router_(*this),
      nextEmulatedTouchId_(InputSystem::EMULATED_TOUCH_ID) {}

UiSystem::~UiSystem() = default;

// Adds the input system first, since the UI's input phase reads from it.
UiSystem& UiSystem::Current() {
  Engine& engine = Engine::Current();
  engine.GetOrAddSystem<InputSystem>();
  return engine.GetOrAddSystem<UiSystem>();
}

// Creates nothing, so shutdown code can call it and must handle null.
UiSystem* UiSystem::Find() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas& canvas) {
  AddOnce(canvases_, canvas);
}
void UiSystem::Unregister(Canvas& canvas) {
  Remove(canvases_, canvas);
}
void UiSystem::Register(Selectable& selectable) {
  AddOnce(selectables_, selectable);
}
void UiSystem::Unregister(Selectable& selectable) {
  Remove(selectables_, selectable);
}
void UiSystem::Register(TouchEmulator& emulator) {
  AddOnce(emulators_, emulator);
}
void UiSystem::Unregister(TouchEmulator& emulator) {
  Remove(emulators_, emulator);
}

// Null brings back the monospace measurer, so layout code can use measurer_ without a null check.
void UiSystem::SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  measurer_ = measurer ? std::move(measurer) : std::make_shared<MonospaceTextMeasurer>();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.Get();
    if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
      roots.push_back(canvas);
    }
  }
  // Stable, so registration order decides between equals: A, B, C with orders 1, 0, 1 come out as
  // B, A, C, and C is drawn over A.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UiSystem::UpdateLayout() {
  for (Canvas* canvas : RootCanvases()) {
    if (&canvas->TopCanvas() == canvas) {
      canvas->UpdateLayout();
    }
  }
}

void UiSystem::OnInput() {
  InputSystem& input = InputSystem::Current();
  input.EnsureFrame();
  // Layout precedes the emulators and the router so that both work on this frame's rects.
  // Emulators run before the samples are taken so that their touches are routed in the same frame.
  UpdateLayout();
  std::vector<Ref<TouchEmulator>> emulators = emulators_;
  for (const Ref<TouchEmulator>& emulator : emulators) {
    if (emulator && emulator->IsActiveAndEnabled()) {
      emulator->Emulate(input);
    }
  }
  // Handlers may feed the input system; route what this frame holds now.
  std::vector<PointerSample> samples = input.PointerSamples();
  for (const PointerSample& sample : samples) {
    router_.Route(sample);
  }
  if (input.MouseWheel() != Vector2{}) {
    router_.RouteScroll(InputSystem::MOUSE_TOUCH_ID, input.MousePosition(), input.MouseWheel());
  }
  // Read after routing, because a press handled above may have changed the selection.
  if (Selectable* selected = Selected()) {
    HookCaller::Guard(selected, "selected update", [&] { selected->OnSelectedUpdate(input); });
  }
  UpdateControlStates();
}

void UiSystem::UpdateControlStates() {
  // Loops over a copy, so a control registered or unregistered during an update does not disturb
  // the iteration.
  std::vector<Ref<Selectable>> selectables = selectables_;
  for (const Ref<Selectable>& s : selectables) {
    if (s) {
      s->UpdateVisualState();
    }
  }
}

// A disabled control counts as no selection, but this getter leaves selected_ as it is.
Selectable* UiSystem::Selected() const {
  Selectable* s = selected_.Get();
  return s && s->IsActiveAndEnabled() ? s : nullptr;
}

void UiSystem::Select(Selectable* selectable) {
  Selectable* old = selected_.Get();
  if (old == selectable) {
    return;
  }
  // Cleared before the callback, so OnDeselect sees no selection, while OnSelect below already
  // sees the new control. Selecting the current control again returns early and calls neither.
  selected_ = nullptr;
  if (old) {
    HookCaller::Guard(old, "deselect", [&] { old->OnDeselect(); });
  }
  selected_ = selectable;
  if (selectable) {
    HookCaller::Guard(selectable, "select", [&] { selectable->OnSelect(); });
  }
}

std::vector<UiDrawList> UiSystem::BuildDrawLists() {
  // Refreshes states again, since code run after the input phase may have changed them.
  UpdateControlStates();
  std::vector<UiDrawList> lists;
  for (Canvas* canvas : RootCanvases()) {
    lists.push_back(BuildDrawList(*canvas));
  }
  return lists;
}

UiDrawList UiSystem::BuildDrawList(Canvas& root) {
  UiDrawList list;
  list.canvas = &root;
  list.renderMode = root.TopCanvas().renderMode;
  list.sortingOrder = root.sortingOrder;
  CanvasWalker::Walk(root, [&](const UiNode& node) {
    // A mask with a hidden graphic suppresses the graphics on its own node; this return ends only
    // that node's visit.
    const Mask* mask = node.ownMask ? node.object->GetComponent<Mask>() : nullptr;
    if (mask && !mask->showMaskGraphic) {
      return;
    }
    std::vector<Graphic*> graphics = node.object->GetComponents<Graphic>();
    if (graphics.empty()) {
      return;
    }
    std::array<Vector3, 4> corners = node.rect->WorldCorners();
    std::vector<UiClip> clips;
    for (const UiMaskEntry& entry : *node.masks) {
      std::array<Vector3, 4> c = entry.rect->WorldCorners();
      clips.push_back({entry.shape, c, Bounds(c)});
    }
    Matrix4x4 toWorld = node.object->transform.LocalToWorldMatrix();
    Rect rect = node.rect->GetRect();
    for (Graphic* graphic : graphics) {
      if (!graphic->IsActiveAndEnabled()) {
        continue;
      }
      Color color = graphic->DrawColor();
      // Group opacity multiplies in: alpha 0.5 in a group at 0.5 draws at 0.25. At zero the
      // graphic gets no item at all.
      color.a *= node.group.alpha;
      if (color.a <= 0) {
        continue;
      }
      UiDrawItem item;
      item.source = graphic;
      item.color = color;
      item.corners = corners;
      item.screenBounds = Bounds(corners);
      item.clips = clips;
      item.clipped = !clips.empty();
      if (item.clipped) {
        // Starts from a real mask, not from the default clipRect; intersecting with that first
        // mask again changes nothing.
        item.clipRect = clips.front().screenBounds;
        for (const UiClip& clip : clips) {
          item.clipRect = Intersect(item.clipRect, clip.screenBounds);
        }
      }
      HookCaller::Guard(graphic, "draw list",
                        [&] { graphic->FillDrawItem(item, rect, color, toWorld); });
      list.items.push_back(std::move(item));
    }
  });
  return list;
}

// Returns hits front to back: if canvas A draws a1, a2 and canvas B above it draws b1, b2, the
// order is b2, b1, a2, a1. World-space canvases are skipped.
std::vector<UiRaycastHit> UiSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<UiRaycastHit> hits;
  std::vector<Canvas*> roots = RootCanvases();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Canvas* canvas = *it;
    if (canvas->TopCanvas().renderMode != CanvasRenderMode::SCREEN_OVERLAY) {
      continue;
    }
    std::vector<UiRaycastHit> inCanvas;
    CanvasWalker::Walk(*canvas, [&](const UiNode& node) {
      if (!node.group.blocksRaycasts) {
        return;
      }
      for (Graphic* graphic : node.object->GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled() || !graphic->raycastTarget) {
          continue;
        }
        std::optional<Vector2> local = node.rect->ScreenPointToLocalPoint(screenPoint);
        // The graphic tests the local point and the masks the screen point, so a part that a mask
        // cuts away cannot be hit even inside the graphic's rect.
        if (local && graphic->IsHit(*local) &&
            CanvasWalker::InsideMasks(*node.masks, screenPoint)) {
          inCanvas.push_back({graphic, canvas});
        }
      }
    });
    hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
  }
  return hits;
}

// Null when nothing is hit; otherwise the frontmost graphic's owner, which may be a child of the
// control that handles the pointer.
SceneObject* UiSystem::RaycastTop(Vector2 screenPoint) {
  std::vector<UiRaycastHit> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : &hits.front().graphic->Owner();
}

}  // namespace engine
