/*
 * Shows and hides a panel by switching its object on and off around a fade routine. Show and Hide
 * decide between an instant change and a fade, and SetVisible passes on to them when there is
 * something to change. The object stays active while it fades out, so fadingOut_ marks that state.
 */
#include "game/ui/GUIGroup.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"

namespace game {

GUIGroup::GUIGroup() {
  // The casts pick the overloads without a delay. The names must match the strings given to Invoke
  // in the delayed versions.
  DefineOperation("Show", static_cast<void (GUIGroup::*)()>(&GUIGroup::Show));
  DefineOperation("Hide", static_cast<void (GUIGroup::*)()>(&GUIGroup::Hide));
}

engine::CanvasGroup& GUIGroup::Group() {
  if (!group) {
    group = Owner().GetOrAddComponent<engine::CanvasGroup>();
  }
  return *group;
}

bool GUIGroup::IsShown() const {
  return Owner().ActiveSelf();
}

void GUIGroup::Show() {
  if (IsShown()) {
    if (fadingOut_) {
      fadingOut_ = false;
      if (fade && Owner().ActiveInHierarchy()) {
        StartFadeIn(Group().alpha);
      } else {
        Group().alpha = 1;
      }
    }
    return;
  }
  Owner().SetActive(true);
  if (fade && Owner().ActiveInHierarchy()) {
    StartFadeIn();
  } else {
    Group().alpha = 1;
  }
}

void GUIGroup::Show(float delaySeconds) {
  Invoke("Show", delaySeconds);
}

void GUIGroup::Hide() {
  StopAllRoutines();
  fadingOut_ = false;
  if (!IsShown()) {
    return;
  }
  if (!fade || !Owner().ActiveInHierarchy()) {
    Owner().SetActive(false);
    return;
  }
  fadingOut_ = true;
  StartRoutine(Fade(1, 0, useScale ? maxScale : 1, useScale ? minScale : 1, [this] {
    StopAllRoutines();
    fadingOut_ = false;
    Owner().SetActive(false);
  }));
}

void GUIGroup::Hide(float delaySeconds) {
  Invoke("Hide", delaySeconds);
}

void GUIGroup::SetVisible(bool visible) {
  // During a fade-out IsShown() is still true, so a request to show must get past this test to
  // reach Show.
  if (visible == IsShown() && !(visible && fadingOut_)) {
    return;
  }
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

void GUIGroup::OnEnabled() {
  if (!autoShow) {
    return;
  }
  if (fade) {
    StartFadeIn();
  } else {
    Group().alpha = 1;
  }
}

void GUIGroup::StartFadeIn(float from) {
  // Two fades at once would both write the opacity, so a running one is stopped first.
  StopAllRoutines();
  StartRoutine(Fade(from, 1, useScale ? minScale : 1, useScale ? maxScale : 1, nullptr));
}

engine::Routine GUIGroup::Fade(float from, float to, float fromScale, float toScale,
                               Delegate onEnd) {
  const float step = engine::Time::FixedDeltaTime();
  float clock = 0;
  Group().alpha = from;
  co_await engine::WaitFrame{};
  while (clock <= fadeDuration) {
    co_await engine::WaitSeconds{step};
    clock += step;
    // The clock is tested before a step is added and can pass the end, hence the clamp. Fading out
    // over 0.1 s, a clock of 0.04 gives t = 0.4 and opacity 0.6. A duration of 0 takes one step
    // straight to the end value.
    float t = fadeDuration > 0 ? std::clamp(clock / fadeDuration, 0.0f, 1.0f) : 1.0f;
    Group().alpha = from + (to - from) * t;
    if (useScale) {
      float scale = fromScale + (toScale - fromScale) * t;
      OwnerTransform().SetLocalScale(engine::Vector3{scale, scale, scale});
    }
  }
  co_await engine::WaitFrame{};
  if (onEnd) {
    onEnd();
  }
}

}  // namespace game
