// A typed value that travels over the network: none, bool, 32-bit int, 32-bit float, text,
// 3-vector, rotation, or a player reference (an actor number). Equality compares type and value
// exactly. Reading a value as another type gives that type's default.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class NetValueType : uint8_t { NONE, BOOL, INT, FLOAT, TEXT, VECTOR3, QUATERNION, PLAYER };

// A player reference inside a value: the actor number in the room.
struct PlayerRef {
  int32_t actorNumber = 0;
  bool operator==(const PlayerRef&) const = default;
};

class NetValue {
 public:
  NetValue() = default;
  NetValue(bool value) : data_(value) {}
  NetValue(int32_t value) : data_(value) {}
  NetValue(float value) : data_(value) {}
  NetValue(std::string value) : data_(std::move(value)) {}
  NetValue(const char* value) : data_(std::string(value)) {}
  NetValue(Vector3 value) : data_(value) {}
  NetValue(Quaternion value) : data_(value) {}
  NetValue(PlayerRef value) : data_(value) {}

  NetValueType Type() const { return static_cast<NetValueType>(data_.index()); }
  bool IsNone() const { return Type() == NetValueType::NONE; }

  bool AsBool(bool fallback = false) const { return Read<bool>(fallback); }
  int32_t AsInt(int32_t fallback = 0) const { return Read<int32_t>(fallback); }
  float AsFloat(float fallback = 0) const { return Read<float>(fallback); }
  const std::string& AsText() const;
  Vector3 AsVector3() const { return Read<Vector3>({}); }
  Quaternion AsQuaternion() const { return Read<Quaternion>(Quaternion::Identity()); }
  PlayerRef AsPlayer() const { return Read<PlayerRef>({}); }

  bool operator==(const NetValue& other) const;
  // For log lines: "int 3", "text \"abc\"".
  std::string ToString() const;
  static const char* TypeName(NetValueType type);

 private:
  template <class T>
  T Read(T fallback) const {
    const T* value = std::get_if<T>(&data_);
    return value ? *value : fallback;
  }

  std::variant<std::monostate, bool, int32_t, float, std::string, Vector3, Quaternion, PlayerRef>
      data_;
};

}  // namespace engine
