/*
 * Turns wire messages and server listings into MessagePack and back. Encoding walks a body's
 * Fields twice, first to count them, because an array's length precedes its elements, then to
 * write them. Decoding unpacks the bytes under fixed caps into an object tree, makes a default
 * message of the type named by element zero and lets a Reader fill it through the same Fields.
 * Reader failures are thrown as Malformed, and the public functions turn them into a status or an
 * empty result. Stream values have a lossy form of their own, which StreamValueAsReceived
 * reproduces for the sender.
 */
#include "engine/net/WireCodec.h"

#include "engine/net/DirectoryListing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <msgpack.hpp>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace engine::wire {
namespace {

// Structural caps, enforced by the unpacker before it allocates.
constexpr size_t MAX_ARRAY = 1024;
constexpr size_t MAX_MAP = 256;
constexpr size_t MAX_TEXT = 16 * 1024;
// The longest extension body written here is a quaternion's 16 bytes.
constexpr size_t MAX_EXT = 32;
// A Serialize message nests four deep: the message, its entries, one entry and that entry's
// values.
constexpr size_t MAX_DEPTH = 8;

// Extension type codes for the fixed-size values.
constexpr int8_t EXT_VECTOR3 = 1;
constexpr int8_t EXT_QUATERNION = 2;
constexpr int8_t EXT_PLAYER = 3;
// Stream records only: a vector in fixed point and a rotation as its smallest three components.
constexpr int8_t EXT_VECTOR3_FIXED = 4;
constexpr int8_t EXT_ROTATION_PACKED = 5;

// Fixed-point vectors: 21 bits a component, 1/512 m steps, so +-2 km to 2 mm.
constexpr float VECTOR_STEPS = 512;
// The largest step a signed 21-bit number holds, 1048575; the same bound serves for negative
// steps.
constexpr int64_t VECTOR_LIMIT = (1 << 20) - 1;
constexpr int VECTOR_BITS = 21;
// Packed rotations: the index of the largest component (2 bits) and the other three in 10 bits
// each over +-1/sqrt(2), about a tenth of a degree.
constexpr float ROTATION_RANGE = 0.70710678f;
constexpr int ROTATION_BITS = 10;
// With 1022 steps the middle of the range is step 511 exactly, which unpacks to 0.
constexpr float ROTATION_STEPS = (1 << ROTATION_BITS) - 2;  // even: a zero stays zero

std::optional<uint64_t> PackVector(const Vector3& v) {
  uint64_t packed = 0;
  int shift = 0;
  for (float c : {v.x, v.y, v.z}) {
    float scaled = std::round(c * VECTOR_STEPS);
    // The test is a negated <= because NaN fails every comparison and so is turned away as well.
    // The last step that fits, 1048575, stands for about 2047.998 m.
    if (!(std::fabs(scaled) <= VECTOR_LIMIT)) {
      return std::nullopt;  // far out or not finite: sent whole
    }
    auto step = static_cast<int64_t>(scaled);
    // Without the mask the sign bits of a negative step would run over the components above it.
    packed |= (static_cast<uint64_t>(step) & ((1ull << VECTOR_BITS) - 1)) << shift;
    shift += VECTOR_BITS;
  }
  return packed;
}

// Undoes PackVector. A raw 2096640 has its top bit, bit 20, set, so 2097152 is taken off, leaving
// -512, or -1.0 after the division. Every bit pattern gives finite numbers, so the result needs no
// check.
Vector3 UnpackVector(uint64_t packed) {
  float c[3];
  for (int i = 0; i < 3; ++i) {
    auto raw = static_cast<int64_t>((packed >> (i * VECTOR_BITS)) & ((1ull << VECTOR_BITS) - 1));
    if (raw & (1ll << (VECTOR_BITS - 1))) {
      raw -= 1ll << VECTOR_BITS;
    }
    c[i] = static_cast<float>(raw) / VECTOR_STEPS;
  }
  return {c[0], c[1], c[2]};
}

// Drops the largest component, which follows from the other three because the squares add up to 1.
// No other component can then exceed 1/sqrt(2) in size, which is the range the 10 bits cover. The
// identity (0, 0, 0, 1) gives index 3 and step 511 for each of x, y and z.
std::optional<uint32_t> PackRotation(const Quaternion& q) {
  float c[4] = {q.x, q.y, q.z, q.w};
  float norm = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
  // Norms within a thousandth of 1 pass and are divided out below; NaN fails the test and is sent
  // whole.
  if (!(std::fabs(norm - 1) <= 1e-3f)) {
    return std::nullopt;  // not a rotation (a zero default, say): sent whole
  }
  int largest = 0;
  for (int i = 1; i < 4; ++i) {
    // The strict comparison keeps the lowest index when two components are equally large.
    largest = std::fabs(c[i]) > std::fabs(c[largest]) ? i : largest;
  }
  // q and -q turn alike: the largest goes positive and is rebuilt from the others.
  float sign = c[largest] < 0 ? -1.0f : 1.0f;
  uint32_t packed = static_cast<uint32_t>(largest);
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) {
      continue;
    }
    float unit = (sign * c[i] / norm + ROTATION_RANGE) / (2 * ROTATION_RANGE);
    // The clamp holds the step within 0 to 1022 whatever the rounding did, so it cannot spill into
    // the bits of the next component.
    auto step = static_cast<uint32_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * ROTATION_STEPS));
    packed |= step << shift;
    shift += ROTATION_BITS;
  }
  return packed;
}

