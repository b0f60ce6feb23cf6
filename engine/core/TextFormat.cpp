/*
 * Expands composite format strings and turns numbers into text without using the locale.
 * FormatList copies plain text and hands the inside of each brace pair to AppendItem, which picks
 * the argument and its optional zero pattern. Numbers are first broken into a Decimal and then
 * written by Render, with or without a pattern. Problems are reported by return value, so that the
 * faulty item can be copied unchanged and one warning logged per call.
 */
#include "engine/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A finite number as decimal digits: value = 0.digits * 10^point, digits without leading zeros
// ("0" for zero). Every number is rendered from this, so "{0}" and "{0:0.0}" agree.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Places the dot relative to the digits: 12.5 is "125" with point 2, and 0.05 is "5" with point
  // -1.
  int point = 0;
};

template <typename T>
Decimal FromFloating(T value) {
  // Shortest round-trip digits in scientific form: "d.ddde+XX" or "de-XX".
  char buffer[64];
  // The digits are the shortest for the type T, so a float must not be widened first: 2.45f gives
  // "2.45" as a float but a long tail of digits as a double.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  Decimal decimal;
  if (!text.empty() && text.front() == '-') {
    decimal.negative = true;
    text.remove_prefix(1);
  }
  // Callers filter out NaN and infinities beforehand, so an exponent is always present.
  size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') {
      decimal.digits += c;
    }
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // std::from_chars does not accept a leading plus sign.
  if (!exponentText.empty() && exponentText.front() == '+') {
    exponentText.remove_prefix(1);
  }
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  // Scientific form has one digit before the dot and Decimal has none, hence the added one:
  // 2.5e+00 becomes "25" with point 1.
  decimal.point = exponent + 1;
  return decimal;
}

Decimal FromInteger(int64_t value) {
  Decimal decimal;
  decimal.negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude does not
  // fit in int64.
  uint64_t magnitude = decimal.negative ? 0 - static_cast<uint64_t>(value) : value;
  decimal.digits = std::to_string(magnitude);
  decimal.point = static_cast<int>(decimal.digits.size());
  return decimal;
}

// Fixed notation with at least `integerZeros` integer digits and exactly `decimals` decimals,
// rounded half away from zero.
std::string Render(Decimal decimal, int integerZeros, int decimals) {
  std::string& digits = decimal.digits;
  // Number of leading digits that survive rounding. It is negative when the first digit lies more
  // than one place beyond the last decimal, and the result is then zero: 0.0004 with two decimals
  // gives -1.
  int keep = decimal.point + decimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (roundUp) {
      // Carries through trailing nines. For 9.96 with one decimal, "996" is cut to "99", turns
      // into "00" and gets a 1 in front; the point moves from 1 to 2 and the text is "10.0".
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        // This is also reached when no digit was kept: 0.006 with two decimals leaves an empty
        // string, which becomes "1" with point -1, so 0.01.
        digits.insert(digits.begin(), '1');
        ++decimal.point;
      }
    }
  }
  // Positions outside the digits read as zero, which supplies both the zeros after the dot in 0.05
  // and the trailing zeros of large numbers.
  auto digitAt = [&](int position) {
    return position >= 0 && position < static_cast<int>(digits.size())
               ? digits[static_cast<size_t>(position)]
               : '0';
  };

  std::string integerPart;
  for (int position = 0; position < decimal.point; ++position) {
    char c = digitAt(position);
    // Leading zeros are dropped here so that integerZeros alone decides the padding: 0.5 prints as
    // ".50" with ".00" and as "0.50" with "0.00".
    if (!integerPart.empty() || c != '0') {
      integerPart += c;
    }
  }
  // Padding only widens: 7 with "00" gives "07", while 123 stays whole.
  if (static_cast<int>(integerPart.size()) < integerZeros) {
    integerPart.insert(0, static_cast<size_t>(integerZeros) - integerPart.size(), '0');
  }
  std::string fraction;
  for (int i = 0; i < decimals; ++i) {
    fraction += digitAt(decimal.point + i);
  }

  // Tested after rounding, so -0.04 with "0.0" prints "0.0" without a sign.
  bool showsOnlyZeros = integerPart.find_first_not_of('0') == std::string::npos &&
                        fraction.find_first_not_of('0') == std::string::npos;
  std::string text;
  if (decimal.negative && !showsOnlyZeros) {
    text += '-';
  }
  text += integerPart;
  if (decimals > 0) {
    text += '.';
    text += fraction;
  }
  return text;
}

std::string RenderShortest(const Decimal& decimal) {
  // Just enough decimals to show each digit: "125" with point 2 needs one, while "12" with point 5
  // needs none and prints 12000.
  int decimals = std::max(0, static_cast<int>(decimal.digits.size()) - decimal.point);
  return Render(decimal, 1, decimals);
}

template <typename T>
std::optional<std::string> NonFiniteText(T value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  return std::nullopt;
}

template <typename T>
std::string FloatingToString(T value) {
  if (auto special = NonFiniteText(value)) {
    return *special;
  }
  return RenderShortest(FromFloating(value));
}

// A custom numeric pattern: zeros, then optionally a dot and more zeros.
struct NumericPattern {
  int integerZeros = 0;
  int decimals = 0;
};

