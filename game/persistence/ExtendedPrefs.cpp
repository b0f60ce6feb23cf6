/*
 * Turns typed values into the ints and strings the preference store holds, and back. Numeric
 * arrays share WriteNumeric and ReadNumeric, with Layout telling how an element splits into 32-bit
 * words; single vectors, quaternions and colours are stored as float arrays of their components.
 * Bool arrays pack bits and string arrays put plain text after a Base64 header, so these two have
 * code of their own. Array readers look for the key, decode the Base64, and check size and type
 * code before returning values. Write refusals from the store become a logged warning and a false
 * result, except in the batch form of SetLong, which leaves the commit to its caller.
 */
#include "game/persistence/ExtendedPrefs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/prefs/Prefs.h"

namespace game {

namespace {

constexpr size_t HEADER_BYTES = 1;
constexpr size_t WORD_BYTES = 4;
// A bool block has a 32-bit count after its type code, 1 + 4 bytes, because packed bits alone
// cannot tell 3 values from 8.
constexpr size_t BOOL_HEADER_BYTES = 5;
// The largest length that fits the single header byte each string gets.
constexpr size_t MAX_STRING_UNITS = 255;
// This is not in the Base64 alphabet, so the first one found ends the header, even when the
// strings themselves contain it.
constexpr char STRING_SEPARATOR = '|';
// The separator of a string array must come after at least one Base64 quantum.
constexpr size_t MIN_SEPARATOR_POSITION = 4;

using Words = std::array<uint32_t, 4>;

// How each element type lies in a block: its type code and its 32-bit words in order.
template <class T>
struct Layout;

// Floats travel as raw bit patterns, so no rounding occurs: 1.0f is stored as 0x3F800000. Array
// words beyond WORDS stay zero and are not written.
template <>
struct Layout<float> {
  static constexpr ArrayType TYPE = ArrayType::FLOAT;
  static constexpr size_t WORDS = 1;
  static Words Split(float v) { return {std::bit_cast<uint32_t>(v)}; }
  static float Join(const Words& w) { return std::bit_cast<float>(w[0]); }
};
// The unsigned cast keeps the bits of a negative number: -2 becomes 0xFFFFFFFE, and Join turns it
// back into -2.
template <>
struct Layout<int> {
  static constexpr ArrayType TYPE = ArrayType::INT32;
  static constexpr size_t WORDS = 1;
  static Words Split(int v) { return {static_cast<uint32_t>(v)}; }
  static int Join(const Words& w) { return static_cast<int>(w[0]); }
};
// The component order in Split is part of the stored format. Join must mirror it, and changing
// both would still misread entries already saved.
template <>
struct Layout<engine::Vector2> {
  static constexpr ArrayType TYPE = ArrayType::VECTOR2;
  static constexpr size_t WORDS = 2;
  static Words Split(const engine::Vector2& v) {
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)};
  }
  static engine::Vector2 Join(const Words& w) {
    return {std::bit_cast<float>(w[0]), std::bit_cast<float>(w[1])};
  }
};
template <>
struct Layout<engine::Vector3> {
  static constexpr ArrayType TYPE = ArrayType::VECTOR3;
  static constexpr size_t WORDS = 3;
  static Words Split(const engine::Vector3& v) {
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
            std::bit_cast<uint32_t>(v.z)};
  }
  static engine::Vector3 Join(const Words& w) {
    return {std::bit_cast<float>(w[0]), std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2])};
  }
};
template <>
struct Layout<engine::Quaternion> {
  static constexpr ArrayType TYPE = ArrayType::QUATERNION;
  static constexpr size_t WORDS = 4;
  static Words Split(const engine::Quaternion& q) {
    return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
            std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
  }
  static engine::Quaternion Join(const Words& w) {
    return {std::bit_cast<float>(w[0]), std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2]),
            std::bit_cast<float>(w[3])};
  }
};
// A colour fills 16 bytes just as a quaternion does, so only the type code keeps one from being
// read as the other.
template <>
struct Layout<engine::Color> {
  static constexpr ArrayType TYPE = ArrayType::COLOR;
  static constexpr size_t WORDS = 4;
  static Words Split(const engine::Color& c) {
    return {std::bit_cast<uint32_t>(c.r), std::bit_cast<uint32_t>(c.g),
            std::bit_cast<uint32_t>(c.b), std::bit_cast<uint32_t>(c.a)};
  }
  static engine::Color Join(const Words& w) {
    return {std::bit_cast<float>(w[0]), std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2]),
            std::bit_cast<float>(w[3])};
  }
};

