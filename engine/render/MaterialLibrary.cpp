/*
 * Looks materials up by name in one process-wide table, then in a replaceable source function. The
 * mutex guards both, and Find holds it only to read the table and copy the function. What the
 * source returns is not stored, so the next Find of that name asks it again.
 */
#include "engine/render/MaterialLibrary.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Library {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> registered;
  MaterialLibrary::Source source;
};

Library& Held() {
  static Library library;
  return library;
}

}  // namespace

void MaterialLibrary::Register(std::string name, std::shared_ptr<Material> material) {
  Library& library = Held();
  std::lock_guard lock(library.mutex);
  if (material) {
    library.registered[std::move(name)] = std::move(material);
  } else {
    library.registered.erase(name);
  }
}

void MaterialLibrary::SetSource(Source source) {
  Library& library = Held();
  std::lock_guard lock(library.mutex);
  library.source = std::move(source);
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
  if (name.empty()) {
    return nullptr;
  }
  Library& library = Held();
  Source source;
  {
    std::lock_guard lock(library.mutex);
    if (auto it = library.registered.find(name); it != library.registered.end()) {
      return it->second;
    }
    // The copy stays callable even if SetSource replaces the original meanwhile.
    source = library.source;
  }
  // Asked outside the lock: a source may make its material (and register others) on first use.
  return source ? source(name) : nullptr;
}

}  // namespace engine
