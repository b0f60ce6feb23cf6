/*
 * Passes play, stop and one-shot requests to the audio source found at creation, testing on each
 * call that there is one.
 */
#include "game/interaction/Horn.h"

#include "engine/core/SceneObject.h"

namespace game {

void Horn::OnCreated() {
  source = Owner().GetComponent<engine::AudioSource>();
}

void Horn::Play() {
  if (engine::AudioSource* s = source.Get()) {
    s->Play();
  }
}

void Horn::Stop() {
  if (engine::AudioSource* s = source.Get()) {
    s->Stop();
  }
}

void Horn::PlayOnShot() {
  if (engine::AudioSource* s = source.Get()) {
    s->PlayOneShot(s->clip);
  }
}

}  // namespace game
