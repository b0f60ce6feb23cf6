/*
 * Keeps one mutex-guarded, sorted set of names, built on first use so that registration during
 * static initialisation works; its transparent comparator looks a string_view up without building
 * a string, and Names hands out a copy taken under the lock.
 */
#include "engine/net/RemoteCallRegistry.h"

#include <mutex>
#include <set>

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::set<std::string, std::less<>> names;
};

Registry& Instance() {
  static Registry registry;
  return registry;
}

}  // namespace

void RemoteCallRegistry::Register(std::string_view name) {
  Registry& r = Instance();
  std::lock_guard lock(r.mutex);
  r.names.emplace(name);
}

bool RemoteCallRegistry::Contains(std::string_view name) {
  Registry& r = Instance();
  std::lock_guard lock(r.mutex);
  return r.names.find(name) != r.names.end();
}

std::vector<std::string> RemoteCallRegistry::Names() {
  Registry& r = Instance();
  std::lock_guard lock(r.mutex);
  return {r.names.begin(), r.names.end()};
}

}  // namespace engine
