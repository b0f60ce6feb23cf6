/*
 * Implements stateless helpers, most of them thin calls into the engine.
 */
#include "game/core/Utilities.h"

#include "engine/prefs/Prefs.h"

namespace game {

bool Utilities::IsMaskContainsLayer(engine::LayerMask mask, int layer) {
  // The remainder of a negative number is negative in C++, and shifting by it would be undefined.
  // So the count is added and the remainder taken again: -2 gives -2, then 30, then 30.
  const int bit = ((layer % engine::LayerMask::LAYER_COUNT) + engine::LayerMask::LAYER_COUNT) %
                  engine::LayerMask::LAYER_COUNT;
  return (mask.bits >> bit & 1u) != 0;
}

float Utilities::Distance(const engine::Vector3& from, const engine::Vector3& to) {
  return engine::Vector3::Distance(from, to);
}

void Utilities::ClearPrefs() {
  try {
    // Only a write refusal is caught; other exceptions reach the caller.
    engine::Prefs::Current()->DeleteAll();
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Error(std::string("Utilities.ClearPrefs: the store refused: ") + e.what());
  }
}

void Utilities::LogEditorOnly() {
  engine::Log::Error(
      "Function Utilities.GetOrCreateScriptableAsset<T>(string path) available only in editor");
}

}  // namespace game
