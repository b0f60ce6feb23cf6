// One identity's values of one serialization tick. The owner's observed components write it in
// list order; every other client's components read the same values back in the same order, with
// no tags or lengths between them. Reading past the end, a value of another type or a float that
// is not finite gives the type's default, logs one line per stream and marks the stream failed, so
// a reader can drop a short or mistyped record whole instead of applying half of it.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetValue.h"

namespace engine {

class NetworkStream {
 public:
  // A stream to write into.
  NetworkStream() = default;
  // A stream to read `values` from.
  explicit NetworkStream(std::vector<NetValue> values, std::string source = {});

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }

  // Writing. A float that is not finite goes out as 0 (the server refuses such values).
  void SendNext(NetValue value);

  // Reading.
  NetValue ReceiveNext();
  bool ReceiveBool() { return Receive(NetValueType::BOOL).AsBool(); }
  int32_t ReceiveInt() { return Receive(NetValueType::INT).AsInt(); }
  float ReceiveFloat() { return Receive(NetValueType::FLOAT).AsFloat(); }
  std::string ReceiveText() { return Receive(NetValueType::TEXT).AsText(); }
  Vector3 ReceiveVector3() { return Receive(NetValueType::VECTOR3).AsVector3(); }
  Quaternion ReceiveQuaternion() { return Receive(NetValueType::QUATERNION).AsQuaternion(); }

  // Both ways: writes `value` when writing, replaces it with the next value when reading.
  void Serialize(bool& value);
  void Serialize(int32_t& value);
  void Serialize(float& value);
  void Serialize(Vector3& value);
  void Serialize(Quaternion& value);

  // True once a read met the end, another type or a value that is not finite.
  bool Failed() const { return failed_; }
  // Length check before a record of `count` values: fails the stream when fewer are left.
  bool Expect(int count);

  int Count() const { return static_cast<int>(values_.size()); }
  int Remaining() const { return Count() - next_; }
  const std::vector<NetValue>& Values() const { return values_; }
  std::vector<NetValue> TakeValues() { return std::move(values_); }

 private:
  NetValue Receive(NetValueType type);
  void Fail(const std::string& what);
  void Complain(const std::string& what);

  std::vector<NetValue> values_;
  int next_ = 0;
  bool writing_ = true;
  bool complained_ = false;
  bool failed_ = false;
  std::string source_;  // names the stream in log lines
};

}  // namespace engine
