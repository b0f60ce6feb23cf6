// Typed values on top of the engine's preference store: bools as int 1/0, longs as two int
// entries written together, vectors and arrays as Base64 byte blocks (little-endian, type code in
// byte 0). A block of the wrong type or impossible length is never partly decoded: the reader
// logs one line naming the key, returns the empty or default value and leaves the entry as it is.
// A write the store refuses returns false and keeps the old value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PrefsBatch.h"

namespace game {

// The type code in byte 0 of every block.
enum class ArrayType : uint8_t {
  FLOAT = 0,
  INT32 = 1,
  BOOL = 2,
  STRING = 3,
  VECTOR2 = 4,
  VECTOR3 = 5,
  QUATERNION = 6,
  COLOR = 7,
};

// The name log lines use: "Float", "Int32", "Bool", "String", "Vector2", ...
std::string_view ArrayTypeName(ArrayType type);

class ExtendedPrefs {
 public:
  // Suffixes of the two int entries of a long.
  static constexpr std::string_view LOW_BITS_SUFFIX = "_lowBits";
  static constexpr std::string_view HIGH_BITS_SUFFIX = "_highBits";

  static bool SetBool(std::string_view name, bool value);
  // True exactly when the stored int is 1.
  static bool GetBool(std::string_view name, bool defaultValue = false);

  // Both halves go in one store transaction: after a refusal or a crash the long is whole.
  static bool SetLong(std::string_view key, int64_t value);
  // Adds the two halves to `batch`, for a caller that commits them with other writes.
  static void SetLong(engine::PrefsBatch& batch, std::string_view key, int64_t value);
  // A missing half counts as 0.
  static int64_t GetLong(std::string_view key);
  // A missing half is taken from the same half of `defaultValue`.
  static int64_t GetLong(std::string_view key, int64_t defaultValue);
  static void SplitLong(int64_t input, int& lowBits, int& highBits);

  static bool SetVector2(std::string_view key, const engine::Vector2& value);
  static bool SetVector3(std::string_view key, const engine::Vector3& value);
  static bool SetQuaternion(std::string_view key, const engine::Quaternion& value);
  static bool SetColor(std::string_view key, const engine::Color& value);
  // Read a Float block; with too few elements: zero vector, identity, colour (0, 0, 0, 0).
  static engine::Vector2 GetVector2(std::string_view key);
  static engine::Vector3 GetVector3(std::string_view key);
  static engine::Quaternion GetQuaternion(std::string_view key);
  static engine::Color GetColor(std::string_view key);
  // `defaultValue` when the key is absent, else as above.
  static engine::Vector2 GetVector2(std::string_view key, const engine::Vector2& defaultValue);
  static engine::Vector3 GetVector3(std::string_view key, const engine::Vector3& defaultValue);
  static engine::Quaternion GetQuaternion(std::string_view key,
                                          const engine::Quaternion& defaultValue);
  static engine::Color GetColor(std::string_view key, const engine::Color& defaultValue);

  static bool SetIntArray(std::string_view key, const std::vector<int>& values);
  static bool SetFloatArray(std::string_view key, const std::vector<float>& values);
  static bool SetBoolArray(std::string_view key, const std::vector<bool>& values);
  // Fails (storing nothing) for a string of 256 or more UTF-16 code units.
  static bool SetStringArray(std::string_view key, const std::vector<std::string>& values);
  // As above, for entries that may be missing: a null entry also fails.
  static bool SetOptionalStringArray(std::string_view key,
                                     const std::vector<std::optional<std::string>>& values);
  static bool SetVector2Array(std::string_view key, const std::vector<engine::Vector2>& values);
  static bool SetVector3Array(std::string_view key, const std::vector<engine::Vector3>& values);
  static bool SetQuaternionArray(std::string_view key,
                                 const std::vector<engine::Quaternion>& values);
  static bool SetColorArray(std::string_view key, const std::vector<engine::Color>& values);

  // Empty when the key is absent or the block is rejected.
  static std::vector<int> GetIntArray(std::string_view key);
  static std::vector<float> GetFloatArray(std::string_view key);
  static std::vector<bool> GetBoolArray(std::string_view key);
  static std::vector<std::string> GetStringArray(std::string_view key);
  static std::vector<engine::Vector2> GetVector2Array(std::string_view key);
  static std::vector<engine::Vector3> GetVector3Array(std::string_view key);
  static std::vector<engine::Quaternion> GetQuaternionArray(std::string_view key);
  static std::vector<engine::Color> GetColorArray(std::string_view key);

  // When the key is absent: `defaultSize` copies of `defaultValue` (none for a negative size).
  static std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);
  static std::vector<float> GetFloatArray(std::string_view key, float defaultValue,
                                          int defaultSize);
  static std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);
  static std::vector<std::string> GetStringArray(std::string_view key,
                                                 const std::string& defaultValue, int defaultSize);
  static std::vector<engine::Vector2> GetVector2Array(std::string_view key,
                                                      const engine::Vector2& defaultValue,
                                                      int defaultSize);
  static std::vector<engine::Vector3> GetVector3Array(std::string_view key,
                                                      const engine::Vector3& defaultValue,
                                                      int defaultSize);
  static std::vector<engine::Quaternion> GetQuaternionArray(std::string_view key,
                                                            const engine::Quaternion& defaultValue,
                                                            int defaultSize);
  static std::vector<engine::Color> GetColorArray(std::string_view key,
                                                  const engine::Color& defaultValue,
                                                  int defaultSize);

  // Logs key + " is a " + type name + " array" for a stored non-empty block.
  static void ShowArrayType(std::string_view key);
};

}  // namespace game
