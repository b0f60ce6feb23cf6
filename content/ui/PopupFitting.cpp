/*
 * Fetches each component or adds it where absent, so fitting the same two objects again reuses
 * what they carry and only sets the links, the default time of 8 and the 0.2 fade anew.
 */
#include "content/ui/PopupFitting.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TimedPopup.h"

namespace game {

UIPopup& PopupFitting::FitPopup(engine::SceneObject& holder, engine::SceneObject& panel,
                                engine::Text& title, engine::Text& message) {
  panel.GetOrAddComponent<engine::CanvasGroup>();
  TimedPopup& run = *panel.GetOrAddComponent<TimedPopup>();
  UIPopup& popup = *holder.GetOrAddComponent<UIPopup>();
  popup.popupTransform = panel.GetOrAddComponent<engine::RectTransform>();
  popup.title = &title;
  popup.message = &message;
  popup.timedPopup = &run;
  popup.defaultTime = 8;
  popup.defaultFadeTime = 0.2f;
  return popup;
}

}  // namespace game
