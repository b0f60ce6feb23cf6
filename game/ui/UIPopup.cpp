/*
 * Keeps one shared reference to the enabled message popup and routes the static calls to it.
 * Enabling records the instance, finds the timed child and hides the panel. A later Show fills in
 * the texts and timings and only then activates the panel, because activation is what starts the
 * fade run.
 */
#include "game/ui/UIPopup.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/core/ProcessState.h"

namespace game {

namespace {

engine::Ref<UIPopup>& CurrentInstance() {
  static ProcessWide<engine::Ref<UIPopup>> instance;
  return instance.Get();
}

}  // namespace

UIPopup* UIPopup::Instance() {
  return CurrentInstance().Get();
}

void UIPopup::ShowPopup(std::string_view titleText, std::string_view messageText, bool localized,
                        float time, float fadeTime) {
  if (UIPopup* popup = Instance()) {
    popup->Show(titleText, messageText, localized, time, fadeTime);
  }
}

void UIPopup::ShowRefusal(std::string_view titleId, std::string_view messageId) {
  ShowPopup(titleId, messageId, true, NOTICE_SECONDS, NOTICE_FADE_SECONDS);
}

void UIPopup::Show(std::string_view titleText, std::string_view messageText, bool localized,
                   float time, float fadeTime) {
  if (title) {
    title->text = Resolve(titleText, localized);
  }
  if (message) {
    message->text = Resolve(messageText, localized);
  }
  if (timedPopup) {
    timedPopup->fadeInTime = fadeTime;
    timedPopup->fadeOutTime = fadeTime;
    timedPopup->durationSeconds = time;
  }
  if (popupTransform) {
    popupTransform->Owner().SetActive(true);
  }
}

std::string UIPopup::Resolve(std::string_view text, bool localized) const {
  if (!localized || !localizationManager) {
    return std::string(text);
  }
  // A missing entry gives an empty text, not the identifier.
  return localizationManager->GetValue(text).value_or(std::string());
}

void UIPopup::OnCreated() {
  // A manager assigned beforehand is kept; the engine is searched only when there is none.
  if (!localizationManager) {
    localizationManager = engine::Engine::Current().FindComponent<TextLocalizationManager>();
  }
}

void UIPopup::OnEnabled() {
  // The popup enabled last takes over, even while another one is still enabled.
  CurrentInstance() = this;
  timedPopup = Owner().GetComponentInChildren<TimedPopup>(true);
  if (popupTransform) {
    popupTransform->Owner().SetActive(false);
  }
}

void UIPopup::OnDisabled() {
  // Only our own instance: the popup of an additional scene going away must not silence the
  // main scene's.
  if (Instance() == this) {
    CurrentInstance() = nullptr;
  }
}

}  // namespace game
