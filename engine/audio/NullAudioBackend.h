// The backend with no device (headless runs, CI, a machine without sound): it plays nothing
// and remembers the voices of the last frame, so tests can see what would be heard.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  bool HasDevice() const override { return false; }
  void BeginFrame() override { pending_.clear(); }
  void Submit(const AudioVoice& voice) override { pending_.push_back(voice); }
  void EndFrame() override { lastFrame_.swap(pending_); }

  const std::vector<AudioVoice>& LastFrame() const { return lastFrame_; }

 private:
  std::vector<AudioVoice> pending_;
  std::vector<AudioVoice> lastFrame_;
};

}  // namespace engine
