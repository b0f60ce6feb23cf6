// JSON text of plain records: put CITYDRIVE_JSON_RECORD(Type, member, ...) after the struct, in
// its namespace. Text is compact with members in declared order; a float is written in the
// shortest form that reads back to the same 32-bit value, and always as a JSON float ("1.0").
// Reading keeps the current value of a missing member, ignores extra keys, accepts "1" or "1.0"
// for a float, and rejects a malformed text or a value of the wrong type as a whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace json_record {

// Where a read is in the record tree ("wheels[2].radius") and what went wrong there.
struct ReadContext {
  std::string path;
  std::string problem;

  bool Fail(std::string_view expected);
};

// The double to store for a float: one whose shortest text has no more digits than the float's
// own shortest text, and that narrows back to the same float.
double FloatToJsonNumber(float value);
std::optional<float> JsonNumberToFloat(const nlohmann::ordered_json& value);
// Compact text like nlohmann's dump, but every float number in its shortest round-trip form.
std::string DumpCompact(const nlohmann::ordered_json& value);
// Hands a failure to the caller through `problemOut`, or logs it when that is null.
void Report(const std::string& problem, std::string* problemOut);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
concept Record = requires(nlohmann::ordered_json& json, const T& record) {
  CityDriveJsonWrite(json, record);
};

template <typename T>
bool ReadInteger(const nlohmann::ordered_json& json, T& out) {
  auto take = [&out](auto value) {
    if (!std::in_range<T>(value)) {
      return false;
    }
    out = static_cast<T>(value);
    return true;
  };
  if (json.is_number_unsigned()) {
    return take(json.get<uint64_t>());
  }
  return json.is_number_integer() && take(json.get<int64_t>());
}

template <typename T>
void Write(nlohmann::ordered_json& json, const T& value) {
  if constexpr (std::is_same_v<T, float>) {
    json = FloatToJsonNumber(value);
  } else if constexpr (std::is_enum_v<T>) {
    json = static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    json = value;
  } else if constexpr (IsVector<T>::value) {
    json = nlohmann::ordered_json::array();
    for (const auto& element : value) {
      Write(json.emplace_back(), static_cast<const typename T::value_type&>(element));
    }
  } else if constexpr (Record<T>) {
    json = nlohmann::ordered_json::object();
    CityDriveJsonWrite(json, value);
  } else {
    static_assert(Record<T>,
                  "not a JSON record member type: declare it with CITYDRIVE_JSON_RECORD");
  }
}

template <typename T>
bool Read(const nlohmann::ordered_json& json, T& out, ReadContext& context) {
  if constexpr (std::is_same_v<T, float>) {
    std::optional<float> value = JsonNumberToFloat(json);
    if (!value) {
      return context.Fail("a number in float range");
    }
    out = *value;
  } else if constexpr (std::is_same_v<T, double>) {
    if (!json.is_number()) {
      return context.Fail("a number");
    }
    out = json.get<double>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) {
      return context.Fail("true or false");
    }
    out = json.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> value{};
    if (!ReadInteger(json, value)) {
      return context.Fail("an enum value (an integer)");
    }
    out = static_cast<T>(value);
  } else if constexpr (std::is_integral_v<T>) {
    if (!ReadInteger(json, out)) {
      return context.Fail("an integer in range");
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) {
      return context.Fail("a string");
    }
    out = json.get_ref<const std::string&>();
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) {
      return context.Fail("an array");
    }
    T elements;
    elements.reserve(json.size());
    size_t pathLength = context.path.size();
    for (size_t i = 0; i < json.size(); ++i) {
      context.path += "[" + std::to_string(i) + "]";
      typename T::value_type element{};
      if (!Read(json[i], element, context)) {
        return false;
      }
      elements.push_back(std::move(element));
      context.path.resize(pathLength);
    }
    out = std::move(elements);
  } else if constexpr (Record<T>) {
    if (!json.is_object()) {
      return context.Fail("an object");
    }
    return CityDriveJsonRead(json, out, context);
  } else {
    static_assert(Record<T>,
                  "not a JSON record member type: declare it with CITYDRIVE_JSON_RECORD");
  }
  return true;
}

template <typename T>
bool ReadMember(const nlohmann::ordered_json& json, const char* name, T& member,
                ReadContext& context) {
  auto it = json.find(name);
  if (it == json.end()) {
    return true;
  }
  size_t pathLength = context.path.size();
  context.path += context.path.empty() ? "" : ".";
  context.path += name;
  if (!Read(*it, member, context)) {
    return false;
  }
  context.path.resize(pathLength);
  return true;
}

}  // namespace json_record

// Parses JSON text without throwing; on failure writes nlohmann's reason (with line and column)
// to `problem` when given.
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text,
                                                std::string* problem = nullptr);

// The JSON value of `value` (a record, a vector of them, or a plain member type).
template <typename T>
nlohmann::ordered_json ToJsonValue(const T& value) {
  nlohmann::ordered_json json;
  json_record::Write(json, value);
  return json;
}

// Compact JSON text. Text that is not valid UTF-8 is written with U+FFFD in place of the bad
// bytes; NaN and infinities are written as null (and so fail to read back).
template <typename T>
std::string ToJson(const T& value) {
  return json_record::DumpCompact(ToJsonValue(value));
}

// Reads `json` into `out`. On failure returns false, leaves `out` as it was, and writes the
// reason to `problem`, or logs it when `problem` is null.
template <typename T>
bool FromJsonValue(const nlohmann::ordered_json& json, T& out, std::string* problem = nullptr) {
  T copy = out;
  json_record::ReadContext context;
  if (!json_record::Read(json, copy, context)) {
    json_record::Report(context.problem, problem);
    return false;
  }
  out = std::move(copy);
  return true;
}

// Parses `text` and reads it into `out`, as FromJsonValue does.
template <typename T>
bool FromJson(std::string_view text, T& out, std::string* problem = nullptr) {
  std::string parseProblem;
  std::optional<nlohmann::ordered_json> json = ParseJson(text, &parseProblem);
  if (!json) {
    json_record::Report("JSON record: malformed text: " + parseProblem, problem);
    return false;
  }
  return FromJsonValue(*json, out, problem);
}

}  // namespace engine

#define CITYDRIVE_JSON_WRITE_MEMBER(member) \
  ::engine::json_record::Write(json[#member], record.member);
#define CITYDRIVE_JSON_READ_MEMBER(member)                                         \
  if (!::engine::json_record::ReadMember(json, #member, record.member, context)) { \
    return false;                                                                  \
  }

// Declares `Type` a JSON record with the listed members, in this order (up to 64).
#define CITYDRIVE_JSON_RECORD(Type, ...)                                                        \
  [[maybe_unused]] inline void CityDriveJsonWrite(::nlohmann::ordered_json& json,               \
                                                  const Type& record) {                         \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CITYDRIVE_JSON_WRITE_MEMBER, __VA_ARGS__))         \
  }                                                                                             \
  [[maybe_unused]] inline bool CityDriveJsonRead(const ::nlohmann::ordered_json& json,          \
                                                 Type& record,                                  \
                                                 ::engine::json_record::ReadContext& context) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CITYDRIVE_JSON_READ_MEMBER, __VA_ARGS__))          \
    return true;                                                                                \
  }
