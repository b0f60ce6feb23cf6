/*
 * Places a small group of people on the walking points closest to the player's start. Populate
 * sorts the points by distance, makes one instance of the pedestrian template per point, and gives
 * each a look, a rig, an animator and a ragdoll. The first person waves in place, and the others
 * get a Stroller that moves them between two points. The animators share one controller, built on
 * the first call of Controller.
 */
#include "content/scenes/CityPeople.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/templates/PersonLook.h"
#include "content/templates/PropTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidClips.h"
#include "engine/animation/HumanoidControllers.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/RagdollBuilder.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/city/Stroller.h"

namespace content {
namespace {

engine::Vector3 At(const LayoutPoint& p) {
  return {p.x, p.y, p.z};
}

// Searches by id, so it does not depend on the order of walkPoints; null when no point has the id.
const LayoutPathPoint* FindPoint(const CityLayout& layout, int id) {
  for (const LayoutPathPoint& p : layout.walkPoints) {
    if (p.id == id) {
      return &p;
    }
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> CityPeople::Controller() {
  // The static is set up once by the lambda, and later calls hand out the same controller. It is
  // const because a change would reach all its users.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    engine::StagedControllerOptions options;
    options.poses = {{WAVE_STAGE, "Hello", engine::HumanoidClips::WaveHello()}};
    return engine::HumanoidControllers::Staged(options);
  }();
  return controller;
}

void CityPeople::Wire(engine::Scene& scene, const CityLayout& layout) {
  Populate(scene, layout, COUNT);
}

void CityPeople::Populate(engine::Scene& scene, const CityLayout& layout, int count) {
  engine::SceneObject* prototype = engine::TemplateLibrary::Get(PEDESTRIAN_TEMPLATE);
  std::vector<const LayoutPlace*> starts = layout.PlacesOfKind(place::PLAYER_START);
  if (prototype == nullptr || starts.empty() || layout.walkPoints.empty()) {
    engine::Log::Warning(
        "CityPeople: no pedestrian template, player start or walking path; "
        "the city has no people");
    return;
  }
  const engine::Vector3 start = At(starts.front()->position);
  std::vector<const LayoutPathPoint*> nearest;
  for (const LayoutPathPoint& p : layout.walkPoints) {
    nearest.push_back(&p);
  }
  std::sort(nearest.begin(), nearest.end(),
            [&](const LayoutPathPoint* a, const LayoutPathPoint* b) {
              return (At(a->position) - start).SqrLength() < (At(b->position) - start).SqrLength();
            });
  // Clamped at both ends: a negative count gives nobody, and a count above the number of points
  // gives one person per point.
  nearest.resize(std::min<size_t>(nearest.size(), static_cast<size_t>(std::max(0, count))));

  engine::SceneObject& group = scene.CreateObject(std::string(GROUP));
  for (size_t i = 0; i < nearest.size(); ++i) {
    const engine::Vector3 here = At(nearest[i]->position);
    engine::Vector3 facing = start - here;
    // Dropping the height difference keeps people upright when the start lies higher or lower.
    facing.y = 0;
    engine::SceneObject& person =
        engine::Instantiate(*prototype, here,
                            facing.SqrLength() > 0.01f ? engine::Quaternion::LookRotation(facing)
                                                       : engine::Quaternion::Identity(),
                            &group.transform);
    person.SetName("Pedestrian_" + std::to_string(i));
    PersonLook::Dress(person, static_cast<std::uint32_t>(i));
    auto& rig = person.AddComponent<engine::HumanoidRig>();
    // The bones must be assigned before the ragdoll is built, since the builder works from this
    // rig.
    rig.AssignByName();
    auto& animator = person.AddComponent<engine::Animator>();
    animator.SetController(Controller());
    engine::RagdollSettings ragdoll;
    ragdoll.totalMass = RAGDOLL_MASS;
    engine::RagdollBuilder::Build(rig, ragdoll);
    // Index 0 is the nearest point after the sort. This person skips the Stroller below and so
    // stays put.
    if (i == 0) {
      animator.SetInteger("stage", WAVE_STAGE);
      continue;
    }
    const LayoutPathPoint* next =
        nearest[i]->next.empty() ? nullptr : FindPoint(layout, nearest[i]->next.front());
    auto& stroller = person.AddComponent<game::Stroller>();
    stroller.from = here;
    // With no link, or a link to an unknown id, the walk is 4 m along x from the starting point.
    stroller.to = next ? At(next->position) : here + engine::Vector3{4, 0, 0};
    stroller.animator = &animator;
    stroller.body = person.GetComponent<engine::CapsuleCollider>();
  }
}

}  // namespace content
