// The audio step of the frame: keeps the enabled sources and listeners, moves every source's
// play position on by the frame's real time, works out what each voice sounds like from the
// listener (master volume, roll-off, direction) and hands the voices to the backend. One per
// engine, added on first use with the null backend; the windowed app opens a device with
// OpenDevice. Never fails for want of a device.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  static AudioSystem& Current();

  // Tries the default OpenAL device; keeps the null backend (one log line) when there is none.
  // Returns whether a device is in use.
  bool OpenDevice();
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() const { return *backend_; }

  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  AudioListener* Listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
  const std::vector<AudioSource*>& Sources() const { return sources_; }

  // Advances and submits; called at the end of every frame.
  void Update(float realSeconds);
  void OnEndOfFrame() override;

  std::uint64_t NextVoiceId() { return ++lastVoiceId_; }
  void Track(AudioSource& source, bool enabled);
  void Track(AudioListener& listener, bool enabled);

 private:
  std::unique_ptr<AudioBackend> backend_;
  float masterVolume_ = 1.0f;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::uint64_t lastVoiceId_ = 0;
};

}  // namespace engine
