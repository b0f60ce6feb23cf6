/*
 * Folds opacity groups into one state, from the outermost object inwards, starting fully opaque,
 * interactable and blocking.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {

CanvasGroup::State CanvasGroup::Apply(State outer, const CanvasGroup& group) {
  // Ignoring parents drops all that was gathered so far, including earlier groups on the same
  // object. This is why the order of application matters.
  State base = group.ignoreParentGroups ? State{} : outer;
  // Alpha 0.5 inside 0.5 gives 0.25; a flag switched off outside cannot be switched on again
  // further in.
  return {base.alpha * Mathf::Clamp01(group.alpha), base.interactable && group.interactable,
          base.blocksRaycasts && group.blocksRaycasts};
}

CanvasGroup::State CanvasGroup::ApplyObject(State outer, const SceneObject& object) {
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (group->IsActiveAndEnabled()) {
      outer = Apply(outer, *group);
    }
  }
  return outer;
}

CanvasGroup::State CanvasGroup::Effective(const SceneObject& object) {
  // Top-down, the same way a canvas walk combines them.
  std::vector<const SceneObject*> chain;
  for (const Transform* t = &object.transform; t; t = t->Parent()) {
    chain.push_back(&t->Owner());
  }
  State state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    state = ApplyObject(state, **it);
  }
  return state;
}

}  // namespace engine