// Blocks are little-endian whatever the processor.
void PutWord(std::vector<uint8_t>& block, size_t at, uint32_t word) {
  // Byte i takes bits 8i to 8i + 7, so 0x12345678 is laid down as 78 56 34 12. The caller must
  // have sized the block for four bytes from `at`; nothing is checked here.
  for (size_t i = 0; i < WORD_BYTES; ++i) {
    block[at + i] = static_cast<uint8_t>(word >> (8 * i));
  }
}
uint32_t GetWord(const std::vector<uint8_t>& block, size_t at) {
  uint32_t word = 0;
  for (size_t i = 0; i < WORD_BYTES; ++i) {
    // The cast comes before the shift because a byte would otherwise be promoted to signed int,
    // and 0x80 or more shifted by 24 would reach the sign bit.
    word |= static_cast<uint32_t>(block[at + i]) << (8 * i);
  }
  return word;
}

void LogCorrupt(std::string_view key) {
  engine::Log::Error("Corrupt preference file for " + std::string(key));
}
void LogNotA(std::string_view key, std::string_view typeName) {
  engine::Log::Error(std::string(key) + " is not a " + std::string(typeName) + " array");
}

bool HasKey(std::string_view key) {
  return engine::Prefs::Current()->HasKey(key);
}

// All array writes end here. Only PrefsWriteError is turned into false; another exception passes
// through to the caller.
bool StoreString(std::string_view key, const std::string& text) {
  try {
    engine::Prefs::Current()->SetString(key, text);
    return true;
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Warning("Preferences: could not store " + std::string(key) + ": " + e.what());
    return false;
  }
}

// The stored Base64 text of `key` as bytes; nothing (logged) when it is not Base64.
std::optional<std::vector<uint8_t>> DecodeStored(std::string_view key, std::string_view text) {
  std::optional<std::vector<uint8_t>> block = engine::Base64Decode(text);
  if (!block) {
    LogCorrupt(key);
  }
  return block;
}

// Writes the type code and then the words of each element, without a count, since the reader
// derives it from the size. Two Vector3 values take 1 + 4 * 3 * 2 = 25 bytes. An empty vector
// still stores its one-byte header, so the key exists afterwards and a read with defaults gives an
// empty array, not the defaults.
template <class T>
bool WriteNumeric(std::string_view key, const std::vector<T>& values) {
  using L = Layout<T>;
  std::vector<uint8_t> block(HEADER_BYTES + WORD_BYTES * L::WORDS * values.size());
  block[0] = static_cast<uint8_t>(L::TYPE);
  size_t idx = HEADER_BYTES;
  for (const T& value : values) {
    Words words = L::Split(value);
    for (size_t c = 0; c < L::WORDS; ++c) {
      PutWord(block, idx, words[c]);
      idx += WORD_BYTES;
    }
  }
  return StoreString(key, engine::Base64Encode(block));
}

