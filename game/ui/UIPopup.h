// The scene-wide message popup: a title and a message shown on its panel for a while with fades
// (the panel's TimedPopup runs it and closes it). One per scene; the enabled one is Instance,
// which any code reaches through ShowPopup. A new message while one shows replaces the texts and
// timings but not the run. The component sits on an always-active parent of the panel.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/TextLocalizationManager.h"
#include "game/ui/TimedPopup.h"

namespace game {

class UIPopup final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(UIPopup)

  engine::Ref<engine::RectTransform> popupTransform;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> message;
  float defaultTime = 8;
  float defaultFadeTime = 0.2f;
  engine::Ref<TimedPopup> timedPopup;
  engine::Ref<TextLocalizationManager> localizationManager;

  // The enabled popup, or null.
  static UIPopup* Instance();

  // How a notice or a refused purchase is told: seconds shown and fade seconds.
  static constexpr float NOTICE_SECONDS = 8;
  static constexpr float NOTICE_FADE_SECONDS = 0.2f;

  // Instance's Show; nothing at all when there is no enabled popup.
  static void ShowPopup(std::string_view titleText, std::string_view messageText, bool localized,
                        float time, float fadeTime);
  // The one popup of a purchase the wallet refuses (the gas station, the dealer, ...): the two
  // localised texts for NOTICE_SECONDS with NOTICE_FADE_SECONDS fades.
  static void ShowRefusal(std::string_view titleId, std::string_view messageId);
  // With `localized`, both texts are identifiers looked up in the text table (when the scene has
  // a manager); otherwise they are shown as given.
  void Show(std::string_view titleText, std::string_view messageText, bool localized, float time,
            float fadeTime);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::string Resolve(std::string_view text, bool localized) const;
};

}  // namespace game
