// A sound as PCM samples in memory: interleaved float frames in -1..1 at a sample rate, one or
// two channels. Made by the synthesiser or read from a WAV file. A clip shared by many sources
// is one buffer; it is treated as immutable once a source plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Trackable.h"

namespace engine {

class AudioClip final : public Trackable {
 public:
  // Channels outside 1-2 become 1 and a sample rate below 1 becomes 22050, with a log line.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                           std::vector<float> samples);
  // PCM (8, 16, 24 or 32 bit) or 32-bit float WAV, mono or stereo. Null and one log line
  // naming the file and the fault when it cannot be read.
  static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path);
  // A WAV file of the content folder by resource name ("Sounds/Horn" or "Sounds/Horn.wav");
  // null and a log line when there is none or it cannot be read.
  static std::shared_ptr<AudioClip> Load(std::string_view name);
  // The same from bytes; `origin` names them in the log line.
  static std::shared_ptr<AudioClip> DecodeWav(const std::vector<std::uint8_t>& bytes,
                                              const std::string& origin);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  // Frames: one sample per channel.
  int FrameCount() const { return static_cast<int>(samples_.size()) / channels_; }
  float LengthSeconds() const { return static_cast<float>(FrameCount()) / sampleRate_; }
  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace engine