// Reads the three steps in the order PackRotation wrote them, skipping the index of the dropped
// component, then rebuilds that one as the positive root of what is left of 1.
Quaternion UnpackRotation(uint32_t packed) {
  int largest = static_cast<int>(packed & 3);
  float c[4];
  float sum = 0;
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) {
      continue;
    }
    float unit =
        static_cast<float>((packed >> shift) & ((1u << ROTATION_BITS) - 1)) / ROTATION_STEPS;
    c[i] = unit * 2 * ROTATION_RANGE - ROTATION_RANGE;
    sum += c[i] * c[i];
    shift += ROTATION_BITS;
  }
  // Bytes from the network can hold three large steps whose squares add up to more than 1; the max
  // keeps the root from becoming NaN.
  c[largest] = std::sqrt(std::max(0.0f, 1 - sum));
  // The sum under this root is about 1 or more even for arbitrary bits, so the division below
  // never meets zero.
  float norm = std::sqrt(sum + c[largest] * c[largest]);
  return {c[0] / norm, c[1] / norm, c[2] / norm, c[3] / norm};
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Writes each word lowest byte first whatever the machine's own order, so 0x01020304 goes out as
// 04 03 02 01. The caller provides four bytes of room per word.
void PutWords(char* out, std::initializer_list<uint32_t> words) {
  for (uint32_t bits : words) {
    for (int i = 0; i < 4; ++i) {
      *out++ = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
  }
}

void PutFloats(char* out, std::initializer_list<float> values) {
  for (float f : values) {
    PutWords(out, {std::bit_cast<uint32_t>(f)});
    out += 4;
  }
}

// Reverses PutWords. The cast through uint8_t matters where char is signed: a byte of 0x80 or more
// would otherwise be sign-extended and set all the bits above it.
uint32_t GetWord(const char* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    bits |= static_cast<uint32_t>(static_cast<uint8_t>(in[i])) << (8 * i);
  }
  return bits;
}

// One overload per field type, so a struct's Fields can pass each member without naming its type.
// The packer must write to the same `buffer`, because Float32 puts bytes there directly, between
// the packer's own.
class Writer {
 public:
  Writer(msgpack::packer<msgpack::sbuffer>& packer, msgpack::sbuffer& buffer)
      : pk_(packer), buffer_(buffer) {}