// The inverse of WriteNumeric. An absent key, a rejected block and an array stored empty all give
// an empty vector, so a caller that must tell absence apart has to ask for the key first.
template <class T>
std::vector<T> ReadNumeric(std::string_view key) {
  using L = Layout<T>;
  if (!HasKey(key)) {
    return {};
  }
  std::optional<std::vector<uint8_t>> block =
      DecodeStored(key, engine::Prefs::Current()->GetString(key));
  if (!block) {
    return {};
  }
  const size_t elementBytes = WORD_BYTES * L::WORDS;
  // The empty test must come first, because 0 - 1 in unsigned arithmetic would wrap to a huge
  // size. For Vector3 a block of 25 bytes passes (24 % 12 = 0), while one of 20 bytes fails (19 %
  // 12 = 7).
  if (block->empty() || (block->size() - HEADER_BYTES) % elementBytes != 0) {
    LogCorrupt(key);
    return {};
  }
  // Size is judged before type, so a block of another type can be logged as corrupt instead: one
  // Int32 element makes 5 bytes, and read as Vector2 that leaves 4 % 8 = 4.
  if ((*block)[0] != static_cast<uint8_t>(L::TYPE)) {
    LogNotA(key, ArrayTypeName(L::TYPE));
    return {};
  }
  std::vector<T> values;
  values.reserve((block->size() - HEADER_BYTES) / elementBytes);
  // The inner loop advances idx. The size test above guarantees whole elements, so GetWord stays
  // inside the block.
  for (size_t idx = HEADER_BYTES; idx < block->size();) {
    Words words{};
    for (size_t c = 0; c < L::WORDS; ++c) {
      words[c] = GetWord(*block, idx);
      idx += WORD_BYTES;
    }
    values.push_back(L::Join(words));
  }
  return values;
}

// The defaults stand in only for an absent key. An entry that exists but is rejected gives the
// reader's empty vector instead.
template <class T, class Reader>
std::vector<T> ReadOrDefault(std::string_view key, const T& defaultValue, int defaultSize,
                             Reader read) {
  if (!HasKey(key)) {
    // The size is clamped before the cast, since -1 as size_t would ask for an enormous vector.
    return std::vector<T>(static_cast<size_t>(std::max(defaultSize, 0)), defaultValue);
  }
  return read(key);
}

// The first `count` floats of the Float block under `key`, or nothing when it holds fewer.
template <size_t N>
std::optional<std::array<float, N>> ReadFloats(std::string_view key) {
  // An absent key or a rejected block arrives here as an empty vector, so the length test below
  // covers those cases too.
  std::vector<float> values = ReadNumeric<float>(key);
  if (values.size() < N) {
    return std::nullopt;
  }
  std::array<float, N> out{};
  std::copy_n(values.begin(), N, out.begin());
  return out;
}

// The header holds the type code and one length byte per string; the strings follow the separator
// with nothing between them. For "ab" and "c" the header bytes are 3, 2, 1 and the stored text is
// "AwIB|abc".
bool WriteStrings(std::string_view key, const std::vector<std::optional<std::string>>& values) {
  std::vector<uint8_t> header(HEADER_BYTES + values.size());
  header[0] = static_cast<uint8_t>(ArrayType::STRING);
  size_t idx = HEADER_BYTES;
  std::string joined;
  for (const std::optional<std::string>& value : values) {
    if (!value) {
      engine::Log::Error("Can't save null entries in the string array when setting " +
                         std::string(key));
      return false;
    }
    // The length is measured in UTF-16 because GetStringArray cuts the text in that form. An
    // accented letter of two UTF-8 bytes can count as 1, and a character beyond U+FFFF counts as
    // 2.
    size_t units = engine::ToUtf16(*value).size();
    if (units > MAX_STRING_UNITS) {
      engine::Log::Error("Strings cannot be longer than 255 characters when setting " +
                         std::string(key));
      return false;
    }
    header[idx++] = static_cast<uint8_t>(units);
    joined += *value;
  }
  return StoreString(key, engine::Base64Encode(header) + STRING_SEPARATOR + joined);
}

}  // namespace

