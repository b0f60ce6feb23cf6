/*
 * Turns a car's state into stream values and back. Write sends the body's values and then each
 * wheel's; Read first takes the values off the stream and only then passes them to Decode, which
 * pulls them in the same order through a Reader and checks them as it goes. The first failed check
 * ends decoding with a reason and no record, so a caller does not see a half-filled one. The
 * orders in Write and Decode must change together.
 */
#include "game/online/NetworkCarRecord.h"

#include <cmath>
#include <vector>

namespace game {

namespace {

using engine::NetValue;
using engine::NetValueType;

bool Finite(engine::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The limit is a box, not a sphere: the axes are tested one by one and the bound is inclusive.
// With extent 10 the point (10, 10, 10) passes, though it lies about 17.3 from the origin.
bool Within(engine::Vector3 v, float extent) {
  return Finite(v) && std::fabs(v.x) <= extent && std::fabs(v.y) <= extent &&
         std::fabs(v.z) <= extent;
}

// Reads in record order, failing on the first value that is missing or of another type.
class Reader {
 public:
  explicit Reader(const std::vector<NetValue>& values) : values_(values) {}

  std::optional<engine::Vector3> Vector(const char* what) {
    const NetValue* v = Next(NetValueType::VECTOR3, what);
    return v ? std::optional(v->AsVector3()) : std::nullopt;
  }
  std::optional<engine::Quaternion> Rotation(const char* what) {
    const NetValue* v = Next(NetValueType::QUATERNION, what);
    return v ? std::optional(v->AsQuaternion()) : std::nullopt;
  }
  std::string why;

 private:
  const NetValue* Next(NetValueType type, const char* what) {
    if (next_ >= values_.size()) {
      why = std::string("short record: no ") + what;
      return nullptr;
    }
    // The index moves on before the type is tested, so a value of the wrong type is used up as
    // well. Decode stops at the first failure and does not try to resume.
    const NetValue& v = values_[next_++];
    if (v.Type() != type) {
      why = std::string(what) + " is " + NetValue::TypeName(v.Type());
      return nullptr;
    }
    return &v;
  }

  // A reference, and Next returns pointers into it: the vector must outlive the reader and stay
  // unchanged meanwhile.
  const std::vector<NetValue>& values_;
  size_t next_ = 0;
};

std::optional<NetworkCarRecord> Decode(const std::vector<NetValue>& values, std::string& why) {
  Reader in(values);
  NetworkCarRecord r;
  auto position = in.Vector("position");
  // Each read runs only if the one before it worked, so `in.why` keeps the first failure and
  // testing `velocity` alone covers all three.
  auto rotation = position ? in.Rotation("rotation") : std::nullopt;
  auto velocity = rotation ? in.Vector("velocity") : std::nullopt;
  if (!velocity) {
    why = in.why;
    return std::nullopt;
  }
  if (!Within(*position, NetworkCarRecord::WORLD_EXTENT)) {
    why = "position outside the world";
    return std::nullopt;
  }
  // Finite comes first because a NaN length compares false with the cap and would pass the second
  // test.
  if (!Finite(*velocity) || velocity->Length() > NetworkCarRecord::MAX_SPEED) {
    why = "speed beyond the cap";
    return std::nullopt;
  }
  std::optional<engine::Quaternion> body = NetworkCarRecord::CheckedRotation(*rotation);
  if (!body) {
    why = "body rotation not a rotation";
    return std::nullopt;
  }
  r.position = *position;
  r.rotation = *body;
  r.velocity = *velocity;
  for (NetworkCarRecord::Wheel& wheel : r.wheels) {
    auto at = in.Vector("wheel position");
    auto turn = at ? in.Rotation("wheel rotation") : std::nullopt;
    if (!turn) {
      why = in.why;
      return std::nullopt;
    }
    std::optional<engine::Quaternion> unit = NetworkCarRecord::CheckedRotation(*turn);
    if (!Within(*at, NetworkCarRecord::MAX_WHEEL_OFFSET) || !unit) {
      why = "wheel pose out of range";
      return std::nullopt;
    }
    wheel.localPosition = *at;
    wheel.rotation = *unit;
  }
  return r;
}

}  // namespace

std::optional<engine::Quaternion> NetworkCarRecord::CheckedRotation(engine::Quaternion q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
    return std::nullopt;
  }
  const float length = std::sqrt(engine::Quaternion::Dot(q, q));
  // A length of 1.05 is off by 0.05 and is accepted, then scaled to 1; 1.2 is off by 0.2 and is
  // refused. A zero quaternion is off by 1, so it does not reach Normalized.
  if (std::fabs(length - 1) > ROTATION_TOLERANCE) {
    return std::nullopt;
  }
  return q.Normalized();
}

void NetworkCarRecord::Write(engine::NetworkStream& stream) const {
  stream.SendNext(position);
  stream.SendNext(rotation);
  stream.SendNext(velocity);
  for (const Wheel& wheel : wheels) {
    stream.SendNext(wheel.localPosition);
    stream.SendNext(wheel.rotation);
  }
}

std::optional<NetworkCarRecord> NetworkCarRecord::Read(engine::NetworkStream& stream,
                                                       std::string* why) {
  std::vector<NetValue> values;
  // With 7 values left, 7 are taken and Decode fails at the third wheel with "short record: no
  // wheel position".
  const int count = std::min(VALUES, stream.Remaining());
  values.reserve(count);
  for (int i = 0; i < count; ++i) {
    values.push_back(stream.ReceiveNext());
  }
  std::string reason;
  std::optional<NetworkCarRecord> record = Decode(values, reason);
  // On success `reason` is empty, so an earlier text in `*why` is overwritten.
  if (why) {
    *why = reason;
  }
  return record;
}

}  // namespace game