  void operator()(const bool& value) { value ? pk_.pack_true() : pk_.pack_false(); }
  // The packer picks the shortest form that holds the number, so 7 takes a single byte; the Reader
  // therefore goes by value and not by encoded width.
  void operator()(const int32_t& value) { pk_.pack_int32(value); }
  void operator()(const std::string& value) {
    pk_.pack_str(static_cast<uint32_t>(value.size()));
    pk_.pack_str_body(value.data(), static_cast<uint32_t>(value.size()));
  }
  void operator()(const Vector3& value) {
    char bytes[12];
    PutFloats(bytes, {value.x, value.y, value.z});
    Ext(EXT_VECTOR3, bytes, sizeof(bytes));
  }
  void operator()(const Quaternion& value) {
    char bytes[16];
    PutFloats(bytes, {value.x, value.y, value.z, value.w});
    Ext(EXT_QUATERNION, bytes, sizeof(bytes));
  }
  void operator()(const NetValue& value) {
    switch (value.Type()) {
      case NetValueType::NONE:
        pk_.pack_nil();
        return;
      case NetValueType::BOOL:
        (*this)(value.AsBool());
        return;
      case NetValueType::INT:
        (*this)(value.AsInt());
        return;
      case NetValueType::FLOAT:
        Float32(value.AsFloat());
        return;
      case NetValueType::TEXT:
        (*this)(value.AsText());
        return;
      case NetValueType::VECTOR3:
        (*this)(value.AsVector3());
        return;
      case NetValueType::QUATERNION:
        (*this)(value.AsQuaternion());
        return;
      case NetValueType::PLAYER: {
        char bytes[4];
        // The cast keeps the bit pattern, so a negative actor number survives the trip. The byte
        // order is the one GetWord expects.
        uint32_t bits = static_cast<uint32_t>(value.AsPlayer().actorNumber);
        for (int i = 0; i < 4; ++i) {
          bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        }
        Ext(EXT_PLAYER, bytes, sizeof(bytes));
        return;
      }
    }
  }
  // A stream record: vectors and rotations quantised where they fit, the rest as anywhere else.
  void operator()(const StreamEntry& entry) {
    // Same shape as the generic part below would give, an array of id and values, but the values
    // go through StreamValue. Being no template, this overload is preferred for a StreamEntry.
    pk_.pack_array(2);
    (*this)(entry.viewId);
    pk_.pack_array(static_cast<uint32_t>(entry.values.size()));
    for (const NetValue& value : entry.values) {
      StreamValue(value);
    }
  }
  // Falls back to the full form when packing declines. With its header a packed vector takes 10
  // bytes instead of 15, and a packed rotation 6 instead of 18. StreamValueAsReceived must choose
  // between the forms exactly as this does.
  void StreamValue(const NetValue& value) {
    if (value.Type() == NetValueType::VECTOR3) {
      if (std::optional<uint64_t> packed = PackVector(value.AsVector3())) {
        char bytes[8];
        // The low word goes first; ReadStreamValue puts the second one back 32 bits up.
        PutWords(bytes, {static_cast<uint32_t>(*packed), static_cast<uint32_t>(*packed >> 32)});
        Ext(EXT_VECTOR3_FIXED, bytes, sizeof(bytes));
        return;
      }
    } else if (value.Type() == NetValueType::QUATERNION) {
      if (std::optional<uint32_t> packed = PackRotation(value.AsQuaternion())) {
        char bytes[4];
        PutWords(bytes, {*packed});
        Ext(EXT_ROTATION_PACKED, bytes, sizeof(bytes));
        return;
      }
    }
    (*this)(value);
  }
  void operator()(const PropertyTable& table) {
    pk_.pack_map(static_cast<uint32_t>(table.Count()));
    for (const auto& [key, value] : table) {
      (*this)(key);
      (*this)(value);
    }
  }
  template <class T>
  void operator()(const std::vector<T>& values) {
    pk_.pack_array(static_cast<uint32_t>(values.size()));
    for (const T& value : values) {
      (*this)(value);
    }
  }
  // A nested part: an array of its fields. Fields() only reads here.
  template <class T>
  requires requires(T& t, Writer& w) { t.Fields(w); }
  // The const_cast is needed because Fields is not const: the Reader fills members through the
  // same function.
  void operator()(const T& part) {
    CountFields counter;
    const_cast<T&>(part).Fields(counter);
    pk_.pack_array(counter.count);
    const_cast<T&>(part).Fields(*this);
  }

  // Counts a struct's direct fields without descending, so Instantiated counts as two, its owner
  // and its spawn; the spawn then gets an array and a count of its own.
  struct CountFields {
    uint32_t count = 0;
    template <class F>
    void operator()(const F&) {
      ++count;
    }
  };

