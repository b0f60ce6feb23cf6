// Registries of live components (the renderers of a world, the sources of a mixer) keep plain
// pointer lists that their members join when enabled and leave when disabled.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Makes `item` present in `list` once, or absent, keeping the order of the others.
template <class T>
void SetMembership(std::vector<T*>& list, T& item, bool present) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (present && it == list.end()) {
    list.push_back(&item);
  } else if (!present && it != list.end()) {
    list.erase(it);
  }
}

}  // namespace engine