// A value outside the enumerators gives an empty name, so ShowArrayType checks the range before it
// casts a stored byte.
std::string_view ArrayTypeName(ArrayType type) {
  switch (type) {
    case ArrayType::FLOAT:
      return "Float";
    case ArrayType::INT32:
      return "Int32";
    case ArrayType::BOOL:
      return "Bool";
    case ArrayType::STRING:
      return "String";
    case ArrayType::VECTOR2:
      return "Vector2";
    case ArrayType::VECTOR3:
      return "Vector3";
    case ArrayType::QUATERNION:
      return "Quaternion";
    case ArrayType::COLOR:
      return "Color";
  }
  return "";
}

bool ExtendedPrefs::SetBool(std::string_view name, bool value) {
  try {
    engine::Prefs::Current()->SetInt(name, value ? 1 : 0);
    return true;
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Warning("Preferences: could not store " + std::string(name) + ": " + e.what());
    return false;
  }
}

bool ExtendedPrefs::GetBool(std::string_view name, bool defaultValue) {
  // The default serves only an absent key: a stored 0 or 2 reads as false even when the default is
  // true.
  if (!HasKey(name)) {
    return defaultValue;
  }
  return engine::Prefs::Current()->GetInt(name) == 1;
}

// The low half is a bit pattern, not a quantity, and may turn negative: 3000000000 splits into low
// -1294967296 and high 0. The high half carries the sign, so -1 splits into -1 and -1.
void ExtendedPrefs::SplitLong(int64_t input, int& lowBits, int& highBits) {
  lowBits = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(input)));
  highBits = static_cast<int>(input >> 32);
}

void ExtendedPrefs::SetLong(engine::PrefsBatch& batch, std::string_view key, int64_t value) {
  int low = 0;
  int high = 0;
  SplitLong(value, low, high);
  batch.SetInt(std::string(key) + std::string(LOW_BITS_SUFFIX), low);
  batch.SetInt(std::string(key) + std::string(HIGH_BITS_SUFFIX), high);
}

bool ExtendedPrefs::SetLong(std::string_view key, int64_t value) {
  engine::PrefsBatch batch;
  SetLong(batch, key, value);
  try {
    // One Apply carries both entries; two separate writes could leave a new low half beside an old
    // high half.
    engine::Prefs::Current()->Apply(batch);
    return true;
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Warning("Preferences: could not store " + std::string(key) + ": " + e.what());
    return false;
  }
}

int64_t ExtendedPrefs::GetLong(std::string_view key) {
  return GetLong(key, 0);
}

// The halves fall back separately. With a default of 4294967296 (low 0, high 1) and only a low
// entry of 7 stored, the result is 4294967303, which is neither the default nor 7.
int64_t ExtendedPrefs::GetLong(std::string_view key, int64_t defaultValue) {
  int defaultLow = 0;
  int defaultHigh = 0;
  SplitLong(defaultValue, defaultLow, defaultHigh);
  const auto& store = engine::Prefs::Current();
  int low = store->GetInt(std::string(key) + std::string(LOW_BITS_SUFFIX), defaultLow);
  int high = store->GetInt(std::string(key) + std::string(HIGH_BITS_SUFFIX), defaultHigh);
  // Each half passes through uint32_t before it is widened. A negative low half widened directly
  // would fill the upper 32 bits with ones: low -1 with high 0 must give 4294967295, not -1.
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                              static_cast<uint32_t>(low));
}

// The value is stored as a Float block, not a Vector2 one, so GetFloatArray can read it while
// GetVector2Array rejects it by type. The three setters below follow the same scheme.
bool ExtendedPrefs::SetVector2(std::string_view key, const engine::Vector2& v) {
  return SetFloatArray(key, {v.x, v.y});
}
bool ExtendedPrefs::SetVector3(std::string_view key, const engine::Vector3& v) {
  return SetFloatArray(key, {v.x, v.y, v.z});
}
bool ExtendedPrefs::SetQuaternion(std::string_view key, const engine::Quaternion& q) {
  return SetFloatArray(key, {q.x, q.y, q.z, q.w});
}
bool ExtendedPrefs::SetColor(std::string_view key, const engine::Color& c) {
  return SetFloatArray(key, {c.r, c.g, c.b, c.a});
}