 private:
  void Ext(int8_t type, const char* bytes, uint32_t size) {
    pk_.pack_ext(size, type);
    pk_.pack_ext_body(bytes, size);
  }
  // Always a float32: the packer would write whole-numbered floats as ints, losing the type.
  void Float32(float value) {
    uint32_t bits = std::bit_cast<uint32_t>(value);
    // 0xCA is MessagePack's marker for a float32, and the number follows highest byte first,
    // unlike the extension bodies. 1.0 goes out as CA 3F 80 00 00.
    char bytes[5] = {static_cast<char>(0xCA), static_cast<char>(bits >> 24),
                     static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                     static_cast<char>(bits)};
    buffer_.write(bytes, sizeof(bytes));
  }
  msgpack::packer<msgpack::sbuffer>& pk_;
  msgpack::sbuffer& buffer_;
};

// Has a type of its own so that Decode can tell a broken rule of this protocol from an error
// raised by the unpacker.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A cursor over the elements of one array. Fields calls it once per member, and each nested part
// gets a Reader of its own. It only refers to the array, so the unpacked object must outlive it;
// texts are copied out and may be kept.
class Reader {
 public:
  // Reads the fields of a part from the elements of `array`, starting after `first`.
  Reader(const msgpack::object_array& array, uint32_t first) : array_(array), next_(first) {}

  template <class T>
  void operator()(T& field) {
    if (next_ >= array_.size) {
      throw Malformed("too few fields");
    }
    Read(array_.ptr[next_++], field);
  }
  // Hands out the raw element, for a field that needs other handling than Read gives it.
  const msgpack::object* Next() {
    if (next_ >= array_.size) {
      throw Malformed("too few fields");
    }
    return &array_.ptr[next_++];
  }
  // Leftover elements are an error, so a message with an added field is refused and not silently
  // cut short.
  void Finish() const {
    if (next_ != array_.size) {
      throw Malformed("too many fields");
    }
  }

