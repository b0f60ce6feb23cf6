#include "engine/prefs/Prefs.h"

#include <mutex>
#include <utility>

#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

struct CurrentStore {
  std::mutex mutex;
  std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

CurrentStore& State() {
  static CurrentStore state;
  return state;
}

}  // namespace

std::shared_ptr<PreferenceStore> Prefs::Current() {
  CurrentStore& state = State();
  std::lock_guard lock(state.mutex);
  return state.store;
}

void Prefs::SetCurrent(std::shared_ptr<PreferenceStore> store) {
  if (!store) {
    store = std::make_shared<MemoryPreferenceStore>();
  }
  CurrentStore& state = State();
  std::shared_ptr<PreferenceStore> previous;
  {
    std::lock_guard lock(state.mutex);
    previous = std::exchange(state.store, std::move(store));
  }
  // `previous` may be the last owner: closing a file store happens outside the lock.
}

}  // namespace engine
