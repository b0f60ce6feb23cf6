// The process-wide preference store that game code reads and writes through. Until the app
// installs its file store this is a memory store, so tests and tools need no set-up.
#pragma once

#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class Prefs {
 public:
  // Never null. Callers may keep the pointer; a later SetCurrent does not invalidate it.
  static std::shared_ptr<PreferenceStore> Current();
  // Installs `store` for every later Current(); null installs a fresh memory store.
  static void SetCurrent(std::shared_ptr<PreferenceStore> store);
};

}  // namespace engine
