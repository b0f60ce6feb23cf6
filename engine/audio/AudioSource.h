// A sound source on an object: a clip with volume, pitch, loop, spatial blend (0 plain 2D,
// 1 fully positional), minimum and maximum distance and a roll-off curve. States: stopped,
// playing, paused. Play resumes after Pause and starts from the top otherwise; the clip ends
// by itself unless it loops. IsPlaying is false while paused and ignores one-shots, which play
// over whatever is playing and leave the clip alone. Sources keep running while the game is
// paused (they follow real time). Play-on-awake sources start when they become enabled and
// active; disabling a source stops it. Gain, distance and state are kept without a device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

enum class AudioRolloff {
  LOGARITHMIC,  // minDistance / distance from the minimum distance on, silent from the maximum
  LINEAR,       // full at the minimum distance, falling straight to silence at the maximum
};

enum class AudioSourceState { STOPPED, PLAYING, PAUSED };

class AudioSource final : public Component {
 public:
  CITYDRIVE_COMPONENT(AudioSource)
  AudioSource() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("clip", &AudioSource::clip);
    v("volume", &AudioSource::volume);
    v("pitch", &AudioSource::pitch);
    v("loop", &AudioSource::loop);
    v("playOnAwake", &AudioSource::playOnAwake);
    v("mute", &AudioSource::mute);
    v("spatialBlend", &AudioSource::spatialBlend);
    v("minDistance", &AudioSource::minDistance);
    v("maxDistance", &AudioSource::maxDistance);
    v("rolloff", &AudioSource::rolloff);
    v("stereoPan", &AudioSource::stereoPan);
    v("bypassEffects", &AudioSource::bypassEffects);
    v("bypassListenerEffects", &AudioSource::bypassListenerEffects);
    v("bypassReverbZones", &AudioSource::bypassReverbZones);
  }
  CITYDRIVE_COPY_BY_FIELDS(AudioSource, Component)

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloff rolloff = AudioRolloff::LOGARITHMIC;
  float stereoPan = 0.0f;  // kept; a fully positional source is panned by its position
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;

  // Needs an enabled source on an active object and a clip; otherwise nothing happens.
  void Play();
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

  bool IsPlaying() const { return state_ == AudioSourceState::PLAYING; }
  AudioSourceState State() const { return state_; }
  // Position in the clip in seconds; setting it is clamped to the clip and makes the player seek.
  float Time() const { return time_; }
  void SetTime(float seconds);
  float ClipLengthSeconds() const { return clip ? clip->LengthSeconds() : 0.0f; }
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

  // The share of `volume` that reaches a listener `distance` metres away (roll-off and spatial
  // blend, without the master volume).
  float Attenuation(float distance) const;
  // The gain worked out for the last frame, master volume included.
  float LastGain() const { return lastGain_; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    AudioVoice voice;
    float volumeScale;
  };

  // Moves the play positions on by `seconds` of real time.
  void Advance(float seconds);

  AudioSourceState state_ = AudioSourceState::STOPPED;
  float time_ = 0;
  std::uint64_t voiceId_ = 0;
  std::uint64_t startCount_ = 0;
  std::vector<OneShot> oneShots_;
  float lastGain_ = 0;
};

}  // namespace engine
