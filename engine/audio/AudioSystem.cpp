/*
 * Mixes the frame: for each tracked source it computes gain and direction relative to the
 * listener, submits the clip and one-shots to the backend, then advances the source. OnEndOfFrame
 * drives this through Update. Sources and listeners are held as plain pointers that the components
 * add and remove through Track as they are enabled and disabled. The backend pointer is kept
 * non-null, so Update uses it without a check.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Membership.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() {
  return Engine::Current().GetOrAddSystem<AudioSystem>();
}

bool AudioSystem::OpenDevice() {
  // The device is opened before the current backend is replaced, so a failure leaves that one in
  // use.
  std::unique_ptr<OpenAlBackend> device = OpenAlBackend::Open();
  if (!device) {
    Log::Info("Audio: no sound device, playing silently");
    return false;
  }
  backend_ = std::move(device);
  return true;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Null selects the silent backend.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = Mathf::Clamp01(volume);
}

void AudioSystem::Update(float realSeconds) {
  AudioListener* listener = Listener();
  Vector3 listenerPosition;
  Quaternion listenerRotation;
  // The inverse rotation turns world offsets into the listener's own frame.
  if (listener) {
    listenerPosition = listener->OwnerTransform().Position();
    listenerRotation = Quaternion::Inverse(listener->OwnerTransform().Rotation());
  }
  backend_->BeginFrame();
  // Voices go out at the position they start the frame at; then time moves on.
  for (AudioSource* source : sources_) {
    Vector3 offset = source->OwnerTransform().Position() - listenerPosition;
    // Without a listener, or when muted, the gain is 0 but voices are still submitted and keep
    // advancing, so a sound heard again later is at the right position.
    float audible = listener && !source->mute ? masterVolume_ : 0.0f;
    // Master volume 0.5, source volume 0.8 and attenuation 0.25 give 0.1. A negative source volume
    // counts as 0, while values above 1 amplify.
    float gain = audible * std::max(0.0f, source->volume) * source->Attenuation(offset.Length());
    source->lastGain_ = gain;
    Vector3 direction =
        (listenerRotation * offset).Normalized() * Mathf::Clamp01(source->spatialBlend);
    // Takes the voice by value, so filling in this frame's gain and direction leaves the stored
    // one-shot unchanged.
    auto submit = [&](AudioVoice voice, float gainScale) {
      voice.gain = gain * gainScale;
      voice.pitch = source->pitch;
      voice.listenerDirection = direction;
      backend_->Submit(voice);
    };
    // Paused voices are submitted as well, because a voice left out of a frame counts as ended.
    if (source->state_ != AudioSourceState::STOPPED && source->clip) {
      AudioVoice voice;
      voice.id = source->voiceId_;
      voice.clip = source->clip;
      voice.state =
          source->state_ == AudioSourceState::PLAYING ? VoiceState::PLAYING : VoiceState::PAUSED;
      voice.timeSeconds = source->time_;
      voice.startCount = source->startCount_;
      voice.loop = source->loop;
      submit(voice, 1.0f);
    }
    for (const AudioSource::OneShot& shot : source->oneShots_) {
      submit(shot.voice, shot.volumeScale);
    }
    // Must follow the submissions: Advance erases finished one-shots, and one shorter than the
    // frame would otherwise vanish without being submitted.
    source->Advance(realSeconds);
  }
  backend_->EndFrame();
}

void AudioSystem::OnEndOfFrame() {
  // Unscaled time keeps sounds moving when the game's time scale is changed.
  Update(Time::UnscaledDeltaTime());
}

void AudioSystem::Track(AudioSource& source, bool enabled) {
  SetMembership(sources_, source, enabled);
}

// The front of this list is the listener in use, so its order decides which of several is heard.
void AudioSystem::Track(AudioListener& listener, bool enabled) {
  SetMembership(listeners_, listener, enabled);
}

}  // namespace engine
