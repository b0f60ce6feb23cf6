#include "game/ownership/TuningState.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace game {

TuningState TuningState::Create(std::string_view json) {
  if (json.size() > MAX_TEXT_BYTES) {
    engine::Log::Warning(engine::Format(
        "TuningState: a tuning text of {0} bytes is over the {1} allowed; using the defaults",
        json.size(), MAX_TEXT_BYTES));
    return {};
  }
  std::optional<nlohmann::ordered_json> parsed = engine::ParseJson(json);
  if (!parsed) {
    // The parser's reason quotes the text, which may come from a peer: it stays out of the log.
    engine::Log::Warning("TuningState: the tuning text is no JSON; using the defaults");
    return {};
  }
  TuningState state;
  std::string problem;
  if (!engine::FromJsonValue(*parsed, state, &problem)) {
    engine::Log::Warning(engine::Format(
        "TuningState: the tuning text does not fit the state ({0}); using the defaults", problem));
    return {};
  }
  return state;
}

std::string TuningState::Serialize() const {
  return engine::ToJson(*this);
}

}  // namespace game