// A longer Float block is accepted and its extra elements are ignored, so an entry written by
// SetVector3 reads here as its x and y.
engine::Vector2 ExtendedPrefs::GetVector2(std::string_view key) {
  auto f = ReadFloats<2>(key);
  return f ? engine::Vector2{(*f)[0], (*f)[1]} : engine::Vector2{};
}
engine::Vector3 ExtendedPrefs::GetVector3(std::string_view key) {
  auto f = ReadFloats<3>(key);
  return f ? engine::Vector3{(*f)[0], (*f)[1], (*f)[2]} : engine::Vector3{};
}
// The fallback is identity because four zeros do not describe a rotation.
engine::Quaternion ExtendedPrefs::GetQuaternion(std::string_view key) {
  auto f = ReadFloats<4>(key);
  return f ? engine::Quaternion{(*f)[0], (*f)[1], (*f)[2], (*f)[3]}
           : engine::Quaternion::Identity();
}
engine::Color ExtendedPrefs::GetColor(std::string_view key) {
  auto f = ReadFloats<4>(key);
  return f ? engine::Color{(*f)[0], (*f)[1], (*f)[2], (*f)[3]} : engine::Color{0, 0, 0, 0};
}

engine::Vector2 ExtendedPrefs::GetVector2(std::string_view key,
                                          const engine::Vector2& defaultValue) {
  return HasKey(key) ? GetVector2(key) : defaultValue;
}
engine::Vector3 ExtendedPrefs::GetVector3(std::string_view key,
                                          const engine::Vector3& defaultValue) {
  return HasKey(key) ? GetVector3(key) : defaultValue;
}
engine::Quaternion ExtendedPrefs::GetQuaternion(std::string_view key,
                                                const engine::Quaternion& defaultValue) {
  return HasKey(key) ? GetQuaternion(key) : defaultValue;
}
engine::Color ExtendedPrefs::GetColor(std::string_view key, const engine::Color& defaultValue) {
  return HasKey(key) ? GetColor(key) : defaultValue;
}

// The element type of `values` selects the Layout, and with it the type code and the words per
// element; the numeric setters below work the same way.
bool ExtendedPrefs::SetIntArray(std::string_view key, const std::vector<int>& values) {
  return WriteNumeric(key, values);
}
bool ExtendedPrefs::SetFloatArray(std::string_view key, const std::vector<float>& values) {
  return WriteNumeric(key, values);
}
bool ExtendedPrefs::SetVector2Array(std::string_view key,
                                    const std::vector<engine::Vector2>& values) {
  return WriteNumeric(key, values);
}
bool ExtendedPrefs::SetVector3Array(std::string_view key,
                                    const std::vector<engine::Vector3>& values) {
  return WriteNumeric(key, values);
}
bool ExtendedPrefs::SetQuaternionArray(std::string_view key,
                                       const std::vector<engine::Quaternion>& values) {
  return WriteNumeric(key, values);
}
bool ExtendedPrefs::SetColorArray(std::string_view key, const std::vector<engine::Color>& values) {
  return WriteNumeric(key, values);
}

// Bits are packed eight to a byte, lowest bit first, after the count. Ten values take 5 + (10 + 7)
// / 8 = 7 bytes, and value 9 lies in byte 5 + 1 = 6 at bit 1.
bool ExtendedPrefs::SetBoolArray(std::string_view key, const std::vector<bool>& values) {
  std::vector<uint8_t> block(BOOL_HEADER_BYTES + (values.size() + 7) / 8);
  block[0] = static_cast<uint8_t>(ArrayType::BOOL);
  PutWord(block, HEADER_BYTES, static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i]) {
      // The block starts zeroed, so only true values need a write, and unused bits of the last
      // byte stay 0.
      block[BOOL_HEADER_BYTES + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
  }
  return StoreString(key, engine::Base64Encode(block));
}

