/*
 * Prepares the finished city for walking and then provides its navigation mesh. Wire tags ground,
 * blockers and water in the scene and adds this component last; when the component starts, it
 * collects those tags into one build input. The input's hash decides whether the mesh already in
 * memory still fits or has to come from the cache or a new bake.
 */
#include "content/scenes/CityNavigation.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAreaVolume.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSourceCollector.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/city/CitySurface.h"

namespace content {
namespace {

int AreaOf(const std::string& kind) {
  if (kind == surface::ROAD) {
    return CityNavigation::ROAD_AREA;
  }
  if (kind == surface::PAVEMENT) {
    return CityNavigation::PAVEMENT_AREA;
  }
  if (kind == surface::CROSSING) {
    return CityNavigation::CROSSING_AREA;
  }
  return engine::NavArea::WALKABLE;
}

// Walks the whole tree below the object and tags just the objects that carry a CitySurface, so
// groups without one add no source of their own.
void MarkSurfaces(engine::SceneObject& object) {
  if (auto* kind = object.GetComponent<game::CitySurface>()) {
    object.AddComponent<engine::NavMeshSource>().SetArea(AreaOf(kind->kind));
  }
  for (engine::Transform* child : object.transform.Children()) {
    MarkSurfaces(child->Owner());
  }
}

}  // namespace

// Needs the "City" object and its named groups, so it has to run after the scene builder has made
// them.
void CityNavigation::Wire(engine::Scene& scene, const CityLayout& layout) {
  engine::SceneObject* city = scene.FindObject("City");
  if (city == nullptr) {
    engine::Log::Error("CityNavigation: the scene has no 'City' object; no walking mesh");
    return;
  }
  MarkSurfaces(*city);
  // Box colliders carve the ground they stand on, so walkers go round buildings, posts and cars.
  for (const char* blocker : {"Blocks", "Structures", "StreetLamps", "ParkedCars"}) {
    for (engine::Transform* child : city->transform.Children()) {
      if (child->Owner().Name() == blocker) {
        child->Owner().AddComponent<engine::NavMeshSource>().SetArea(engine::NavArea::NOT_WALKABLE);
      }
    }
  }
  engine::SceneObject& water = scene.CreateObject("WaterNavigation", &city->transform);
  for (const LayoutWater& w : layout.waters) {
    // Up to the level plus head room: the lake bed and what the water covers leave the mesh.
    engine::SceneObject& lake =
        AddPart(water, w.name, {w.rect.x, (w.bottom + w.level) / 2, w.rect.z}, {0, w.rect.yaw, 0});
    auto& volume = lake.AddComponent<engine::NavMeshAreaVolume>();
    volume.SetArea(engine::NavArea::NOT_WALKABLE);
    // Two metres taller than the water and centred on it, so one metre is added at each end: a
    // bottom of -3 and a level of -1 give a volume from -4 to 0.
    volume.SetSize({w.rect.width, w.level - w.bottom + 2.0f, w.rect.depth});
  }
  scene.CreateObject(std::string(NAME)).AddComponent<CityNavigation>();
}

// The file sits below the progress file's folder. A store of another type has no path to offer,
// and OnStart reads the empty result as "do not write".
std::filesystem::path CityNavigation::CacheFile() {
  auto* store = dynamic_cast<engine::SqlitePreferenceStore*>(engine::Prefs::Current().get());
  if (store == nullptr) {
    return {};
  }
  return store->Path().parent_path() / CACHE_FILE;
}

void CityNavigation::OnStart() {
  // The last mesh stays for the process: the city entered again (or a new session's engine)
  // takes it at once when its input has not changed.
  static std::shared_ptr<engine::NavMesh> last;
  engine::NavMeshBuildInput input =
      engine::NavMeshSourceCollector::Collect(Owner().GetScene(), engine::NavMeshBuildSettings{});
  // Comparing hashes avoids a new bake when the city is entered again unchanged.
  bool current = last && last->InputHash() == input.Hash();
  std::filesystem::path cache = CacheFile();
  if (cache.empty()) {
    if (!current) {
      engine::Log::Info("CityNavigation: no progress file, the walking mesh is baked and not kept");
      last = engine::NavMeshBaker::Bake(input);
    }
  } else if (!current) {
    last = engine::NavMeshCache::LoadOrBake(input, cache);
  } else if (!std::filesystem::exists(cache)) {
    // The mesh in memory still fits but its file is gone, for example after the progress folder
    // changed, so it is written again. Being current implies that `last` is not null.
    engine::NavMeshCache::Write(cache, *last);
  }
  engine::NavigationSystem::Current().SetNavMesh(last);
  loaded_ = last != nullptr;
}

}  // namespace content
