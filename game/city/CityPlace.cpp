/*
 * Both lookups scan the live components on every call and cache nothing, so a result is current
 * only when taken and costs a full scan.
 */
#include "game/city/CityPlace.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

std::vector<CityPlace*> CityPlace::FindAll(std::string_view kind) {
  std::vector<CityPlace*> out;
  for (CityPlace* p : engine::FindComponents<CityPlace>()) {
    if (p->kind == kind) {
      out.push_back(p);
    }
  }
  // Places sharing an index keep the order of the scan.
  std::stable_sort(out.begin(), out.end(),
                   [](const CityPlace* a, const CityPlace* b) { return a->index < b->index; });
  return out;
}

CityPlace* CityPlace::Find(std::string_view kind, int index) {
  for (CityPlace* p : engine::FindComponents<CityPlace>()) {
    if (p->kind == kind && p->index == index) {
      return p;
    }
  }
  return nullptr;
}

}  // namespace game
