// The OpenAL Soft output: one AL source per voice, one AL buffer per clip. Gains arrive worked
// out, so OpenAL's own distance model is off and positions only pan (listener-relative).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
 public:
  // Null when no device can be opened.
  static std::unique_ptr<OpenAlBackend> Open();
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  bool HasDevice() const override { return true; }
  void BeginFrame() override;
  void Submit(const AudioVoice& voice) override;
  void EndFrame() override;

  // What OpenAL holds now, for tests and the log: voices with an AL source, and those playing.
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  int PlayingVoiceCount() const;
  int BufferCount() const { return static_cast<int>(buffers_.size()); }
  // True when OpenAL reported an error since the last call.
  bool TakeError() const;

 private:
  struct Device;
  struct Voice {
    unsigned source = 0;
    const AudioClip* clip = nullptr;
    std::uint64_t startCount = 0;
    bool paused = false;
    bool seen = false;
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned buffer = 0;
  };

  explicit OpenAlBackend(std::unique_ptr<Device> device);
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  void Release(Voice& voice);
  void DropDeadBuffers();

  std::unique_ptr<Device> device_;
  std::unordered_map<std::uint64_t, Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace engine
