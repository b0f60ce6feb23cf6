#include "game/core/SceneTransaction.h"

#include "game/core/ProcessState.h"

namespace game {

SceneTransaction& SceneTransaction::Instance() {
  // Only the handle is static; the entries live in the current ProcessState, so its Reset discards
  // them.
  static ProcessWide<SceneTransaction> instance;
  return instance.Get();
}

bool SceneTransaction::Remove(std::string_view key) {
  auto it = data.find(key);
  if (it == data.end()) {
    return false;
  }
  data.erase(it);
  return true;
}

}  // namespace game
