// Asks for the player's nickname before an online mission starts: shown at the mission's start
// volume with the stored name filled in. OK keeps the trimmed entry when it is 3 to 16
// characters of printable text (anything else keeps the stored name, so nobody is ever shown a
// blank tag), then starts the mission; Cancel only hides the dialog.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "game/missions/MissionUI.h"
#include "game/ui/GUIGroup.h"

namespace game {

class EnterNicknameDialog final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(EnterNicknameDialog)

  static constexpr int MIN_LENGTH = 3;
  static constexpr int MAX_LENGTH = 16;

  engine::Ref<MissionUI> ui;
  engine::Ref<engine::InputField> nicknameField;
  engine::Ref<GUIGroup> selfUI;

  void EnterNickname();
  void Cancel();
  void Show();

  // The name kept for an entry: the trimmed entry when valid, else `stored`.
  static std::string NicknameFrom(std::string_view entered, const std::string& stored);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
};

}  // namespace game