  static void Read(const msgpack::object& o, bool& out) {
    Expect(o, msgpack::type::BOOLEAN, "bool");
    out = o.via.boolean;
  }
  static void Read(const msgpack::object& o, int32_t& out) {
    // Non-negative numbers arrive as unsigned 64-bit and negative ones as signed, so each is
    // checked against its own end of the range: 2147483647 passes and 2147483648 is refused.
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
      if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        throw Malformed("int out of range");
      }
      out = static_cast<int32_t>(o.via.u64);
    } else if (o.type == msgpack::type::NEGATIVE_INTEGER) {
      if (o.via.i64 < std::numeric_limits<int32_t>::min()) {
        throw Malformed("int out of range");
      }
      out = static_cast<int32_t>(o.via.i64);
    } else {
      throw Malformed("expected int");
    }
  }
  static void Read(const msgpack::object& o, std::string& out) {
    Expect(o, msgpack::type::STR, "text");
    out.assign(o.via.str.ptr, o.via.str.size);
  }
  static void Read(const msgpack::object& o, Vector3& out) {
    const char* bytes = ExtBody(o, EXT_VECTOR3, 12);
    out = {Float(bytes), Float(bytes + 4), Float(bytes + 8)};
  }
  static void Read(const msgpack::object& o, Quaternion& out) {
    const char* bytes = ExtBody(o, EXT_QUATERNION, 16);
    out = {Float(bytes), Float(bytes + 4), Float(bytes + 8), Float(bytes + 12)};
  }
  static void Read(const msgpack::object& o, NetValue& out) {
    switch (o.type) {
      case msgpack::type::NIL:
        out = NetValue();
        return;
      case msgpack::type::BOOLEAN:
        out = NetValue(o.via.boolean);
        return;
      case msgpack::type::POSITIVE_INTEGER:
      case msgpack::type::NEGATIVE_INTEGER: {
        int32_t value = 0;
        Read(o, value);
        out = NetValue(value);
        return;
      }
      // Only float32 is taken; a float64 falls to the default case and is refused. The unpacker
      // holds the number as a double, so the cast back loses nothing.
      case msgpack::type::FLOAT32: {
        float value = static_cast<float>(o.via.f64);
        if (!std::isfinite(value)) {
          throw Malformed("float not finite");
        }
        out = NetValue(value);
        return;
      }
      case msgpack::type::STR:
        out = NetValue(std::string(o.via.str.ptr, o.via.str.size));
        return;
      case msgpack::type::EXT:
        // Must come before type(), which reads through this pointer.
        if (!o.via.ext.ptr) {
          throw Malformed("bad extension value");
        }
        if (o.via.ext.type() == EXT_VECTOR3) {
          Vector3 v;
          Read(o, v);
          out = NetValue(v);
        } else if (o.via.ext.type() == EXT_QUATERNION) {
          Quaternion q;
          Read(o, q);
          out = NetValue(q);
        } else {
          // Any other extension type ends up here and is refused by ExtBody, including the packed
          // stream forms, which are valid only inside a StreamEntry.
          const char* bytes = ExtBody(o, EXT_PLAYER, 4);
          out = NetValue(PlayerRef{static_cast<int32_t>(GetWord(bytes))});
        }
        return;
      default:
        throw Malformed("value of an unknown type");
    }
  }
  static void Read(const msgpack::object& o, StreamEntry& out) {
    Expect(o, msgpack::type::ARRAY, "array");
    Reader reader(o.via.array, 0);
    reader(out.viewId);
    const msgpack::object* values = reader.Next();
    // Checks that the entry has exactly two elements; `values` stays valid because it points into
    // the unpacked tree, not into the reader.
    reader.Finish();
    Expect(*values, msgpack::type::ARRAY, "array");
    out.values.clear();
    out.values.resize(values->via.array.size);
    for (uint32_t i = 0; i < values->via.array.size; ++i) {
      ReadStreamValue(values->via.array.ptr[i], out.values[i]);
    }
  }
  // Takes the two packed forms besides everything Read accepts. A nil becomes a none value, which
  // StreamDelta::Fill replaces with the view's last one.
  static void ReadStreamValue(const msgpack::object& o, NetValue& out) {
    if (o.type == msgpack::type::EXT && o.via.ext.ptr && o.via.ext.type() == EXT_VECTOR3_FIXED) {
      const char* bytes = ExtBody(o, EXT_VECTOR3_FIXED, 8);
      out =
          NetValue(UnpackVector(GetWord(bytes) | static_cast<uint64_t>(GetWord(bytes + 4)) << 32));
    } else if (o.type == msgpack::type::EXT && o.via.ext.ptr &&
               o.via.ext.type() == EXT_ROTATION_PACKED) {
      out = NetValue(UnpackRotation(GetWord(ExtBody(o, EXT_ROTATION_PACKED, 4))));
    } else {
      Read(o, out);
    }
  }
  static void Read(const msgpack::object& o, PropertyTable& out) {
    Expect(o, msgpack::type::MAP, "map");
    out.Clear();
    std::unordered_set<std::string_view> seen;
    for (uint32_t i = 0; i < o.via.map.size; ++i) {
      const msgpack::object_kv& kv = o.via.map.ptr[i];
      std::string key;
      Read(kv.key, key);
      // The views point into the unpacked object and not at `key`, which is moved away at the end
      // of each turn.
      if (!seen.insert(std::string_view(kv.key.via.str.ptr, kv.key.via.str.size)).second) {
        throw Malformed("duplicate key \"" + key + "\"");
      }
      NetValue value;
      Read(kv.val, value);
      out.Set(std::move(key), std::move(value));
    }
  }
  template <class T>
  static void Read(const msgpack::object& o, std::vector<T>& out) {
    Expect(o, msgpack::type::ARRAY, "array");
    out.clear();
    // The unpacker has already refused arrays above MAX_ARRAY, so this makes at most 1024 elements
    // whatever the sender claims.
    out.resize(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i) {
      Read(o.via.array.ptr[i], out[i]);
    }
  }
  template <class T>
  requires requires(T& t, Reader& r) { t.Fields(r); }
  // Fills a nested part from its own array, which must hold exactly as many elements as Fields
  // asks for.
  static void Read(const msgpack::object& o, T& out) {
    Expect(o, msgpack::type::ARRAY, "array");
    Reader reader(o.via.array, 0);
    out.Fields(reader);
    reader.Finish();
  }

 private:
  static void Expect(const msgpack::object& o, msgpack::type::object_type type, const char* what) {
    if (o.type != type) {
      throw Malformed(std::string("expected ") + what);
    }
  }
  // The size must match exactly, since callers read at fixed offsets into the body without
  // checking again.
  static const char* ExtBody(const msgpack::object& o, int8_t type, uint32_t size) {
    if (o.type != msgpack::type::EXT || !o.via.ext.ptr || o.via.ext.type() != type ||
        o.via.ext.size != size) {
      throw Malformed("bad extension value");
    }
    return o.via.ext.data();
  }
  static float Float(const char* bytes) {
    float value = std::bit_cast<float>(GetWord(bytes));
    if (!std::isfinite(value)) {
      throw Malformed("float not finite");
    }
    return value;
  }

  const msgpack::object_array& array_;
  uint32_t next_;
};

