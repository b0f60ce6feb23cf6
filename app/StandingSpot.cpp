/*
 * Searches outwards from a wanted point for a place to stand. Find steps through rings of
 * candidates: GroundUnder casts down to walkable ground, IsClear tests the walker's capsule there,
 * and Sees checks for buildings in the way. The answers hold only for the colliders present at
 * that moment.
 */
#include "app/StandingSpot.h"

#include <cmath>
#include <numbers>

#include "content/layout/CityLayout.h"
#include "content/parts/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/city/CitySurface.h"
#include "kits/character/CharacterMotor.h"

namespace app {
namespace {

using engine::Vector3;

constexpr float RING_METRES = 1;
constexpr float PROBE_ABOVE = 60;   // above any roof of the city
constexpr float CLEARANCE = 0.05f;  // the capsule floats this far over the ground it tests
constexpr float EYE_HEIGHT = 1.6f;
constexpr float TARGET_HEIGHT = 1;
constexpr float SIGHT_SHORT = 2;  // places stand on building fronts: the sight may end short

// Solid things a standing person must not be inside: the walker itself is left out.
constexpr engine::LayerMask SOLID{content::masks::OBSTACLES.bits & ~content::masks::PLAYER.bits};

bool Sees(Vector3 feet, Vector3 facing) {
  Vector3 eye = feet + Vector3{0, EYE_HEIGHT, 0};
  Vector3 to = facing + Vector3{0, TARGET_HEIGHT, 0} - eye;
  return !engine::PhysicsWorld::Current()
              .Raycast(eye, to, to.Length() - SIGHT_SHORT,
                       engine::LayerMask::Of(content::layers::BUILDINGS),
                       engine::QueryTriggers::IGNORE)
              .has_value();
}

}  // namespace

std::optional<Vector3> StandingSpot::GroundUnder(const kits::CharacterMotor& walker, Vector3 near) {
  auto hit = engine::PhysicsWorld::Current().Raycast(
      near + Vector3{0, PROBE_ABOVE, 0}, Vector3::Down(), 2 * PROBE_ABOVE, content::masks::GROUND,
      engine::QueryTriggers::IGNORE);
  if (!hit) {
    return std::nullopt;
  }
  const auto* surface = hit->collider->Owner().GetComponent<game::CitySurface>();
  // The y of a unit normal is the cosine of the slope: a limit of 45 degrees gives about 0.71, and
  // a flatter face has a larger y.
  const float minUp = std::cos(walker.slopeLimit * std::numbers::pi_v<float> / 180);
  if (!surface || surface->kind == content::surface::LAKEBED || hit->normal.y < minUp) {
    return std::nullopt;
  }
  return hit->point;
}

bool StandingSpot::IsClear(const kits::CharacterMotor& walker, Vector3 feet) {
  // Half the height lifts the centre, so a 1.8 m walker is tested from 0.05 m to 1.85 m above the
  // feet, clear of the flat ground underfoot.
  Vector3 centre = feet + Vector3{0, walker.height / 2 + CLEARANCE, 0};
  return engine::PhysicsWorld::Current()
      .OverlapCapsule(centre, walker.radius, walker.height, engine::Quaternion::Identity(), SOLID,
                      engine::QueryTriggers::IGNORE)
      .empty();
}

std::optional<Vector3> StandingSpot::Find(const kits::CharacterMotor& walker, Vector3 wanted,
                                          Vector3 facing) {
  std::optional<Vector3> blind;  // the nearest free spot that does not see the place
  const int rings = static_cast<int>(SEARCH_METRES / RING_METRES);
  for (int ring = 0; ring <= rings; ++ring) {
    // Eight more points per ring keep neighbours about 0.79 m apart along the arc: ring 3 has 24
    // points on a circle of 18.8 m.
    const int count = ring == 0 ? 1 : 8 * ring;
    for (int k = 0; k < count; ++k) {
      float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / count;
      float reach = static_cast<float>(ring) * RING_METRES;
      Vector3 at = wanted + Vector3{std::cos(angle) * reach, 0, std::sin(angle) * reach};
      std::optional<Vector3> feet = GroundUnder(walker, at);
      if (!feet || !IsClear(walker, *feet)) {
        continue;
      }
      if (Sees(*feet, facing)) {
        // Rings grow outwards, so the first spot with a view is on the nearest ring that has one;
        // a blind spot is returned only after all rings, even if it was closer.
        return feet;
      }
      if (!blind) {
        blind = feet;
      }
    }
  }
  return blind;
}

}  // namespace app
