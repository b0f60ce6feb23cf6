#include "game/core/ProcessState.h"

#include "engine/core/Engine.h"

namespace game {

ProcessState& ProcessState::Current() {
  if (engine::Engine* engine = engine::Engine::TryCurrent()) {
    return engine->GetOrAddSystem<ProcessState>();
  }
  static ProcessState withoutEngine;
  return withoutEngine;
}

void ProcessState::Reset() {
  // Swapped out first: a value's destructor that reaches the state finds it empty, not half gone.
  std::unordered_map<const void*, std::shared_ptr<void>> values;
  values.swap(Current().values_);
}

}  // namespace game
