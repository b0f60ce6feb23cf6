// The output that plays voices: OpenAL on a device, or the null backend that plays nothing.
// Each frame the audio system calls BeginFrame, Submit for every live voice, then EndFrame,
// which lets the backend stop whatever was not submitted.
#pragma once

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // True when sound really reaches a device.
  virtual bool HasDevice() const = 0;
  virtual void BeginFrame() {}
  virtual void Submit(const AudioVoice& voice) = 0;
  virtual void EndFrame() {}
};

}  // namespace engine
