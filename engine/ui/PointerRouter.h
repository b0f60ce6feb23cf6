// Turns pointer samples into pointer events. A press goes to the first object with a down
// handler (or else a click handler) above the top-most hit; the drag handler above the hit
// takes the drag once the pointer has moved dragThresholdPixels from the press; when the drag
// belongs to another object the press is released without a click. A release over the pressed
// object clicks it. Enter and exit follow the hovered element. Each pointer id is separate.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class UiSystem;

class PointerRouter {
 public:
  explicit PointerRouter(UiSystem& ui) : ui_(ui) {}

  void Route(const PointerSample& sample);
  // Wheel notches to the scroll handler above the element under `position`.
  void RouteScroll(int pointerId, Vector2 position, Vector2 notches);
  bool IsOverUi(int pointerId) const;

  // The object, from `start` up through its parents, that has an enabled handler H.
  template <class H>
  static SceneObject* FindHandler(SceneObject* start);
  // Calls every enabled handler H on `object`; false when it has none.
  template <class H, class F>
  static bool ExecuteOn(SceneObject* object, F&& call);

 private:
  struct Pointer {
    PointerEventData data;
    std::vector<Ref<SceneObject>> entered;
    bool pressed = false;
    bool placed = false;
  };

  void UpdateHover(Pointer& pointer, SceneObject* hit);
  void Press(Pointer& pointer, SceneObject* hit);
  void ProcessDrag(Pointer& pointer);
  void Release(Pointer& pointer, SceneObject* hit, bool completed);

  UiSystem& ui_;
  std::map<int, Pointer> pointers_;
};

template <class H>
SceneObject* PointerRouter::FindHandler(SceneObject* start) {
  for (Transform* t = start ? &start->transform : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->Owner().Components()) {
      if (!c->IsDestroying() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) {
        return &t->Owner();
      }
    }
  }
  return nullptr;
}

template <class H, class F>
bool PointerRouter::ExecuteOn(SceneObject* object, F&& call) {
  if (!object) {
    return false;
  }
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object->Components()) {
    if (!c->IsDestroying() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) {
      handlers.emplace_back(c.get());
    }
  }
  // A handler may disable the next one; each is checked again just before its call.
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled()) {
      HookCaller::Guard(c, "pointer event", [&] { call(*dynamic_cast<H*>(c)); });
    }
  }
  return !handlers.empty();
}

}  // namespace engine
