/*
 * Generates the game's sounds from formulas instead of files. Each sound supplies a function from
 * time in seconds to amplitude, and Render samples it into a mono clip. The functions combine
 * Oscillator, Sine and the noise helpers with an Envelope or an exponential decay. They depend on
 * time alone, so the same call yields the same samples.
 */
#include "engine/audio/ClipSynth.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float TWO_PI = 2.0f * Mathf::PI;

// A fixed pseudo-random sequence in -1..1 indexed by sample, so clips are reproducible.
float NoiseAt(std::uint32_t n) {
  // Hashes the index with unsigned arithmetic, where overflow wraps by definition.
  n = (n << 13) ^ n;
  n = n * (n * n * 15731u + 789221u) + 1376312589u;
  // The mask keeps 31 bits, mapping 0 to 1, 0x40000000 to 0 and the largest value to about -1.
  return 1.0f - static_cast<float>(n & 0x7fffffffu) / 1073741824.0f;
}

float NoiseAtTime(float t) {
  return NoiseAt(static_cast<std::uint32_t>(t * ClipSynth::SAMPLE_RATE));
}

// Rises over `attack` seconds, holds, then falls over the last `release` seconds.
float Envelope(float t, float seconds, float attack, float release) {
  // A zero attack or release means no ramp and also avoids dividing by zero. With a length of 0.6
  // and a release of 0.05, t = 0.575 gives a falling factor of 0.5.
  float up = attack > 0 ? Mathf::Clamp01(t / attack) : 1.0f;
  float down = release > 0 ? Mathf::Clamp01((seconds - t) / release) : 1.0f;
  return up * down;
}

float Sine(float frequency, float t) {
  return std::sin(TWO_PI * frequency * t);
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Render(std::string name, float seconds,
                                             const std::function<float(float)>& voice) {
  // At least one frame is made, so a zero or negative length still yields a non-empty clip.
  int frames = std::max(1, static_cast<int>(std::lround(seconds * SAMPLE_RATE)));
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    // Clamping lets a voice function add layers without staying within full scale itself. Time
    // runs from 0 up to, but not including, the end.
    samples[static_cast<size_t>(i)] =
        Mathf::Clamp(voice(static_cast<float>(i) / SAMPLE_RATE), -1.0f, 1.0f);
  }
  return AudioClip::Create(std::move(name), SAMPLE_RATE, 1, std::move(samples));
}

float ClipSynth::Oscillator(Waveform waveform, float phase) {
  // Phase counts cycles, not radians, and only its fraction matters: 2.25 and -0.75 both become
  // 0.25.
  phase -= std::floor(phase);
  switch (waveform) {
    case Waveform::SINE:
      return std::sin(TWO_PI * phase);
    case Waveform::SQUARE:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::SAW:
      return 2.0f * phase - 1.0f;
    case Waveform::TRIANGLE:
      // Rises from -1 at phase 0 to 1 at 0.5 and falls back, crossing zero at 0.25 and 0.75.
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
  }
  return 0;
}

std::shared_ptr<AudioClip> ClipSynth::Tone(std::string name, float frequencyHz, float seconds,
                                           Waveform waveform, float volume) {
  return Render(std::move(name), seconds, [=](float t) {
    // The 5 ms ramps bring both ends to near silence, which prevents clicks where the tone starts
    // and stops.
    return volume * Envelope(t, seconds, 0.005f, 0.005f) * Oscillator(waveform, frequencyHz * t);
  });
}

std::shared_ptr<AudioClip> ClipSynth::Noise(std::string name, float seconds, float volume) {
  return Render(std::move(name), seconds, [=](float t) {
    return volume * Envelope(t, seconds, 0.005f, 0.005f) * NoiseAtTime(t);
  });
}

std::shared_ptr<AudioClip> ClipSynth::EngineLoop() {
  // One second holding whole cycles of a 40 Hz rumble and its harmonics.
  return Render("EngineLoop", 1.0f, [](float t) {
    float firing = Oscillator(Waveform::SAW, 40 * t) * 0.35f;
    float body = Sine(80, t) * 0.25f + Sine(120, t) * 0.12f;
    // The throb varies between 0.5 and 1 and fits eight whole cycles in the second, so it joins up
    // at the loop as well. The layers peak at no more than 0.72 together.
    float throb = 0.75f + 0.25f * Sine(8, t);
    return (firing + body) * throb;
  });
}