// Makes a default message of a type known only at run time, through a table with one maker per
// alternative: index 9 gives a Destroy. The table is not bounds-checked, so the caller must rule
// out larger indexes first, as Decode does.
template <size_t... I>
WireMessage MakeByIndex(size_t index, std::index_sequence<I...>) {
  using Maker = WireMessage (*)();
  static constexpr Maker MAKERS[] = {[] { return WireMessage(std::in_place_index<I>); }...};
  return MAKERS[index]();
}

// Must stand in the order of WireMessage, where index 12 is Welcome. The assert below compares
// only the lengths, so two swapped names would go unnoticed and mislabel the log.
constexpr const char* NAMES[] = {"hello",
                                 "join-random",
                                 "create-room",
                                 "join-room",
                                 "leave-room",
                                 "set-room-properties",
                                 "set-player-properties",
                                 "set-room-flag",
                                 "instantiate",
                                 "destroy",
                                 "remote-call",
                                 "serialize",
                                 "welcome",
                                 "refused",
                                 "joined",
                                 "operation-failed",
                                 "left",
                                 "player-entered",
                                 "player-left",
                                 "master-switched",
                                 "room-properties-changed",
                                 "room-flags-changed",
                                 "player-properties-changed",
                                 "instantiated",
                                 "destroyed",
                                 "remote-call-relayed",
                                 "serialized",
                                 "notice",
                                 "redirect"};
static_assert(std::size(NAMES) == std::variant_size_v<WireMessage>);

}  // namespace

// Packs and unpacks without going through bytes, taking the same branches as Writer::StreamValue.
// An x of 0.3 rounds to step 154 and comes back as 0.30078125, and so does 0.301, so StreamDelta
// sees no change between them.
NetValue StreamValueAsReceived(const NetValue& value) {
  if (value.Type() == NetValueType::VECTOR3) {
    if (std::optional<uint64_t> packed = PackVector(value.AsVector3())) {
      return NetValue(UnpackVector(*packed));
    }
  } else if (value.Type() == NetValueType::QUATERNION) {
    if (std::optional<uint32_t> packed = PackRotation(value.AsQuaternion())) {
      return NetValue(UnpackRotation(*packed));
    }
  }
  return value;
}

const char* MessageName(size_t type) {
  return type < std::size(NAMES) ? NAMES[type] : "unknown";
}

// Writes the type index and then the fields into one flat array, hence the count plus one. A
// Destroy of view 7 becomes the bytes 92 09 07: an array of two, type 9, id 7.
std::vector<uint8_t> Encode(const WireMessage& message) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  Writer writer(packer, buffer);
  std::visit(
      [&](const auto& body) {
        Writer::CountFields counter;
        using Body = std::decay_t<decltype(body)>;
        const_cast<Body&>(body).Fields(counter);
        packer.pack_array(counter.count + 1);
        packer.pack_uint32(static_cast<uint32_t>(message.index()));
        const_cast<Body&>(body).Fields(writer);
      },
      message);
  const auto* begin = reinterpret_cast<const uint8_t*>(buffer.data());
  return std::vector<uint8_t>(begin, begin + buffer.size());
}

