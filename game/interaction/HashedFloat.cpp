/*
 * Reads and writes floats in the current preference store, hashing the logical key the same way
 * for both. Set turns a refused write into a warning and a false result, so callers need not catch
 * PrefsWriteError.
 */
#include "game/interaction/HashedFloat.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/HashedKey.h"

namespace game {

float HashedFloat::Get(std::string_view logicalKey, float defaultValue) {
  return engine::Prefs::Current()->GetFloat(HashedKey(logicalKey), defaultValue);
}

bool HashedFloat::Set(std::string_view logicalKey, float value) {
  try {
    engine::Prefs::Current()->SetFloat(HashedKey(logicalKey), value);
    return true;
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Warning("Could not store " + std::string(logicalKey) + ": " + e.what());
    return false;
  }
}

}  // namespace game