std::optional<NumericPattern> ParsePattern(std::string_view pattern) {
  NumericPattern parsed;
  size_t dot = pattern.find('.');
  std::string_view integerPart = pattern.substr(0, dot);
  std::string_view fractionPart = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
  auto allZeros = [](std::string_view part) {
    return part.find_first_not_of('0') == std::string_view::npos;
  };
  // A second dot lands in the fraction part and fails the zero test, so "0.0.0" is refused. The
  // length check refuses a lone dot.
  if (!allZeros(integerPart) || !allZeros(fractionPart) ||
      integerPart.size() + fractionPart.size() == 0) {
    return std::nullopt;
  }
  parsed.integerZeros = static_cast<int>(integerPart.size());
  parsed.decimals = static_cast<int>(fractionPart.size());
  return parsed;
}

std::string FormatNumber(const FormatArg& arg, const std::optional<NumericPattern>& pattern) {
  Decimal decimal;
  switch (arg.GetKind()) {
    case FormatArg::Kind::INTEGER:
      decimal = FromInteger(arg.Integer());
      break;
    case FormatArg::Kind::FLOAT:
      // There are no digits to pad or round here, so the pattern is ignored.
      if (auto special = NonFiniteText(arg.Float())) {
        return *special;
      }
      decimal = FromFloating(arg.Float());
      break;
    case FormatArg::Kind::DOUBLE:
      if (auto special = NonFiniteText(arg.Double())) {
        return *special;
      }
      decimal = FromFloating(arg.Double());
      break;
    default:
      return {};
  }
  return pattern ? Render(decimal, pattern->integerZeros, pattern->decimals)
                 : RenderShortest(decimal);
}

// Appends the text of one format item (the part between the braces); returns a reason when the
// item is malformed and nothing was appended.
std::optional<std::string> AppendItem(std::string_view item, std::span<const FormatArg> args,
                                      std::string& out) {
  size_t colon = item.find(':');
  std::string_view indexText = item.substr(0, colon);
  std::optional<NumericPattern> pattern;
  // An empty pattern, as in "{0:}", counts as no pattern.
  if (colon != std::string_view::npos && colon + 1 < item.size()) {
    // The pattern is checked before the argument's kind is known, so an unsupported one makes the
    // item malformed even for text or bool.
    pattern = ParsePattern(item.substr(colon + 1));
    if (!pattern) {
      return "unsupported pattern '" + std::string(item.substr(colon + 1)) + "'";
    }
  }
  size_t index = 0;
  auto [end, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
  // The whole index must be consumed, which rejects "1x" and "1 "; a minus sign or leading space
  // already fails in from_chars.
  if (indexText.empty() || error != std::errc() || end != indexText.data() + indexText.size()) {
    return "bad index '" + std::string(indexText) + "'";
  }
  if (index >= args.size()) {
    return "index " + std::to_string(index) + " with " + std::to_string(args.size()) +
           " argument(s)";
  }
  const FormatArg& arg = args[index];
  switch (arg.GetKind()) {
    case FormatArg::Kind::TEXT:
    case FormatArg::Kind::CHAR:
      out += arg.Text();
      break;
    case FormatArg::Kind::BOOL:
      out += arg.Bool() ? "True" : "False";
      break;
    default:
      out += FormatNumber(arg, pattern);
      break;
  }
  return std::nullopt;
}

}  // namespace

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::optional<std::string> firstProblem;
  auto note = [&](std::string problem) {
    if (!firstProblem) {
      firstProblem = std::move(problem);
    }
  };

  size_t i = 0;
  while (i < format.size()) {
    size_t special = format.find_first_of("{}", i);
    if (special == std::string_view::npos) {
      out += format.substr(i);
      break;
    }
    out += format.substr(i, special - i);
    i = special;
    // Doubled braces are tested before items, so "{{0}}" prints "{0}" and reads no argument. In
    // "{0}}}" the item ends at the first closing brace and the remaining pair prints one.
    bool doubled = i + 1 < format.size() && format[i + 1] == format[i];
    if (doubled) {
      out += format[i];
      i += 2;
    } else if (format[i] == '}') {
      note("lone '}' at " + std::to_string(i));
      out += '}';
      ++i;
    } else {
      size_t close = format.find('}', i + 1);
      if (close == std::string_view::npos) {
        note("unclosed '{' at " + std::to_string(i));
        out += format.substr(i);
        break;
      }
      if (auto problem = AppendItem(format.substr(i + 1, close - i - 1), args, out)) {
        // AppendItem leaves the output untouched on failure, so the item can be copied as written,
        // braces included.
        note(*problem + " at " + std::to_string(i));
        out += format.substr(i, close - i + 1);
      }
      i = close + 1;
    }
  }
  if (firstProblem) {
    Log::Warning("Format: " + *firstProblem + " in \"" + std::string(format) + "\"");
  }
  return out;
}

std::string ToInvariantString(float value) {
  return FloatingToString(value);
}
std::string ToInvariantString(double value) {
  return FloatingToString(value);
}
std::string ToInvariantString(int64_t value) {
  return std::to_string(value);
}

}  // namespace engine