std::shared_ptr<AudioClip> ClipSynth::Horn() {
  const float seconds = 0.6f;
  return Render("Horn", seconds, [=](float t) {
    // Two square waves add up to -2, 0 or 2, so the 0.18 below keeps the chord within 0.36 of
    // zero.
    float chord = Oscillator(Waveform::SQUARE, 415 * t) + Oscillator(Waveform::SQUARE, 349 * t);
    return 0.18f * chord * Envelope(t, seconds, 0.01f, 0.05f);
  });
}

std::shared_ptr<AudioClip> ClipSynth::DoorOpen() {
  const float seconds = 0.35f;
  return Render("DoorOpen", seconds, [=](float t) {
    // A noise burst that fades linearly to nothing in the first 0.03 s; at 0.015 s it is at half
    // strength.
    float latch = t < 0.03f ? NoiseAtTime(t) * (1 - t / 0.03f) : 0.0f;
    float creak = Oscillator(Waveform::SAW, 180 + 120 * t / seconds) * 0.12f *
                  Envelope(t, seconds, 0.05f, 0.1f);
    return 0.6f * latch + creak;
  });
}

std::shared_ptr<AudioClip> ClipSynth::DoorClose() {
  const float seconds = 0.3f;
  return Render("DoorClose", seconds, [](float t) {
    // The thud outlasts the slam because it decays more slowly: after 0.1 s about 17% of it is
    // left, against about 2% of the slam.
    float thud = Sine(70, t) * std::exp(-t * 18);
    float slam = NoiseAtTime(t) * std::exp(-t * 40);
    return 0.7f * thud + 0.4f * slam;
  });
}

std::shared_ptr<AudioClip> ClipSynth::Coin() {
  const float seconds = 0.4f;
  return Render("Coin", seconds, [](float t) {
    float frequency = t < 0.08f ? 988.0f : 1319.0f;
    // The decay runs from the start of the clip across both notes, so the second one enters at
    // about 62% of full level.
    return 0.35f * Oscillator(Waveform::SQUARE, frequency * t) * std::exp(-t * 6);
  });
}

std::shared_ptr<AudioClip> ClipSynth::Alarm() {
  // Two 0.25 s beeps a second, whole cycles each.
  return Render("Alarm", 1.0f, [](float t) {
    // Time since the last half second: 0.6 gives 0.1, inside the beep, and 0.8 gives 0.3, in the
    // gap.
    float beat = t - std::floor(t * 2) / 2;
    float on = beat < 0.25f ? 1.0f : 0.0f;
    return 0.4f * on * Oscillator(Waveform::SQUARE, 880 * t);
  });
}

std::shared_ptr<AudioClip> ClipSynth::Siren() {
  // A wail sweeping 600-1200 Hz and back over two seconds. The phase is the integral of the
  // sweeping frequency, which returns to a whole cycle count at the end of the loop.
  const float seconds = 2.0f;
  return Render("Siren", seconds, [=](float t) {
    // The slope of this phase is 900 - 300 * cos(pi * t): 600 Hz at 0 s, 1200 Hz at 1 s and 600 Hz
    // again at 2 s. The sine term is zero at the end, leaving 1800 whole cycles. Multiplying the
    // changing frequency by t instead would give the wrong pitch.
    float phase = 900 * t - 300 * seconds / TWO_PI * std::sin(TWO_PI * t / seconds);
    return 0.4f * Oscillator(Waveform::TRIANGLE, phase);
  });
}

std::shared_ptr<AudioClip> ClipSynth::Splash() {
  const float seconds = 0.8f;
  return Render("Splash", seconds, [=](float t) {
    // Noise smoothed by averaging neighbours sounds like water rather than hiss.
    float n = (NoiseAtTime(t) + NoiseAtTime(t + 1.0f / SAMPLE_RATE) +
               NoiseAtTime(t + 2.0f / SAMPLE_RATE)) /
              3.0f;
    // The release takes 0.64 of the 0.8 s, so the splash swells for 0.02 s, holds until 0.16 s and
    // then dies away slowly.
    return 0.7f * n * Envelope(t, seconds, 0.02f, seconds * 0.8f);
  });
}

std::shared_ptr<AudioClip> ClipSynth::Click() {
  const float seconds = 0.05f;
  // No envelope is needed: the sine starts at zero, and by 0.05 s the decay has reached e^-6,
  // about 0.25%.
  return Render("Click", seconds,
                [](float t) { return 0.5f * Sine(1800, t) * std::exp(-t * 120); });
}

}  // namespace engine
