/*
 * Checks WAV decoding and the synthesized stock clips on plain sample data, without playing any
 * sound. Wav assembles files in memory, which the tests pass whole, cut short or with bad header
 * fields to AudioClip::DecodeWav, and one is written to disk to be loaded by resource name. Broken
 * input must give null and a log line that names both the file and the fault. The ClipSynth tests
 * measure loudness, loop seams and pitch directly on the samples.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Builds a WAV file from raw header values without checking them, so tests can also make invalid
// ones. Format 1 is integer PCM and 3 is floating point.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data, bool extraChunk = false) {
  std::vector<std::uint8_t> out;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(t[i]));
    }
  };
  // WAV numbers are little-endian, so the lowest byte goes first: 8000, or 0x1F40, is written as
  // 40 1F 00 00.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  tag("RIFF");
  // The overall size stays zero, so the decoding tests also require that the reader does not
  // depend on it.
  u32(0);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(static_cast<std::uint16_t>(format));
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 8000 Hz gives 32000 and 4.
  u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(static_cast<std::uint16_t>(bits));
  // The chunk states 3 bytes but takes up 4, as RIFF chunks start on even offsets. A reader that
  // skips only 3 would miss the "data" tag by one byte.
  if (extraChunk) {
    tag("LIST");
    u32(3);
    out.insert(out.end(), {1, 2, 3, 0});  // odd size, padded
  }
  tag("data");
  u32(static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(AudioClipTest, DecodesSixteenBitStereo) {
  // Two frames: (max, min), (0, half).
  std::vector<std::uint8_t> data = {0xff, 0x7f, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40};
  auto clip = AudioClip::DecodeWav(Wav(1, 2, 8000, 16, data, true), "test.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 8000);
  EXPECT_EQ(clip->FrameCount(), 2);
  EXPECT_FLOAT_EQ(clip->LengthSeconds(), 2.0f / 8000);
  // The largest 16-bit value is 32767, and divided by 32768 it falls just short of 1, hence the
  // tolerance. The lowest, -32768, gives exactly -1, and 0x4000 gives 0.5.
  EXPECT_NEAR(clip->Samples()[0], 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(clip->Samples()[1], -1.0f);
  EXPECT_FLOAT_EQ(clip->Samples()[3], 0.5f);
}

TEST(AudioClipTest, DecodesEightBitAndFloat) {
  // Eight-bit WAV samples are unsigned with silence at 128, so 0 becomes (0 - 128) / 128 = -1.
  auto eight = AudioClip::DecodeWav(Wav(1, 1, 11025, 8, {0, 128, 255}), "8.wav");
  ASSERT_NE(eight, nullptr);
  EXPECT_FLOAT_EQ(eight->Samples()[0], -1.0f);
  EXPECT_FLOAT_EQ(eight->Samples()[1], 0.0f);
  float values[2] = {0.25f, std::nanf("")};
  std::vector<std::uint8_t> bytes(8);
  std::memcpy(bytes.data(), values, 8);
  auto floats = AudioClip::DecodeWav(Wav(3, 1, 44100, 32, bytes), "f.wav");
  ASSERT_NE(floats, nullptr);
  EXPECT_FLOAT_EQ(floats->Samples()[0], 0.25f);
  EXPECT_FLOAT_EQ(floats->Samples()[1], 0.0f);  // not-a-number is silenced
}

TEST(AudioClipTest, BrokenFilesGiveNullAndNameTheFault) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* fault;
  };
  std::vector<std::uint8_t> truncated = Wav(1, 1, 8000, 16, {1, 2, 3, 4});
  // The fmt contents start at byte 20 and should run to 36, so cutting at 30 leaves 10 of their 16
  // bytes.
  truncated.resize(30);
  const Case cases[] = {
      {{}, "RIFF"},
      {Wav(2, 1, 8000, 16, {0, 0}), "not PCM"},
      {Wav(1, 6, 8000, 16, {0, 0}), "channels"},
      {Wav(1, 1, 0, 16, {0, 0}), "sample rate"},
      {Wav(1, 1, 8000, 12, {0, 0}), "12-bit"},
      {truncated, "short fmt"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps a message from an earlier one from satisfying the
    // checks.
    LogCapture log;
    EXPECT_EQ(AudioClip::DecodeWav(c.bytes, "bad.wav"), nullptr) << c.fault;
    EXPECT_TRUE(log.Contains("bad.wav")) << c.fault;
    EXPECT_TRUE(log.Contains(c.fault)) << c.fault;
  }
  LogCapture log;
  EXPECT_EQ(AudioClip::LoadWavFile("/no/such/sound.wav"), nullptr);
  EXPECT_TRUE(log.Contains("/no/such/sound.wav"));
}

TEST(AudioClipTest, DataLongerThanTheFileIsCutToWhatIsThere) {
  // The header still promises 6 bytes but only 3 remain. They hold one whole 16-bit sample, and
  // the odd byte is dropped.
  std::vector<std::uint8_t> bytes = Wav(1, 1, 8000, 16, {0, 0, 0, 0, 0, 0});
  bytes.resize(bytes.size() - 3);  // one and a half samples gone
  auto clip = AudioClip::DecodeWav(bytes, "cut.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->FrameCount(), 1);
}

TEST(AudioClipTest, LoadsByResourceName) {
  auto dir = std::filesystem::temp_directory_path() / "citydrive_clip_load";
  std::filesystem::create_directories(dir / "Sounds");
  auto bytes = Wav(1, 1, 8000, 16, {0, 0, 0, 0x40});
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the clip is loaded.
  std::ofstream(dir / "Sounds" / "Beep.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  Resources::SetRoot(dir);
  auto clip = AudioClip::Load("Sounds/Beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Sounds/Beep");
  EXPECT_EQ(clip->FrameCount(), 2);
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("Sounds/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Sounds/Missing"));
  // The resource root is shared by the whole process, so it is reset before its folder is deleted.
  Resources::SetRoot({});
  std::filesystem::remove_all(dir);
}

TEST(ClipSynthTest, StockClipsAreAudibleAndInRange) {
  const std::shared_ptr<AudioClip> clips[] = {
      ClipSynth::EngineLoop(), ClipSynth::Horn(),   ClipSynth::DoorOpen(),
      ClipSynth::DoorClose(),  ClipSynth::Coin(),   ClipSynth::Alarm(),
      ClipSynth::Siren(),      ClipSynth::Splash(), ClipSynth::Click()};
  for (const auto& clip : clips) {
    ASSERT_GT(clip->FrameCount(), 0) << clip->Name();
    // Sums the squared samples. A mean above 1e-4 means an effective level above 0.01 of full
    // scale, which a silent or nearly silent clip fails.
    double energy = 0;
    for (float s : clip->Samples()) {
      ASSERT_LE(std::fabs(s), 1.0f) << clip->Name();
      energy += s * s;
    }
    EXPECT_GT(energy / clip->FrameCount(), 1e-4) << clip->Name();
  }
}

TEST(ClipSynthTest, LoopingClipsJoinWithoutAJump) {
  for (const auto& clip : {ClipSynth::EngineLoop(), ClipSynth::Siren(), ClipSynth::Alarm()}) {
    const auto& s = clip->Samples();
    // Despite its name this holds the largest step between neighbouring samples, which serves as
    // the limit for the seam.
    float typicalStep = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      typicalStep = std::max(typicalStep, std::fabs(s[i] - s[i - 1]));
    }
    // The wrap from the last sample to the first is no bigger than any step inside the clip.
    EXPECT_LE(std::fabs(s.front() - s.back()), typicalStep + 1e-6f) << clip->Name();
  }
}

TEST(ClipSynthTest, ToneHasTheAskedLengthAndPitch) {
  auto tone = ClipSynth::Tone("A", 441, 0.5f);
  EXPECT_NEAR(tone->LengthSeconds(), 0.5f, 1.0f / ClipSynth::SAMPLE_RATE);
  int crossings = 0;
  const auto& s = tone->Samples();
  for (size_t i = 1; i < s.size(); ++i) {
    crossings += (s[i - 1] < 0) != (s[i] < 0);
  }
  // 441 Hz for half a second is 220.5 cycles, and two sign changes in each make 441. The margin of
  // 3 covers the ends.
  EXPECT_NEAR(crossings, 441, 3);  // two per cycle, half a second
}

}  // namespace
}  // namespace engine
