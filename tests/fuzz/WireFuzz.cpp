// Feeds arbitrary bytes to the wire decoder. Whatever decodes must encode and decode back to the
// same message, the vectors and rotations of stream records within a step of their quantising;
// nothing may crash, leak or read out of bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/net/WireCodec.h"

namespace {

using namespace engine;
using namespace engine::wire;

bool Near(float a, float b, float step) {
  return std::fabs(a - b) <= step;
}

bool SameStreamValue(const NetValue& a, const NetValue& b) {
  if (a.Type() == NetValueType::VECTOR3 && b.Type() == NetValueType::VECTOR3) {
    Vector3 u = a.AsVector3(), v = b.AsVector3();
    return Near(u.x, v.x, 0.002f) && Near(u.y, v.y, 0.002f) && Near(u.z, v.z, 0.002f);
  }
  if (a.Type() == NetValueType::QUATERNION && b.Type() == NetValueType::QUATERNION) {
    Quaternion p = a.AsQuaternion(), q = b.AsQuaternion();
    // The same turn, whatever the length the sender gave it: a packed rotation is unit length.
    double dot = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    double lengths =
        std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z + double(p.w) * p.w) *
        std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    return p == q || (lengths > 0 && 1 - std::fabs(dot) / lengths <= 1e-5);
  }
  return a == b;
}

bool SameEntries(const std::vector<StreamEntry>& a, const std::vector<StreamEntry>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].viewId != b[i].viewId || a[i].values.size() != b[i].values.size()) {
      return false;
    }
    for (size_t j = 0; j < a[i].values.size(); ++j) {
      if (!SameStreamValue(a[i].values[j], b[i].values[j])) {
        return false;
      }
    }
  }
  return true;
}

bool Same(const WireMessage& a, const WireMessage& b) {
  if (const auto* s = std::get_if<Serialize>(&a); s && std::holds_alternative<Serialize>(b)) {
    const auto& t = std::get<Serialize>(b);
    return s->tick == t.tick && SameEntries(s->entries, t.entries);
  }
  if (const auto* s = std::get_if<Serialized>(&a); s && std::holds_alternative<Serialized>(b)) {
    const auto& t = std::get<Serialized>(b);
    return s->sender == t.sender && s->tick == t.tick && SameEntries(s->entries, t.entries);
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeResult decoded = Decode(data, size);
  if (decoded.status != DecodeStatus::OK) {
    return 0;
  }
  DecodeResult again = Decode(Encode(*decoded.message));
  if (again.status != DecodeStatus::OK || !Same(*again.message, *decoded.message)) {
    std::abort();
  }
  return 0;
}
