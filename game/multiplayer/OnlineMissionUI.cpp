#include "game/multiplayer/OnlineMissionUI.h"

namespace game {

std::string OnlineMissionUI::CountdownText(int countDown) {
  return countDown <= 0 ? "GO" : std::to_string(countDown);
}

void OnlineMissionUI::SetCountdown(int countDown) {
  if (countdownUI) {
    countdownUI->Show();
  }
  if (countdownText) {
    countdownText->text = CountdownText(countDown);
  }
}

void OnlineMissionUI::HideCountdown() {
  if (countdownUI) {
    countdownUI->Hide();
  }
}

}  // namespace game
