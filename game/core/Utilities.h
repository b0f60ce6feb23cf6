// Small static helpers shared by every Part: the layer test all triggers use, distance, clearing
// the preference store, and the editor-only asset helper (nothing at run time).
#pragma once

#include <string_view>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/math/Vector3.h"

namespace game {

class Utilities {
 public:
  // Bit (layer mod 32) of `mask`, the modulo taken non-negative: -2 tests bit 30, 33 bit 1.
  static bool IsMaskContainsLayer(engine::LayerMask mask, int layer);
  static float Distance(const engine::Vector3& from, const engine::Vector3& to);
  // Deletes every preference entry; a refusal is logged and leaves the store as it was.
  static void ClearPrefs();
  // Only the editor can create assets: logs an error and returns null.
  template <class T>
  static T* GetOrCreateScriptableAsset(std::string_view path) {
    LogEditorOnly();
    return nullptr;
  }

 private:
  static void LogEditorOnly();
};

}  // namespace game
