/*
 * Passes volume and listener queries to the current engine's AudioSystem, and registers the
 * component there while it is enabled so that it can be chosen as listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::Volume() {
  return AudioSystem::Current().MasterVolume();
}
void AudioListener::SetVolume(float volume) {
  AudioSystem::Current().SetMasterVolume(volume);
}
AudioListener* AudioListener::Current() {
  return AudioSystem::Current().Listener();
}

void AudioListener::OnEnabled() {
  AudioSystem::Current().Track(*this, true);
}
void AudioListener::OnDisabled() {
  AudioSystem::Current().Track(*this, false);
}

}  // namespace engine
