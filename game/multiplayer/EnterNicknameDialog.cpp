/*
 * Fills the nickname field on enabling, and on OK settles the name and starts the mission.
 * OnCreated looks for the links left unset among the parents, the children and the own object.
 * EnterNickname passes the entry through NicknameFrom, which falls back to the stored name, so the
 * mission starts whatever was typed.
 */
#include "game/multiplayer/EnterNicknameDialog.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameState.h"
#include "game/online/PeerText.h"

namespace game {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "é" as two bytes counts as
// one.
int CodePoints(std::string_view text) {
  int n = 0;
  for (char c : text) {
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return n;
}

}  // namespace

std::string EnterNicknameDialog::NicknameFrom(std::string_view entered, const std::string& stored) {
  // 72 bytes: 16 characters of up to four bytes each, and 8 spare for blanks around them.
  std::string clean = PeerText::Clean(entered, 4 * MAX_LENGTH + 8);
  size_t first = 0;
  while (first < clean.size() && IsSpace(clean[first])) {
    ++first;
  }
  size_t last = clean.size();
  while (last > first && IsSpace(clean[last - 1])) {
    --last;
  }
  std::string name = clean.substr(first, last - first);
  const int length = CodePoints(name);
  // An entry of blanks only is trimmed to nothing, so its length 0 falls under MIN_LENGTH and the
  // stored name stays.
  if (length < MIN_LENGTH || length > MAX_LENGTH || PeerText::HasControl(name)) {
    return stored;
  }
  return name;
}

void EnterNicknameDialog::OnCreated() {
  if (!ui) {
    ui = Owner().GetComponentInParent<MissionUI>(true);
  }
  if (!nicknameField) {
    nicknameField = Owner().GetComponentInChildren<engine::InputField>(true);
  }
  if (!selfUI) {
    selfUI = Owner().GetComponent<GUIGroup>();
  }
  if (nicknameField) {
    nicknameField->SetCharacterLimit(MAX_LENGTH);
  }
}

void EnterNicknameDialog::OnEnabled() {
  if (nicknameField) {
    nicknameField->SetTextWithoutNotify(GameState::Nickname());
  }
}

void EnterNicknameDialog::EnterNickname() {
  if (nicknameField) {
    const std::string stored = GameState::Nickname();
    const std::string name = NicknameFrom(nicknameField->GetText(), stored);
    if (name != stored) {
      GameState::SetNickname(name);
    }
    nicknameField->SetTextWithoutNotify(name);
  }
  if (ui) {
    ui->OnStartMission();
  } else {
    engine::Log::Warning("EnterNicknameDialog: no mission panel among its parents");
  }
  if (selfUI) {
    selfUI->Hide();
  }
}

void EnterNicknameDialog::Cancel() {
  if (selfUI) {
    selfUI->Hide();
  }
}

void EnterNicknameDialog::Show() {
  if (selfUI) {
    selfUI->Show();
  }
}

}  // namespace game
