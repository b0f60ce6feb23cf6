// Composite text formatting with invariant culture: "{0}", "{1:00}", "{0:0.0}", "{{" and "}}".
// A format item is {index} or {index:pattern}, the pattern being zeros with an optional dot
// ("00", "000000", "0.0", ".00"). A bad index or a malformed item logs one line
// and stays in the output as written; formatting never throws.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One argument of a composite format. Holds a view of text arguments, so it must not outlive
// the call it is made for. Integers are held as int64.
class FormatArg {
 public:
  enum class Kind { INTEGER, FLOAT, DOUBLE, TEXT, CHAR, BOOL };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
      : kind_(Kind::INTEGER), integer_(static_cast<int64_t>(value)) {}
  FormatArg(float value) : kind_(Kind::FLOAT), float_(value) {}
  FormatArg(double value) : kind_(Kind::DOUBLE), double_(value) {}
  FormatArg(bool value) : kind_(Kind::BOOL), bool_(value) {}
  FormatArg(char value) : kind_(Kind::CHAR), char_(value) {}
  FormatArg(std::string_view value) : kind_(Kind::TEXT), text_(value) {}
  FormatArg(const std::string& value) : kind_(Kind::TEXT), text_(value) {}
  FormatArg(const char* value) : kind_(Kind::TEXT), text_(value != nullptr ? value : "") {}

  Kind GetKind() const { return kind_; }
  int64_t Integer() const { return integer_; }
  float Float() const { return float_; }
  double Double() const { return double_; }
  bool Bool() const { return bool_; }
  // The text of a TEXT or CHAR argument.
  std::string_view Text() const {
    return kind_ == Kind::CHAR ? std::string_view(&char_, 1) : text_;
  }

 private:
  Kind kind_;
  int64_t integer_ = 0;
  float float_ = 0.0f;
  double double_ = 0.0;
  bool bool_ = false;
  std::string_view text_;
  char char_ = '\0';
};

// Formats `args` into `format`. Integers print in decimal; floats and doubles print the shortest
// text that reads back to the same value, in fixed notation with a dot ("3", "0.1", "-2.5");
// NaN and infinities print "NaN", "Infinity", "-Infinity"; bools print "True" / "False".
// A numeric pattern pads the integer part with zeros to the count of zeros before the dot and
// prints exactly as many decimals as there are zeros after it, rounding half away from zero the
// number as "{0}" would print it (so 2.45f with "0.0" gives "2.5"). A result that shows only
// zeros carries no minus sign. Text and bool arguments ignore a pattern.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(format, list);
}

// The "{0}" text of a number.
std::string ToInvariantString(float value);
std::string ToInvariantString(double value);
std::string ToInvariantString(int64_t value);
inline std::string ToInvariantString(int value) {
  return ToInvariantString(int64_t{value});
}

}  // namespace engine
