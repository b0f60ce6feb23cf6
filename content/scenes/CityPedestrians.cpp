/*
 * Sets up the walking points and the people who use them, in one of two ways. Wire creates spawn
 * spots and hands them, with the templates and limits, to a CivilianController that brings people
 * in during play. Populate skips the controller and places a fixed number of instances at once.
 * Both first set the layer pairs and add the walking points, and stop with a warning when
 * templates or walking points are missing.
 */
#include "content/scenes/CityPedestrians.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/parts/Layers.h"
#include "content/templates/CivilianTemplates.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/core/Points.h"
#include "game/population/CivilianController.h"
#include "game/population/CivilianPoint.h"

namespace content {
namespace {

engine::Vector3 At(const LayoutPoint& p) {
  return {p.x, p.y, p.z};
}

// Every layout walking point, and points every WALK_STEP metres between linked ones (each link
// once).
std::vector<engine::Vector3> WalkingPlaces(const CityLayout& layout) {
  std::vector<engine::Vector3> places;
  for (const LayoutPathPoint& p : layout.walkPoints) {
    places.push_back(At(p.position));
    for (int next : p.next) {
      // A link is followed from its lower id only, so a link listed at both ends is filled once.
      // Ids serve as indexes into walkPoints here, so the two must agree; ids past the end are
      // skipped.
      if (next <= p.id || next >= static_cast<int>(layout.walkPoints.size())) {
        continue;
      }
      engine::Vector3 to = At(layout.walkPoints[static_cast<size_t>(next)].position);
      engine::Vector3 from = At(p.position);
      // Rounding up keeps each gap within WALK_STEP: a link of 40 m gives 3 steps and two added
      // points about 13.3 m apart, and one of 15 m gives 1 step and none. The ends are left out
      // because the outer loop adds them.
      int steps = static_cast<int>(std::ceil((to - from).Length() / CityPedestrians::WALK_STEP));
      for (int k = 1; k < steps; ++k) {
        places.push_back(engine::Vector3::Lerp(from, to, static_cast<float>(k) / steps));
      }
    }
  }
  return places;
}

void AddWalkPoints(engine::Scene& scene, const CityLayout& layout) {
  engine::SceneObject& group = scene.CreateObject(std::string(CityPedestrians::WALK_POINTS));
  int i = 0;
  for (const engine::Vector3& place : WalkingPlaces(layout)) {
    engine::SceneObject& o =
        scene.CreateObject("WalkPoint_" + std::to_string(i++), &group.transform);
    o.SetLayer(layers::WALK_POINT);
    o.transform.SetPosition(place);
    o.AddComponent<game::CivilianPoint>();
  }
}

// Templates that are not in the library are left out, so the list can be shorter than the count,
// or empty; callers check for that.
std::vector<engine::SceneObject*> Templates() {
  std::vector<engine::SceneObject*> out;
  for (int i = 0; i < CIVILIAN_TEMPLATE_COUNT; ++i) {
    if (engine::SceneObject* t = engine::TemplateLibrary::Get(CivilianTemplateName(i))) {
      out.push_back(t);
    }
  }
  return out;
}

}  // namespace

// Changes the current physics world, not a scene. It sets fixed values, so calling it again does
// no harm.
void CityPedestrians::SetLayerPairs() {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  // The points' spheres are found by overlap queries only: they touch nothing.
  for (int layer = 0; layer < engine::LayerMask::LAYER_COUNT; ++layer) {
    physics.SetLayerCollision(layers::CIVILIAN_SPOT, layer, false);
    physics.SetLayerCollision(layers::WALK_POINT, layer, false);
    if (masks::CAR_BODIES.Contains(layer)) {
      physics.SetLayerReportsOnly(layers::PEDESTRIAN, layer, true);
    }
  }
}

void CityPedestrians::Wire(engine::Scene& scene, const CityLayout& layout) {
  SetLayerPairs();
  AddWalkPoints(scene, layout);
  std::vector<engine::SceneObject*> templates = Templates();
  if (templates.empty() || layout.walkPoints.empty()) {
    engine::Log::Warning("CityPedestrians: no pedestrian templates or walking points; no people");
    return;
  }
  engine::SceneObject& spots = scene.CreateObject(std::string(SPOTS));
  auto& points = spots.AddComponent<game::Points>();
  for (const LayoutPathPoint& p : layout.walkPoints) {
    engine::SceneObject& o =
        scene.CreateObject("PedestrianSpot_" + std::to_string(p.id), &spots.transform);
    o.SetLayer(layers::CIVILIAN_SPOT);
    o.transform.SetPosition(At(p.position));
    // The controller gets its spots through this list, so a spot has to be added here as well as
    // to the scene.
    points.points.emplace_back(&o);
  }
  engine::SceneObject& container = scene.CreateObject(std::string(CONTAINER));
  auto& controller =
      scene.CreateObject("CivilianController").AddComponent<game::CivilianController>();
  controller.container = &container;
  for (engine::SceneObject* t : templates) {
    controller.entityTemplates.emplace_back(t);
  }
  controller.points = &points;
  controller.maxEntitysAroundCamera = CAP;
  controller.radius = RADIUS;
  controller.mask = masks::CIVILIAN_SPOTS;
  controller.clearanceMask = masks::SPAWN_CLEARANCE;
  // Half sizes: the space checked is 0.8 m wide and deep and 1.8 m high, about one standing
  // person.
  controller.clearanceHalfExtents = {0.4f, 0.9f, 0.4f};
}

void CityPedestrians::Populate(engine::Scene& scene, const CityLayout& layout, int count) {
  SetLayerPairs();
  AddWalkPoints(scene, layout);
  std::vector<engine::SceneObject*> templates = Templates();
  std::vector<const LayoutPlace*> starts = layout.PlacesOfKind(place::PLAYER_START);
  if (templates.empty() || starts.empty() || layout.walkPoints.empty()) {
    engine::Log::Warning("CityPedestrians: no templates, player start or walking points");
    return;
  }
  const engine::Vector3 start = At(starts.front()->position);
  std::vector<const LayoutPathPoint*> nearest;
  for (const LayoutPathPoint& p : layout.walkPoints) {
    nearest.push_back(&p);
  }
  // Squared lengths sort the same way as lengths and save the square root. The pointers lead into
  // the layout, which is not copied.
  std::sort(nearest.begin(), nearest.end(),
            [&](const LayoutPathPoint* a, const LayoutPathPoint* b) {
              return (At(a->position) - start).SqrLength() < (At(b->position) - start).SqrLength();
            });
  // A negative count is raised to 0 before the cast, as it would otherwise become a huge unsigned
  // number. Asking for 60 with 45 points gives 45.
  nearest.resize(std::min<size_t>(nearest.size(), static_cast<size_t>(std::max(0, count))));
  engine::SceneObject& container = scene.CreateObject(std::string(CONTAINER));
  for (size_t i = 0; i < nearest.size(); ++i) {
    // Templates are dealt in turn: with three of them, people 0, 3 and 6 share the first. The
    // check above rules out a division by zero.
    engine::Instantiate(*templates[i % templates.size()], At(nearest[i]->position),
                        engine::Quaternion::Identity(), &container.transform);
  }
}

}  // namespace content