// Each string is wrapped in an optional so that both setters share one writer; its null check
// cannot trigger from here.
bool ExtendedPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
  return WriteStrings(key, std::vector<std::optional<std::string>>(values.begin(), values.end()));
}
bool ExtendedPrefs::SetOptionalStringArray(std::string_view key,
                                           const std::vector<std::optional<std::string>>& values) {
  return WriteStrings(key, values);
}

std::vector<int> ExtendedPrefs::GetIntArray(std::string_view key) {
  return ReadNumeric<int>(key);
}
std::vector<float> ExtendedPrefs::GetFloatArray(std::string_view key) {
  return ReadNumeric<float>(key);
}
std::vector<engine::Vector2> ExtendedPrefs::GetVector2Array(std::string_view key) {
  return ReadNumeric<engine::Vector2>(key);
}
std::vector<engine::Vector3> ExtendedPrefs::GetVector3Array(std::string_view key) {
  return ReadNumeric<engine::Vector3>(key);
}
std::vector<engine::Quaternion> ExtendedPrefs::GetQuaternionArray(std::string_view key) {
  return ReadNumeric<engine::Quaternion>(key);
}
std::vector<engine::Color> ExtendedPrefs::GetColorArray(std::string_view key) {
  return ReadNumeric<engine::Color>(key);
}

std::vector<bool> ExtendedPrefs::GetBoolArray(std::string_view key) {
  if (!HasKey(key)) {
    return {};
  }
  std::optional<std::vector<uint8_t>> block =
      DecodeStored(key, engine::Prefs::Current()->GetString(key));
  if (!block) {
    return {};
  }
  // All five header bytes must be present before the count is read. A one-element Int32 block is
  // also 5 bytes long, so it passes here and is turned away by its type below.
  if (block->size() < BOOL_HEADER_BYTES) {
    LogCorrupt(key);
    return {};
  }
  if ((*block)[0] != static_cast<uint8_t>(ArrayType::BOOL)) {
    LogNotA(key, "boolean");
    return {};
  }
  // The stored count is checked against the block: a damaged count must not read past it.
  const int64_t count = static_cast<int32_t>(GetWord(*block, HEADER_BYTES));
  // The negative test comes first because the cast to size_t would wrap. The 64-bit count keeps
  // count + 7 from overflowing near the int limit. A count of 10 needs 7 bytes, so a 6-byte block
  // is rejected, while surplus bytes are tolerated.
  if (count < 0 || BOOL_HEADER_BYTES + static_cast<size_t>((count + 7) / 8) > block->size()) {
    LogCorrupt(key);
    return {};
  }
  std::vector<bool> values(static_cast<size_t>(count));
  for (size_t i = 0; i < values.size(); ++i) {
    // The shift binds tighter than the mask, so the wanted bit is moved to position 0 before it is
    // tested.
    values[i] = ((*block)[BOOL_HEADER_BYTES + i / 8] >> (i % 8) & 1u) != 0;
  }
  return values;
}

