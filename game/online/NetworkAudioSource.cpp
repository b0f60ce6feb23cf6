/*
 * Passes a sound source's state through OnSerializeView: the writing side sends the live values,
 * the reading side switches playback at once but keeps volume and pitch only as targets. OnFrame
 * then moves the source towards those targets, and only on objects driven remotely, so the owner's
 * own sound is left alone.
 */
#include "game/online/NetworkAudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/online/NetworkPresence.h"
#include "game/online/SyncRecords.h"

namespace game {

void NetworkAudioSource::OnCreated() {
  pv = engine::Ref<engine::NetworkIdentity>(NetworkPresence::IdentityOf(Owner()));
  source = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
  if (!pv || !source) {
    engine::Log::Warning("NetworkAudioSource: " + Owner().Name() + " has no " +
                         (pv ? "sound source" : "network identity above it") +
                         "; its sound is not shared");
    return;
  }
  pv->AddObserved(*this);
}

void NetworkAudioSource::OnEnabled() {
  source = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
  if (engine::AudioSource* s = source.Get()) {
    // The targets start at the source's own values; otherwise a remote copy would drift towards 1
    // before the first record arrives.
    volume = s->volume;
    pitch = s->pitch;
  }
}

void NetworkAudioSource::OnFrame() {
  engine::AudioSource* s = source.Get();
  if (!s || !NetworkPresence::DrivenRemotely(Owner())) {
    return;
  }
  // A 0.02 s frame closes 0.2 of the gap, so a volume of 0 heading for 0.5 becomes 0.1. From 0.1 s
  // upwards the clamp closes the gap exactly instead of overshooting.
  float share = std::clamp(engine::Time::DeltaTime() * FOLLOW_RATE, 0.0f, 1.0f);
  s->pitch += (pitch - s->pitch) * share;
  s->volume += (volume - s->volume) * share;
}

void NetworkAudioSource::OnSerializeView(engine::NetworkStream& stream,
                                         const engine::NetworkCallInfo&) {
  engine::AudioSource* s = source.Get();
  if (stream.IsWriting()) {
    // A record is written even without a source, because the reader expects one each time.
    SyncRecords::WriteSound(
        stream, s ? SyncRecords::Sound{s->IsPlaying(), s->volume, s->pitch} : SyncRecords::Sound{});
    return;
  }
  std::optional<SyncRecords::Sound> sound = SyncRecords::ReadSound(stream);
  if (!sound) {
    dropped_.Write(engine::LogLevel::WARNING, "NetworkAudioSource: a malformed sound record for " +
                                                  Owner().Name() + " was dropped");
    return;
  }
  if (!s) {
    return;
  }
  if (sound->playing && !s->IsPlaying()) {
    // A paused source goes on where it stopped.
    if (s->State() == engine::AudioSourceState::PAUSED) {
      s->UnPause();
    } else {
      s->Play();
    }
  } else if (!sound->playing && s->IsPlaying()) {
    s->Pause();
  }
  volume = sound->volume;
  pitch = sound->pitch;
}

}  // namespace game
