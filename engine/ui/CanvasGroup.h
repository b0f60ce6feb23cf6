// An opacity group: multiplies the alpha of every graphic in its subtree and can make the
// subtree's controls non-interactable or let pointers pass through it. Nested groups multiply
// and combine, unless a group ignores the groups above it. Alpha is clamped to 0..1 when used.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup final : public Component {
 public:
  CITYDRIVE_COMPONENT(CanvasGroup)

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // `outer` with this group applied (the groups on one object apply in component order).
  static State Apply(State outer, const CanvasGroup& group);
  // Every enabled group of `object` on `outer`.
  static State ApplyObject(State outer, const SceneObject& object);
  // What the enabled groups on `object` and its parents give it.
  static State Effective(const SceneObject& object);
};

}  // namespace engine