std::vector<std::string> ExtendedPrefs::GetStringArray(std::string_view key) {
  if (!HasKey(key)) {
    return {};
  }
  const std::string text = engine::Prefs::Current()->GetString(key);
  const size_t separator = text.find(STRING_SEPARATOR);
  // An array without strings is stored as "Aw==|", with the separator at position 4, and is
  // accepted. Numeric and bool blocks contain no separator, so they are logged as corrupt here and
  // never reach the type test below.
  if (separator == std::string::npos || separator < MIN_SEPARATOR_POSITION) {
    LogCorrupt(key);
    return {};
  }
  std::optional<std::vector<uint8_t>> header =
      DecodeStored(key, std::string_view(text).substr(0, separator));
  if (!header) {
    return {};
  }
  if (header->empty()) {
    LogCorrupt(key);
    return {};
  }
  if ((*header)[0] != static_cast<uint8_t>(ArrayType::STRING)) {
    LogNotA(key, "string");
    return {};
  }
  // Lengths count UTF-16 code units, so the joined text is cut in that form.
  const std::u16string joined = engine::ToUtf16(std::string_view(text).substr(separator + 1));
  std::vector<std::string> values;
  values.reserve(header->size() - HEADER_BYTES);
  size_t at = 0;
  for (size_t i = HEADER_BYTES; i < header->size(); ++i) {
    size_t length = (*header)[i];
    // For "abc" with lengths 2 and 1, `at` moves from 0 to 2 to 3. Were the second length 2, 2 + 2
    // > 3 would reject the entry and drop the string already cut. Text left after the last length
    // is ignored.
    if (at + length > joined.size()) {
      LogCorrupt(key);
      return {};
    }
    values.push_back(engine::ToUtf8(std::u16string_view(joined).substr(at, length)));
    at += length;
  }
  return values;
}

// The lambda is needed because GetIntArray is overloaded and its bare name would not tell the
// template which one to take. It calls the one-argument form, and the other default getters below
// do likewise.
std::vector<int> ExtendedPrefs::GetIntArray(std::string_view key, int defaultValue,
                                            int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize, [](auto k) { return GetIntArray(k); });
}
std::vector<float> ExtendedPrefs::GetFloatArray(std::string_view key, float defaultValue,
                                                int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize, [](auto k) { return GetFloatArray(k); });
}
std::vector<bool> ExtendedPrefs::GetBoolArray(std::string_view key, bool defaultValue,
                                              int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize, [](auto k) { return GetBoolArray(k); });
}
std::vector<std::string> ExtendedPrefs::GetStringArray(std::string_view key,
                                                       const std::string& defaultValue,
                                                       int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize, [](auto k) { return GetStringArray(k); });
}
std::vector<engine::Vector2> ExtendedPrefs::GetVector2Array(std::string_view key,
                                                            const engine::Vector2& defaultValue,
                                                            int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize, [](auto k) { return GetVector2Array(k); });
}
std::vector<engine::Vector3> ExtendedPrefs::GetVector3Array(std::string_view key,
                                                            const engine::Vector3& defaultValue,
                                                            int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize, [](auto k) { return GetVector3Array(k); });
}
std::vector<engine::Quaternion> ExtendedPrefs::GetQuaternionArray(
    std::string_view key, const engine::Quaternion& defaultValue, int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize,
                       [](auto k) { return GetQuaternionArray(k); });
}
std::vector<engine::Color> ExtendedPrefs::GetColorArray(std::string_view key,
                                                        const engine::Color& defaultValue,
                                                        int defaultSize) {
  return ReadOrDefault(key, defaultValue, defaultSize, [](auto k) { return GetColorArray(k); });
}

// Only the type byte is examined, so an entry with a valid code but an impossible length is still
// reported by its type name.
void ExtendedPrefs::ShowArrayType(std::string_view key) {
  if (!HasKey(key)) {
    return;
  }
  // A block without a separator makes find return npos, and substr then takes the whole text, so
  // both stored forms share one path.
  const std::string text = engine::Prefs::Current()->GetString(key);
  // A string array keeps its header block before the separator.
  std::optional<std::vector<uint8_t>> block =
      DecodeStored(key, std::string_view(text).substr(0, text.find(STRING_SEPARATOR)));
  if (!block || block->empty()) {
    return;
  }
  // The codes run from 0 to COLOR without gaps, so this single comparison leaves only values that
  // ArrayTypeName can name.
  if ((*block)[0] > static_cast<uint8_t>(ArrayType::COLOR)) {
    LogCorrupt(key);
    return;
  }
  engine::Log::Info(std::string(key) + " is a " +
                    std::string(ArrayTypeName(static_cast<ArrayType>((*block)[0]))) + " array");
}

}  // namespace game
