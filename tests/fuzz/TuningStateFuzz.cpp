// The tuning text another player sends (and the one stored per car): any text gives a state,
// never a crash or undefined behaviour, and a state written out reads back the same (when its
// text stays within the size a reader takes: a long plate may write out longer than it came).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/ownership/TuningState.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  game::TuningState state = game::TuningState::Create(fuzz::Text(data, size));
  const std::string text = state.Serialize();
  if (text.size() <= game::TuningState::MAX_TEXT_BYTES &&
      game::TuningState::Create(text) != state) {
    std::abort();
  }
  return 0;
}
