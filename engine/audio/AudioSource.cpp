/*
 * Tracks one source's playback as plain state, with no device needed. Play, Pause, UnPause, Stop
 * and SetTime change state_ and time_, and Advance moves time_ and every one-shot on by real
 * seconds times pitch. Enabling registers the source with the audio system and may start it;
 * disabling stops it before it is unregistered.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || !clip) {
    Log::Debug("AudioSource: Play ignored on \"" + TypeName() +
               (clip ? "\" (disabled or inactive)" : "\" (no clip)"));
    return;
  }
  // Play on a source already playing restarts it; only a paused one keeps its position. The new
  // startCount_ tells the backend to seek.
  if (state_ != AudioSourceState::PAUSED) {
    time_ = 0;
    ++startCount_;
  }
  state_ = AudioSourceState::PLAYING;
}

void AudioSource::Pause() {
  if (state_ == AudioSourceState::PLAYING) {
    state_ = AudioSourceState::PAUSED;
  }
}

void AudioSource::UnPause() {
  if (state_ == AudioSourceState::PAUSED) {
    state_ = AudioSourceState::PLAYING;
  }
}

void AudioSource::Stop() {
  state_ = AudioSourceState::STOPPED;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!IsActiveAndEnabled() || !oneShot) {
    Log::Debug("AudioSource: PlayOneShot ignored (disabled, inactive or no clip)");
    return;
  }
  OneShot shot{{}, volumeScale};
  shot.voice.id = AudioSystem::Current().NextVoiceId();
  shot.voice.clip = std::move(oneShot);
  shot.voice.startCount = 1;
  oneShots_.push_back(std::move(shot));
}

void AudioSource::SetTime(float seconds) {
  time_ = std::clamp(seconds, 0.0f, ClipLengthSeconds());
  ++startCount_;
}

// With distances 1 and 500, blend 0.5 and logarithmic roll-off, a listener at 4 gets 0.5 + 0.5 *
// 0.25 = 0.625.
float AudioSource::Attenuation(float distance) const {
  float near = std::max(0.0f, minDistance);
  float far = std::max(near, maxDistance);
  float positional;
  // Testing far first covers near == far, so the divisions below never see a zero divisor.
  if (distance >= far) {
    positional = 0;
  } else if (distance <= near) {
    positional = 1;
  } else if (rolloff == AudioRolloff::LINEAR) {
    positional = 1.0f - (distance - near) / (far - near);
  } else {
    positional = near / distance;
  }
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  return (1.0f - blend) + blend * positional;
}

void AudioSource::Advance(float seconds) {
  float rate = std::max(0.0f, pitch);
  if (state_ == AudioSourceState::PLAYING) {
    float length = ClipLengthSeconds();
    time_ += seconds * rate;
    // A 10 s loop at 10.5 wraps to 0.5 without touching startCount_, so the wrap causes no seek.
    // An empty clip skips fmod by zero and stops.
    if (loop && length > 0) {
      time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
      state_ = AudioSourceState::STOPPED;
      time_ = 0;
    }
  }
  for (OneShot& shot : oneShots_) {
    shot.voice.timeSeconds += seconds * rate;
  }
  std::erase_if(oneShots_, [](const OneShot& shot) {
    return shot.voice.timeSeconds >= shot.voice.clip->LengthSeconds();
  });
}

void AudioSource::OnEnabled() {
  AudioSystem& system = AudioSystem::Current();
  // The id is drawn once and kept when the source is enabled again.
  if (voiceId_ == 0) {
    voiceId_ = system.NextVoiceId();
  }
  system.Track(*this, true);
  if (playOnAwake && clip) {
    Play();
  }
}

void AudioSource::OnDisabled() {
  Stop();
  AudioSystem::Current().Track(*this, false);
}

}  // namespace engine
