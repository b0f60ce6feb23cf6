/*
 * Keeps a list pairing each shown thumb with the control made for it, and works on that list every
 * late frame. Showing a thumb adds a pair, hiding it removes the pair, and the frame step first
 * drops pairs whose thumb is gone, then places the rest. Opacity runs separately: routines change
 * one shared value, interactiveUIAlpha, and push it to the thumbs, while a thumb shown later reads
 * the same value to start in step.
 */
#include "game/interaction/InteractiveCanvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/scene/Instantiate.h"
#include "game/core/GlobalEvents.h"
#include "game/interaction/InteractiveThumb.h"

namespace game {

bool InteractiveCanvas::IsThumbShown(const InteractiveThumb& thumb) const {
  return std::any_of(objects.begin(), objects.end(),
                     [&thumb](const auto& entry) { return entry.first.Get() == &thumb; });
}

engine::SceneObject* InteractiveCanvas::ShowInteractive(InteractiveThumb& thumb,
                                                        engine::SceneObject* controlTemplate) {
  // A thumb that already has a control gets that one back, so asking twice does not stack two
  // controls.
  for (const auto& [shown, control] : objects) {
    if (shown.Get() == &thumb && control) {
      return &control->Owner();
    }
  }
  engine::SceneObject* original = controlTemplate ? controlTemplate : defaultTemplate.Get();
  if (!original) {
    engine::Log::Error(
        engine::Format("InteractiveCanvas [{0}]: no control template for the thumb {1}",
                       Owner().Name(), thumb.Owner().Name()));
    return nullptr;
  }
  engine::Transform* parent = container ? &container->transform : &Owner().transform;
  engine::SceneObject& control = engine::Instantiate(*original, parent);
  objects.emplace_back(&thumb, control.GetOrAddComponent<engine::RectTransform>());
  return &control;
}

bool InteractiveCanvas::DestroyInteractive(InteractiveThumb& thumb) {
  auto it = std::find_if(objects.begin(), objects.end(),
                         [&thumb](const auto& entry) { return entry.first.Get() == &thumb; });
  if (it == objects.end()) {
    return false;
  }
  // The control may already be gone; the pair is still removed and counts as destroyed, so the
  // thumb can clear its own side.
  if (it->second) {
    engine::Destroy(it->second->Owner());
  }
  objects.erase(it);
  return true;
}

void InteractiveCanvas::SetInteractiveUIVisible(bool visible) {
  // Stopping comes first because it ends all routines of this component, the new fade included if
  // it were already started. The new fade begins at the current opacity, so reversing one halfway
  // does not jump.
  StopFades();
  StartRoutine(Fade(interactiveUIAlpha, visible ? MAX_ALPHA : MIN_ALPHA, FADE_TIME));
}

void InteractiveCanvas::HighlightInteractiveElements() {
  if (!highlighted) {
    StartRoutine(Highlight());
  }
}

engine::Camera* InteractiveCanvas::GetActiveCamera() {
  // The cached camera is kept while it is enabled and active, even if another becomes the main
  // one; the main camera is looked up again only after that.
  if (activeCamera && activeCamera->Enabled() && activeCamera->Owner().ActiveSelf() &&
      activeCamera->Owner().ActiveInHierarchy()) {
    return activeCamera.Get();
  }
  activeCamera = engine::Camera::Main();
  return activeCamera.Get();
}

void InteractiveCanvas::OnCreated() {
  canvas = Owner().GetComponent<engine::Canvas>();
}

void InteractiveCanvas::OnEnabled() {
  GlobalEvents::onInteractiveUIVisible.Add(this, &InteractiveCanvas::SetInteractiveUIVisible);
}

// Opacity stays where the stopped fade left it.
void InteractiveCanvas::OnDisabled() {
  GlobalEvents::onInteractiveUIVisible.Remove(this, &InteractiveCanvas::SetInteractiveUIVisible);
  StopFades();
}

void InteractiveCanvas::OnLateFrame() {
  DropGoneThumbs();
  engine::Camera* camera = GetActiveCamera();
  if (!camera) {
    return;
  }
  const engine::Transform& cameraTransform = camera->Owner().transform;
  const float belowScreen = 2.0f * static_cast<float>(engine::Screen::Height());
  // Controls whose thumbs lie close together (a car's seen from behind) never stack: each keeps
  // off the HUD and off the controls placed before it.
  clearOf_ = keepOut;
  // Pairs are placed in the order they were shown, so an earlier control keeps its spot and later
  // ones move around it.
  for (const auto& [thumb, control] : objects) {
    if (!thumb || !control) {
      continue;
    }
    const engine::Vector3 world = thumb->SelfTransform().Position();
    position = camera->WorldToScreenPoint(world);
    // A negative dot product means the thumb is behind the camera, where its projected point is
    // meaningless. Such a control is moved out of sight and not added to clearOf_, so it takes no
    // room from visible ones.
    if (engine::Vector3::Dot(cameraTransform.Forward(), world - cameraTransform.Position()) < 0) {
      position.y = belowScreen;
    } else {
      // In view, a control stays whole on the screen and off the HUD's controls.
      const engine::Vector2 screen{static_cast<float>(engine::Screen::Width()),
                                   static_cast<float>(engine::Screen::Height())};
      const engine::Vector2 half = control->GetRect().Size() * 0.5f;
      // A control 100 wide on a 1920 screen keeps its centre between 50 and 1870. The inner max
      // keeps the upper bound from dropping below the lower one, which std::clamp forbids, when a
      // control is larger than the screen.
      position.x = std::clamp(position.x, half.x, std::max(half.x, screen.x - half.x));
      position.y = std::clamp(position.y, half.y, std::max(half.y, screen.y - half.y));
      const engine::Vector2 clear = KeepClear({position.x, position.y}, half, clearOf_, screen);
      position.x = clear.x;
      position.y = clear.y;
      clearOf_.push_back(control);
    }
    control->Owner().transform.SetPosition(position);
  }
}

void InteractiveCanvas::StopFades() {
  StopAllRoutines();
  // A highlight cut short must not block the next one.
  highlighted = false;
}

void InteractiveCanvas::ApplyAlpha() {
  for (const auto& [thumb, control] : objects) {
    if (thumb && !thumb->ignoreCanvasAlpha) {
      thumb->SetAlpha(interactiveUIAlpha);
    }
  }
}

// Moves the shared opacity linearly; from 0.01 to 0.8 over 0.5 seconds it is 0.405 at 0.25. The
// value of seconds must be above zero, since the timer is divided by it.
engine::Routine InteractiveCanvas::Fade(float from, float to, float seconds) {
  float timer = 0;
  while (timer <= seconds) {
    interactiveUIAlpha = from + std::clamp(timer / seconds, 0.0f, 1.0f) * (to - from);
    ApplyAlpha();
    const float frameSeconds = engine::Time::DeltaTime();
    co_await engine::WaitSeconds{frameSeconds};
    timer += frameSeconds;
  }
}

// Lasts about eight seconds: half a second up, seven held, half a second down. The flag stays set
// throughout, which is what turns away further requests.
engine::Routine InteractiveCanvas::Highlight() {
  highlighted = true;
  co_await engine::WaitFrame{};
  co_await Fade(MIN_ALPHA, MAX_ALPHA, FADE_TIME);
  co_await engine::WaitSeconds{HIGHLIGHT_TIME};
  co_await Fade(MAX_ALPHA, MIN_ALPHA, FADE_TIME);
  highlighted = false;
}

// Covers thumbs destroyed without being hidden first, whose controls would otherwise stay on
// screen with nothing to follow.
void InteractiveCanvas::DropGoneThumbs() {
  std::erase_if(objects, [](const auto& entry) {
    if (entry.first) {
      return false;
    }
    if (entry.second) {
      engine::Destroy(entry.second->Owner());
    }
    return true;
  });
}

}  // namespace game
