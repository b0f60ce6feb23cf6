/*
 * Reads the text into a tuning state, picks the starting car and stores the state under its id.
 * Each failure returns its reason as text, which main prints before it exits.
 */
#include "app/StartTuning.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/core/GameState.h"
#include "game/ownership/CarSettings.h"
#include "game/ownership/TuningController.h"
#include "game/ownership/TuningState.h"

namespace app {

namespace {

// The default id counts only if the catalogue has it; otherwise the first car in list order with
// no lock is taken. An empty id means neither was found.
std::string StartCarId(const game::CarSettings& catalogue) {
  std::string id = game::GameState::DefaultCar();
  if (catalogue.FindCarById(id)) {
    return id;
  }
  for (const game::CarState& car : catalogue.cars) {
    if (car.lockType == game::LockType::NONE) {
      return car.id;
    }
  }
  return {};
}

}  // namespace

std::string StoreStartTuning(std::string_view text) {
  std::string problem;
  std::optional<game::TuningState> state = game::TuningState::Read(text, problem);
  if (!state) {
    return problem;
  }
  const game::CarSettings* catalogue = game::CarSettings::Instance();
  const std::string id = catalogue ? StartCarId(*catalogue) : std::string();
  if (id.empty()) {
    return "no car to tune in the catalogue";
  }
  if (!game::TuningController::StoreTuningState(id, *state)) {
    return "the progress file refused it";
  }
  engine::Log::Info("--tuning: stored for \"" + id + "\": " + state->Serialize());
  return {};
}

}  // namespace app
