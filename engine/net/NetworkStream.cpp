/*
 * Moves typed values into or out of one flat list, with a cursor that advances on reads. Typed
 * reads go through Receive, which adds type and finiteness checks to ReceiveNext, while the
 * Serialize overloads choose the direction from the stream's mode. Fail marks the stream and logs,
 * Complain just logs, and both share the flag that silences later lines.
 */
#include "engine/net/NetworkStream.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool Finite(const NetValue& value) {
  switch (value.Type()) {
    case NetValueType::FLOAT:
      return std::isfinite(value.AsFloat());
    case NetValueType::VECTOR3: {
      Vector3 v = value.AsVector3();
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    case NetValueType::QUATERNION: {
      Quaternion q = value.AsQuaternion();
      return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    }
    default:
      return true;
  }
}

// Keeps the vector or quaternion type of the value it replaces, so the reader's type check still
// passes. A quaternion becomes the identity because four zeros are not a rotation.
NetValue Zero(NetValueType type) {
  switch (type) {
    case NetValueType::VECTOR3:
      return NetValue(Vector3{});
    case NetValueType::QUATERNION:
      return NetValue(Quaternion::Identity());
    default:
      return NetValue(0.0f);
  }
}

}  // namespace

NetworkStream::NetworkStream(std::vector<NetValue> values, std::string source)
    : values_(std::move(values)), writing_(false), source_(std::move(source)) {}

void NetworkStream::Fail(const std::string& what) {
  failed_ = true;
  Complain(what);
}

void NetworkStream::Complain(const std::string& what) {
  if (!complained_) {
    complained_ = true;
    Log::Warning("net: stream " + source_ + ": " + what);
  }
}

void NetworkStream::SendNext(NetValue value) {
  if (!writing_) {
    Fail("written while reading; value ignored");
    return;
  }
  if (!Finite(value)) {
    // Complain, not Fail: the value is replaced in its own slot, so those after it keep their
    // positions.
    Complain("a value that is not finite goes out as zero");
    value = Zero(value.Type());
  }
  values_.push_back(std::move(value));
}

// Checks neither type nor finiteness. A failed read leaves the cursor where it was.
NetValue NetworkStream::ReceiveNext() {
  if (writing_ || next_ >= Count()) {
    Fail(writing_ ? "read while writing"
                  : "read past its " + std::to_string(Count()) + " values; defaults used");
    return NetValue();
  }
  return values_[next_++];
}

// Consumes nothing. With 2 values left, Expect(2) passes and Expect(3) fails the stream.
bool NetworkStream::Expect(int count) {
  if (writing_ || Remaining() >= count) {
    return true;
  }
  Fail("holds " + std::to_string(Remaining()) + " values where " + std::to_string(count) +
       " were expected");
  return false;
}

NetValue NetworkStream::Receive(NetValueType type) {
  // Taken before the read: after the last value next_ equals Count() and would look like the end.
  bool pastEnd = writing_ || next_ >= Count();
  NetValue value = ReceiveNext();
  if (pastEnd) {
    return value;
  }
  std::string index = std::to_string(next_ - 1);
  if (value.Type() != type) {
    Fail("value " + index + " is " + NetValue::TypeName(value.Type()) + ", read as " +
         NetValue::TypeName(type));
    // The mistyped value stays consumed, so the next read gets the one after it.
    return NetValue();
  }
  if (!Finite(value)) {
    Fail("value " + index + " is not finite; default used");
    return NetValue();
  }
  return value;
}

void NetworkStream::Serialize(bool& value) {
  writing_ ? SendNext(NetValue(value)) : void(value = ReceiveBool());
}
void NetworkStream::Serialize(int32_t& value) {
  writing_ ? SendNext(NetValue(value)) : void(value = ReceiveInt());
}
void NetworkStream::Serialize(float& value) {
  writing_ ? SendNext(NetValue(value)) : void(value = ReceiveFloat());
}
void NetworkStream::Serialize(Vector3& value) {
  writing_ ? SendNext(NetValue(value)) : void(value = ReceiveVector3());
}
void NetworkStream::Serialize(Quaternion& value) {
  writing_ ? SendNext(NetValue(value)) : void(value = ReceiveQuaternion());
}

}  // namespace engine
