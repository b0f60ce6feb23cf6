/*
 * Every change of the pause goes through SetPause, both on creation and on focus loss; it sets
 * time scale, panel and volume from the new value alone, so nothing has to be remembered for
 * resuming.
 */
#include "game/core/GamePause.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

bool ConnectedOnline() {
  engine::NetworkService* service = engine::NetworkService::Find();
  return service != nullptr && service->IsConnected();
}

}  // namespace

void GamePause::SetPause(bool value) {
  paused_ = value;
  // Connected with pauseInMultiplayer off, value true still gives scale 1, while panel and volume
  // change as usual.
  const bool stopTime = value && (!ConnectedOnline() || pauseInMultiplayer);
  engine::Time::SetTimeScale(stopTime ? 0.0f : 1.0f);
  if (engine::RectTransform* panel = pauseUI.Get()) {
    panel->Owner().SetActive(value);
  }
  engine::AudioListener::SetVolume(value ? audioVolumeAtPause : 1.0f);
  onGamePaused(value);
}

void GamePause::OnApplicationFocus(bool focused) {
  MobileBehaviour::OnApplicationFocus(focused);
  // Testing paused_ keeps a focus loss during a pause from raising onGamePaused again.
  if (!focused && !paused_ && !engine::Input::IsKeyboardVisible()) {
    SetPause(true);
  }
}

void GamePause::OnCreated() {
  SetPause(false);
}

}  // namespace game
