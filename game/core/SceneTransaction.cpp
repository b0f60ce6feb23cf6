/*
 * Gives access to one process-wide store, built on the first call of Instance, and erases its
 * entries.
 */
#include "game/core/SceneTransaction.h"

namespace game {

SceneTransaction& SceneTransaction::Instance() {
  static SceneTransaction instance;
  return instance;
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
