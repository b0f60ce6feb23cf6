/*
 * Turns a tuning into JSON text and back. Read hands the reason for a failure to its caller, while
 * Create logs it and falls back to the defaults.
 */
#include "game/ownership/TuningState.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace game {

std::optional<TuningState> TuningState::Read(std::string_view json, std::string& problem) {
  // Checked before parsing, so an oversized text costs no parser work; exactly 4096 bytes still
  // pass.
  if (json.size() > MAX_TEXT_BYTES) {
    problem = engine::Format("a tuning text of {0} bytes is over the {1} allowed", json.size(),
                             MAX_TEXT_BYTES);
    return std::nullopt;
  }
  std::optional<nlohmann::ordered_json> parsed = engine::ParseJson(json);
  if (!parsed) {
    // The parser's reason quotes the text, which may come from a peer: it stays out.
    problem = "the tuning text is no JSON";
    return std::nullopt;
  }
  TuningState state;
  std::string misfit;
  // A misfit may leave `state` partly filled, so it is dropped whole.
  if (!engine::FromJsonValue(*parsed, state, &misfit)) {
    problem = "the tuning text does not fit the state (" + misfit + ")";
    return std::nullopt;
  }
  return state;
}

TuningState TuningState::Create(std::string_view json) {
  std::string problem;
  if (std::optional<TuningState> state = Read(json, problem)) {
    return *state;
  }
  engine::Log::Warning("TuningState: " + problem + "; using the defaults");
  return {};
}

std::string TuningState::Serialize() const {
  return engine::ToJson(*this);
}

}  // namespace game
