// Feeds streams of arbitrary values to the sync components' record readers, in any order, as
// another device might send them. Whatever arrives, a record read back is finite and in range,
// and a reader never takes more values than its record has.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/NetworkStream.h"
#include "game/online/SyncRecords.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using game::SyncRecords;

// A cursor over the input that yields zeros once the bytes run out, so a value cut short by the
// end is still built and no caller has to check the length first.
struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  // The first byte becomes the most significant: 3F 80 00 00 gives 1.0, and so does 3F 80 at the
  // very end, as the missing bytes count as zero. Any bit pattern can come out, NaN and infinity
  // included.
  float Float() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      bits = bits << 8 | Byte();
    }
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
};

// The first byte picks the type and the following ones fill it, so at least one byte is used per
// call and the caller's loop moves on.
engine::NetValue NextValue(Bytes& in) {
  switch (in.Byte() % 7) {
    case 0:
      return {};
    case 1:
      return engine::NetValue(in.Byte() % 2 == 0);
    case 2:
      return engine::NetValue(static_cast<int32_t>(in.Byte()));
    case 3:
      return engine::NetValue(in.Float());
    case 4:
      return engine::NetValue(std::string(in.Byte() % 8, 'x'));
    case 5: {
      float x = in.Float(), y = in.Float(), z = in.Float();
      return engine::NetValue(engine::Vector3{x, y, z});
    }
    default: {
      float x = in.Float(), y = in.Float(), z = in.Float(), w = in.Float();
      return engine::NetValue(engine::Quaternion{x, y, z, w});
    }
  }
}

bool Finite(engine::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(engine::Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Aborts instead of using assert, so the checks also hold in builds that define NDEBUG.
void Check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  // Without this, `data[0]` would read past the input and `size - 1` would wrap to a huge length.
  if (size == 0) {
    return 0;
  }
  Bytes in{data + 1, size - 1};
  uint8_t order = data[0];
  std::vector<engine::NetValue> values;
  while (in.More() && values.size() < 64) {
    values.push_back(NextValue(in));
  }
  engine::NetworkStream stream(values, "fuzz");
  // The record limit ends the loop even if a reader refuses a value without consuming it.
  for (int record = 0; stream.Remaining() > 0 && record < 64; ++record) {
    int before = stream.Remaining();
    int taken = 0;
    // Each pair of bits in `order`, lowest first, picks a reader, and the four picks repeat. With
    // 0xE4 they are 0, 1, 2, 3: angles, pose, sound, intensity, then angles again.
    switch ((order >> (record % 4 * 2)) & 3) {
      case 0:
        if (auto r = SyncRecords::ReadAngles(stream)) {
          Check(Finite(*r));
        }
        taken = 1;
        break;
      case 1:
        if (auto p = SyncRecords::ReadPose(stream)) {
          Check(Finite(p->position) && Finite(p->rotation));
          Check(std::abs(p->position.x) <= SyncRecords::WORLD_EXTENT &&
                std::abs(p->position.y) <= SyncRecords::WORLD_EXTENT &&
                std::abs(p->position.z) <= SyncRecords::WORLD_EXTENT);
        }
        taken = 2;
        break;
      case 2:
        if (auto s = SyncRecords::ReadSound(stream)) {
          // NaN fails these range tests too, because comparisons with it are false, so no separate
          // finite check is needed.
          Check(s->volume >= 0 && s->volume <= 1);
          Check(s->pitch >= SyncRecords::MIN_PITCH && s->pitch <= SyncRecords::MAX_PITCH);
        }
        taken = 3;
        break;
      default:
        if (auto i = SyncRecords::ReadIntensity(stream)) {
          Check(*i >= 0 && *i <= SyncRecords::MAX_INTENSITY);
        }
        taken = 1;
    }
    // `taken` is an upper bound, set whether or not the read succeeded: a reader may stop early on
    // a bad value or a short stream, but must not eat into the next record.
    Check(before - stream.Remaining() <= taken);
  }
  return 0;
}
