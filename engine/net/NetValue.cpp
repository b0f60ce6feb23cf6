/*
 * Holds the out-of-line parts of the network value: the text read, equality and the texts for
 * logs. They all rest on the variant's active alternative.
 */
#include "engine/net/NetValue.h"

#include <cstdio>

namespace engine {

const std::string& NetValue::AsText() const {
  // The result is a reference, so the fallback for values that are not text must outlive the call.
  static const std::string EMPTY;
  const std::string* value = std::get_if<std::string>(&data_);
  return value ? *value : EMPTY;
}

bool NetValue::operator==(const NetValue& other) const {
  // The variant compares the active alternative first, then the content: int 1 and float 1 differ.
  return data_ == other.data_;
}

const char* NetValue::TypeName(NetValueType type) {
  switch (type) {
    case NetValueType::NONE:
      return "none";
    case NetValueType::BOOL:
      return "bool";
    case NetValueType::INT:
      return "int";
    case NetValueType::FLOAT:
      return "float";
    case NetValueType::TEXT:
      return "text";
    case NetValueType::VECTOR3:
      return "vector3";
    case NetValueType::QUATERNION:
      return "rotation";
    case NetValueType::PLAYER:
      return "player";
  }
  return "?";
}

std::string NetValue::ToString() const {
  // Large enough for the longest case: four floats under %g take at most 12 characters each, as in
  // -1.17549e-38, plus the fixed text.
  char buffer[128];
  switch (Type()) {
    case NetValueType::NONE:
      return "none";
    case NetValueType::BOOL:
      return AsBool() ? "bool true" : "bool false";
    case NetValueType::INT:
      return "int " + std::to_string(AsInt());
    case NetValueType::FLOAT:
      std::snprintf(buffer, sizeof(buffer), "float %g", AsFloat());
      return buffer;
    case NetValueType::TEXT:
      return "text \"" + AsText() + "\"";
    case NetValueType::VECTOR3: {
      Vector3 v = AsVector3();
      std::snprintf(buffer, sizeof(buffer), "vector3 (%g, %g, %g)", v.x, v.y, v.z);
      return buffer;
    }
    case NetValueType::QUATERNION: {
      Quaternion q = AsQuaternion();
      std::snprintf(buffer, sizeof(buffer), "rotation (%g, %g, %g, %g)", q.x, q.y, q.z, q.w);
      return buffer;
    }
    case NetValueType::PLAYER:
      return "player " + std::to_string(AsPlayer().actorNumber);
  }
  return "?";
}

}  // namespace engine
