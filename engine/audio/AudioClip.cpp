/*
 * Turns WAV files into clips of interleaved float samples. Load resolves a resource name and
 * passes the path to LoadWavFile, which reads the whole file into bytes for DecodeWav. That walks
 * the chunks with a Reader, converts each stored sample with Sample and finishes in Create, so
 * decoded clips go through the same constructor corrections as generated ones. Every failure comes
 * back up this path as null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr int DEFAULT_RATE = 22050;

// Little-endian reads that never step past the end.
class Reader {
 public:
  // Keeps a reference, so the byte vector must outlive the reader.
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(size_t n) const { return pos_ + n <= bytes_.size(); }
  size_t Position() const { return pos_; }
  // Compares against the bytes left instead of adding first, so a huge chunk size cannot wrap
  // around. A skip past the end stops at the end, which makes the next Has fail and ends the chunk
  // loop.
  void Skip(size_t n) { pos_ = n > bytes_.size() - pos_ ? bytes_.size() : pos_ + n; }
  // U32, U16 and Tag do not check the length themselves; the caller asks Has for the whole group
  // of fields first.
  std::uint32_t U32() {
    std::uint32_t v = bytes_[pos_] | bytes_[pos_ + 1] << 8 | bytes_[pos_ + 2] << 16 |
                      static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  std::uint16_t U16() {
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  // Moves on by four bytes whether or not the tag matches, so a failed test still consumes the
  // tag.
  bool Tag(const char* tag) {
    bool match = std::memcmp(&bytes_[pos_], tag, 4) == 0;
    pos_ += 4;
    return match;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  size_t pos_ = 0;
};

// Converts one little-endian sample to -1..1. Integers are divided by half their range, so the
// lowest value gives exactly -1 and the highest falls just short of 1. For 16 bits, -32768 becomes
// -1 and 16384 becomes 0.5.
float Sample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // NaN and infinity become silence, and finite values beyond full scale are clipped.
    return std::isfinite(f) ? std::fmax(-1.0f, std::fmin(1.0f, f)) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128, unlike the wider signed formats: 0
      // gives -1 and 192 gives 0.5.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down by 8 extends the
      // sign. Bytes 00 00 80 become -8388608, which scales to -1.
      std::int32_t v = (p[0] << 8 | p[1] << 16 | p[2] << 24);
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default: {
      std::int32_t v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                                 static_cast<std::uint32_t>(p[3]) << 24);
      return static_cast<float>(v) / 2147483648.0f;
    }
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
  // Must come before the resize below and any FrameCount call, since both divide by the channel
  // count.
  if (channels_ < 1 || channels_ > 2) {
    Log::Warning("AudioClip \"" + name_ + "\": " + std::to_string(channels_) +
                 " channels, taken as mono");
    channels_ = 1;
  }
  if (sampleRate_ < 1) {
    Log::Warning("AudioClip \"" + name_ + "\": sample rate " + std::to_string(sampleRate_) +
                 ", taken as " + std::to_string(DEFAULT_RATE));
    sampleRate_ = DEFAULT_RATE;
  }
  // Drops an incomplete last frame: five stereo samples become four, two whole frames.
  samples_.resize(samples_.size() / channels_ * channels_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples) {
  return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("AudioClip: cannot open \"" + path + "\"");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return DecodeWav(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
  static constexpr std::string_view EXTENSIONS[] = {"", ".wav"};
  std::optional<std::filesystem::path> path = Resources::Find(name, EXTENSIONS);
  if (!path) {
    return nullptr;  // Resources said which name was missing
  }
  std::shared_ptr<AudioClip> clip = LoadWavFile(path->string());
  if (clip) {
    // Replaces the file path that decoding used as the name with the resource name the caller
    // asked for.
    clip->name_ = std::string(name);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const std::vector<std::uint8_t>& bytes,
                                                const std::string& origin) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    Log::Warning("AudioClip: \"" + origin + "\" is not a readable WAV file: " + why);
    return nullptr;
  };
  Reader r(bytes);
  // Twelve bytes cover the RIFF tag, the size field and the WAVE tag, so the reads down to the
  // chunk loop need no further check.
  if (!r.Has(12) || !r.Tag("RIFF")) {
    return fail("no RIFF header");
  }
  r.U32();
  if (!r.Tag("WAVE")) {
    return fail("not a WAVE");
  }
  std::optional<int> format, channels, rate, bits;
  while (r.Has(8)) {
    // Tag and size take eight bytes, so the tag of the current chunk lies eight bytes behind the
    // position once both are read.
    bool isFmt = r.Tag("fmt ");
    std::uint32_t size = r.U32();
    if (isFmt) {
      // A fmt chunk needs 16 bytes for the fields read below; longer ones are accepted and their
      // extra bytes skipped.
      if (size < 16 || !r.Has(16)) {
        return fail("short fmt chunk");
      }
      size_t start = r.Position();
      format = r.U16();
      channels = r.U16();
      rate = static_cast<int>(r.U32());
      r.U32();
      r.U16();
      bits = r.U16();
      // Skips what is left of the chunk, plus the pad byte that follows an odd size. A size of 18
      // leaves 18 - 16 = 2 bytes to pass over.
      r.Skip(size - (r.Position() - start) + (size & 1));
      continue;
    }
    // Every other chunk is skipped, except data, which must come after fmt.
    if (std::memcmp(&bytes[r.Position() - 8], "data", 4) != 0) {
      r.Skip(size + (size & 1));
      continue;
    }
    // The four fmt values are set together, so testing one is enough before the others are
    // dereferenced.
    if (!format) {
      return fail("data before fmt");
    }
    bool isFloat = *format == 3;
    if ((*format != 1 && !isFloat) || (isFloat && *bits != 32)) {
      return fail("format " + std::to_string(*format) + " with " + std::to_string(*bits) +
                  " bits is not PCM or 32-bit float");
    }
    if (*bits != 8 && *bits != 16 && *bits != 24 && *bits != 32) {
      return fail(std::to_string(*bits) + "-bit samples");
    }
    if (*channels < 1 || *channels > 2) {
      return fail(std::to_string(*channels) + " channels");
    }
    // A stored rate of 2^31 or more turns negative in the cast to int and is refused here too.
    if (*rate < 1 || *rate > 384000) {
      return fail("sample rate " + std::to_string(*rate));
    }
    // The declared size may exceed what the file holds; a truncated file then plays as far as its
    // data goes.
    size_t available = std::min<size_t>(size, bytes.size() - r.Position());
    size_t stride = static_cast<size_t>(*bits / 8);
    // Rounds down to whole frames. Ten bytes of 16-bit stereo hold five samples, and 5 / 2 * 2
    // keeps four.
    size_t count = available / stride / *channels * *channels;
    std::vector<float> samples(count);
    const std::uint8_t* p = bytes.data() + r.Position();
    for (size_t i = 0; i < count; ++i) {
      samples[i] = Sample(p + i * stride, *bits, isFloat);
    }
    return Create(origin, *rate, *channels, std::move(samples));
  }
  return fail("no data chunk");
}

}  // namespace engine
