#include "engine/core/JsonRecord.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace json_record {

bool ReadContext::Fail(std::string_view expected) {
  problem = "JSON record: '" + (path.empty() ? std::string("(top)") : path) + "' should be " +
            std::string(expected);
  return false;
}

double FloatToJsonNumber(float value) {
  if (!std::isfinite(value)) {
    return value;
  }
  // The reader parses a double and narrows it. The float's shortest digits almost always survive
  // that; for the rare value where narrowing rounds the other way, take more digits.
  char buffer[64];
  auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
  int digits = 0;
  for (const char* c = buffer; c != shortest.ptr && *c != 'e'; ++c) {
    digits += (*c >= '0' && *c <= '9') ? 1 : 0;
  }
  for (int precision = digits; precision <= 17; ++precision) {
    auto end = precision == digits ? shortest
                                   : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                   std::chars_format::scientific, precision - 1);
    double candidate = 0.0;
    std::from_chars(buffer, end.ptr, candidate);
    if (static_cast<float>(candidate) == value) {
      return candidate;
    }
  }
  return value;
}

std::optional<float> JsonNumberToFloat(const nlohmann::ordered_json& value) {
  if (!value.is_number()) {
    return std::nullopt;
  }
  double number = value.get<double>();
  // Past the midpoint between the largest float and 2^128 a double narrows to infinity.
  constexpr double LIMIT = 0x1.ffffffp127;
  if (!(std::fabs(number) < LIMIT)) {
    return std::nullopt;
  }
  return static_cast<float>(number);
}

namespace {

// Shortest text that reads back to the same double (nlohmann's own printer is not always the
// shortest), marked as a float with ".0" when it would read as an integer.
void AppendNumber(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) {
    out += ".0";
  }
}

void AppendCompact(const nlohmann::ordered_json& value, std::string& out) {
  auto appendText = [&out](const std::string& text) {
    out += nlohmann::ordered_json(text).dump(-1, ' ', false,
                                             nlohmann::ordered_json::error_handler_t::replace);
  };
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::object: {
      out += '{';
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) {
          out += ',';
        }
        appendText(it.key());
        out += ':';
        AppendCompact(it.value(), out);
      }
      out += '}';
      break;
    }
    case nlohmann::ordered_json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) {
          out += ',';
        }
        AppendCompact(value[i], out);
      }
      out += ']';
      break;
    }
    case nlohmann::ordered_json::value_t::number_float:
      AppendNumber(value.get<double>(), out);
      break;
    default:
      out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
      break;
  }
}

}  // namespace

std::string DumpCompact(const nlohmann::ordered_json& value) {
  std::string out;
  AppendCompact(value, out);
  return out;
}

void Report(const std::string& problem, std::string* problemOut) {
  if (problemOut != nullptr) {
    *problemOut = problem;
  } else {
    Log::Warning(problem);
  }
}

}  // namespace json_record

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* problem) {
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::ordered_json::exception& error) {
    if (problem != nullptr) {
      *problem = error.what();
    }
    return std::nullopt;
  }
}

}  // namespace engine
