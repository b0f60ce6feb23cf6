// Feeds arbitrary stream values (any type, any float bits, any count) to the networked car's
// record reader. Whatever another client wrote, a record it accepts holds only finite values
// inside the world, a speed under the cap and unit rotations, and it never reads past its eleven
// values.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetworkStream.h"
#include "game/online/NetworkCarRecord.h"

namespace {

using game::NetworkCarRecord;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  float Float() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      bits = bits << 8 | Byte();
    }
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

engine::NetValue Value(Bytes& in) {
  switch (in.Byte() % 6) {
    case 0:
      return engine::NetValue(engine::Vector3{in.Float(), in.Float(), in.Float()});
    case 1:
      return engine::NetValue(engine::Quaternion{in.Float(), in.Float(), in.Float(), in.Float()});
    case 2:
      return engine::NetValue(in.Float());
    case 3:
      return engine::NetValue(static_cast<int32_t>(in.Byte()));
    case 4:
      return engine::NetValue(std::string(in.Byte() % 8, 'x'));
    default:
      return engine::NetValue(in.Byte() % 2 == 0);
  }
}

bool Unit(engine::Quaternion q) {
  return std::fabs(engine::Quaternion::Dot(q, q) - 1) < 1e-3f;
}

void Check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  std::vector<engine::NetValue> values;
  while (in.More() && values.size() < 32) {
    values.push_back(Value(in));
  }
  const int count = static_cast<int>(values.size());
  engine::NetworkStream stream(std::move(values), "fuzz");
  std::optional<NetworkCarRecord> record = NetworkCarRecord::Read(stream);
  Check(stream.Remaining() == std::max(0, count - NetworkCarRecord::VALUES));
  if (!record) {
    return 0;
  }
  const NetworkCarRecord& r = *record;
  for (float v : {r.position.x, r.position.y, r.position.z}) {
    Check(std::isfinite(v) && std::fabs(v) <= NetworkCarRecord::WORLD_EXTENT);
  }
  Check(std::isfinite(r.velocity.Length()) && r.velocity.Length() <= NetworkCarRecord::MAX_SPEED);
  Check(Unit(r.rotation));
  for (const NetworkCarRecord::Wheel& w : r.wheels) {
    Check(std::isfinite(w.localPosition.Length()));
    Check(Unit(w.rotation));
  }
  return 0;
}