// Looks at the first two elements only, the type and the version, so a hello with other fields
// after them still yields its version. The whole array must still unpack within the caps. A
// negative version, or one past INT32_MAX, gives none.
std::optional<int32_t> PeekHelloProtocol(const uint8_t* data, size_t size) {
  try {
    size_t offset = 0;
    // The zero is the cap for binary data, a kind the Writer never produces.
    msgpack::unpack_limit limit(MAX_ARRAY, MAX_MAP, MAX_TEXT, 0, MAX_EXT, MAX_DEPTH);
    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(data), size, offset, nullptr, nullptr, limit);
    const msgpack::object& root = handle.get();
    static const uint64_t HELLO = WireMessage(Hello{}).index();
    if (root.type != msgpack::type::ARRAY || root.via.array.size < 2 ||
        root.via.array.ptr[0].type != msgpack::type::POSITIVE_INTEGER ||
        root.via.array.ptr[0].via.u64 != HELLO ||
        root.via.array.ptr[1].type != msgpack::type::POSITIVE_INTEGER ||
        root.via.array.ptr[1].via.u64 > INT32_MAX) {
      return std::nullopt;
    }
    return static_cast<int32_t>(root.via.array.ptr[1].via.u64);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Checks run from the outside in: unpacking, leftover bytes, the type, then the fields. The
// message is stored in the result only after Finish has passed, so a half-read one never reaches
// the caller.
DecodeResult Decode(const uint8_t* data, size_t size) {
  DecodeResult result;
  try {
    size_t offset = 0;
    msgpack::unpack_limit limit(MAX_ARRAY, MAX_MAP, MAX_TEXT, 0, MAX_EXT, MAX_DEPTH);
    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(data), size, offset, nullptr, nullptr, limit);
    if (offset != size) {
      throw Malformed("trailing bytes after the message");
    }
    const msgpack::object& root = handle.get();
    if (root.type != msgpack::type::ARRAY || root.via.array.size == 0 ||
        root.via.array.ptr[0].type != msgpack::type::POSITIVE_INTEGER) {
      throw Malformed("not a message");
    }
    uint64_t type = root.via.array.ptr[0].via.u64;
    // Tested before MakeByIndex, which relies on it. The fields of an unknown type are not looked
    // at, and the result carries no message.
    if (type >= std::variant_size_v<WireMessage>) {
      result.status = DecodeStatus::UNKNOWN_TYPE;
      result.error = "unknown message type " + std::to_string(type);
      return result;
    }
    WireMessage message =
        MakeByIndex(type, std::make_index_sequence<std::variant_size_v<WireMessage>>());
    // Starts at element 1, as element 0 is the type.
    Reader reader(root.via.array, 1);
    std::visit([&](auto& body) { body.Fields(reader); }, message);
    reader.Finish();
    result.status = DecodeStatus::OK;
    result.message = std::move(message);
  } catch (const Malformed& e) {
    result.status = DecodeStatus::MALFORMED;
    result.error = e.what();
  } catch (const std::exception& e) {
    result.status = DecodeStatus::MALFORMED;
    result.error = std::string("undecodable: ") + e.what();
  }
  return result;
}

// No message type goes in front, so these bytes are for DecodeListing and not for Decode.
std::vector<uint8_t> EncodeListing(const ServerListing& listing) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  Writer writer(packer, buffer);
  writer(listing);
  const auto* begin = reinterpret_cast<const uint8_t*>(buffer.data());
  return std::vector<uint8_t>(begin, begin + buffer.size());
}

// Applies the same caps and the same rule against leftover bytes as Decode. `error` is written
// only on failure, and the unpacker's errors come without the prefix that Decode adds.
std::optional<ServerListing> DecodeListing(const uint8_t* data, size_t size, std::string& error) {
  try {
    size_t offset = 0;
    msgpack::unpack_limit limit(MAX_ARRAY, MAX_MAP, MAX_TEXT, 0, MAX_EXT, MAX_DEPTH);
    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(data), size, offset, nullptr, nullptr, limit);
    if (offset != size) {
      throw Malformed("trailing bytes after the listing");
    }
    ServerListing listing;
    Reader::Read(handle.get(), listing);
    return listing;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine::wire
