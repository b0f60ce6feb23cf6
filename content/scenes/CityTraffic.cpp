/*
 * Turns the layout's traffic points into linked road point objects, then sets up the controller
 * that spawns traffic cars on them. The points come first and are joined in a second pass; the
 * controller follows only if there is a point and a traffic car template, so the templates must be
 * registered before this runs.
 */
#include "content/scenes/CityTraffic.h"

#include <string>
#include <unordered_map>

#include "content/parts/Layers.h"
#include "content/templates/CarTemplates.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/population/TrafficController.h"
#include "game/population/TrafficRoadPoint.h"

namespace content {

void CityTraffic::Wire(engine::Scene& scene, const CityLayout& layout) {
  // The points' spheres are found by overlap queries only: they touch nothing.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  // The loop includes the road point layer itself, so neighbouring points ignore each other too.
  for (int layer = 0; layer < 32; ++layer) {
    physics.SetLayerCollision(layers::ROAD_POINT, layer, false);
  }
  engine::SceneObject& group = scene.CreateObject(std::string(POINTS));
  std::unordered_map<int, game::TrafficRoadPoint*> byId;
  for (const LayoutPathPoint& p : layout.trafficPoints) {
    engine::SceneObject& o =
        scene.CreateObject("RoadPoint_" + std::to_string(p.id), &group.transform);
    o.SetLayer(layers::ROAD_POINT);
    o.transform.SetPosition({p.position.x, p.position.y, p.position.z});
    byId[p.id] = &o.AddComponent<game::TrafficRoadPoint>();
  }
  // Joining waits until every point exists, because a point may lead to one later in the list. An
  // id without a point is skipped: next ids 2 and 9 with no point 9 give one link.
  for (const LayoutPathPoint& p : layout.trafficPoints) {
    for (int next : p.next) {
      if (auto it = byId.find(next); it != byId.end()) {
        byId[p.id]->nextPoints.emplace_back(it->second);
      }
    }
  }
  engine::SceneObject* car =
      engine::TemplateLibrary::Get(CarTemplateName({}, CarTemplateKind::TRAFFIC));
  if (car == nullptr || byId.empty()) {
    engine::Log::Warning("CityTraffic: no traffic car template or road points; no traffic");
    return;
  }
  engine::SceneObject& container = scene.CreateObject(std::string(CONTAINER));
  auto& traffic = scene.CreateObject("TrafficController").AddComponent<game::TrafficController>();
  traffic.container = &container;
  traffic.entityTemplates.emplace_back(car);
  traffic.maxEntitysAroundCamera = CAP;
  traffic.radius = RADIUS;
  traffic.mask = masks::ROAD_POINTS;
  traffic.clearanceMask = masks::SPAWN_CLEARANCE;
  // Half sizes: the box tested is 2 wide, 1.6 high and 4.6 long.
  traffic.clearanceHalfExtents = {1.0f, 0.8f, 2.3f};
}

}  // namespace content
