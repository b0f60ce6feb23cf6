// The city's walking mesh. Wiring marks the surfaces by area (roads, pavements, crossings; other
// ground is plain walkable), buildings, structures and lamp posts as blockers and lakes as cut
// out; once the scene has started, the mesh is loaded from the cache beside the progress file
// (baked and written when missing or stale), and kept for the process while its input holds.
// With no progress file it is baked and not written.
#pragma once

#include <filesystem>
#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavArea.h"

namespace content {

class CityNavigation final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CityNavigation)

  static constexpr std::string_view NAME = "CityNavigation";
  static constexpr int ROAD_AREA = engine::NavArea::FIRST_GAME_AREA;
  static constexpr int PAVEMENT_AREA = ROAD_AREA + 1;
  static constexpr int CROSSING_AREA = ROAD_AREA + 2;
  static constexpr std::string_view CACHE_FILE = "navigation/City.navmesh";

  static void Wire(engine::Scene& scene, const CityLayout& layout);
  // Where the cache lives for the current progress store; empty when it is kept in memory.
  static std::filesystem::path CacheFile();

  bool Loaded() const { return loaded_; }

 protected:
  void OnStart() override;

 private:
  bool loaded_ = false;
};

}  // namespace content
