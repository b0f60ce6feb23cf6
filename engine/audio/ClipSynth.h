// A small synthesiser for the clips the game needs without sound files: oscillators, noise,
// envelopes and the stock sounds built from them. Looping clips (engine, siren, alarm) hold a
// whole number of cycles of every partial, so they loop without a click. Deterministic: the
// same call gives the same samples.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { SINE, SQUARE, SAW, TRIANGLE };

class ClipSynth {
 public:
  static constexpr int SAMPLE_RATE = 22050;

  // A mono clip of `seconds` whose sample at time t (seconds) is `voice(t)`, clamped to -1..1.
  static std::shared_ptr<AudioClip> Render(std::string name, float seconds,
                                           const std::function<float(float)>& voice);
  // One oscillator period at phase 0..1.
  static float Oscillator(Waveform waveform, float phase);
  // A steady tone with short fades at both ends.
  static std::shared_ptr<AudioClip> Tone(std::string name, float frequencyHz, float seconds,
                                         Waveform waveform = Waveform::SINE, float volume = 0.5f);
  static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume = 0.5f);

  // Stock sounds.
  static std::shared_ptr<AudioClip> EngineLoop();
  static std::shared_ptr<AudioClip> Horn();
  static std::shared_ptr<AudioClip> DoorOpen();
  static std::shared_ptr<AudioClip> DoorClose();
  static std::shared_ptr<AudioClip> Coin();
  static std::shared_ptr<AudioClip> Alarm();
  static std::shared_ptr<AudioClip> Siren();
  static std::shared_ptr<AudioClip> Splash();
  static std::shared_ptr<AudioClip> Click();
};

}  // namespace engine
