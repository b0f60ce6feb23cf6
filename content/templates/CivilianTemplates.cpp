/*
 * Builds one pedestrian template per index and registers a builder for each under its name. A
 * builder works in a fixed order: the body from BuildPedestrianBody, the seeded look, the clothes
 * tint, then navigation, rig, animator, ragdoll and the Civilian component. Later steps lean on
 * earlier ones, since the tint finds garments by material name and the rig finds bones by object
 * name. The index sets the look seed, the walking speed and the pitch of the cries.
 */
#include "content/templates/CivilianTemplates.h"

#include <array>
#include <string_view>
#include <vector>

#include "content/parts/Layers.h"
#include "content/scenes/CityNavigation.h"
#include "content/templates/PersonLook.h"
#include "content/templates/PropTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidControllers.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/RagdollBuilder.h"
#include "engine/audio/ClipSynth.h"
#include "engine/math/Gradient.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/population/Civilian.h"
#include "game/population/RandomColorRenderer.h"

namespace content {
namespace {

// Indexed by template number. Raising CIVILIAN_TEMPLATE_COUNT without adding a speed still
// compiles, but the new entry is zero and so is that pedestrian's speed.
constexpr std::array<float, CIVILIAN_TEMPLATE_COUNT> WALK_SPEEDS = {1.25f, 1.35f, 1.45f};
// Light, so that someone standing on the pavement is stepped round rather than stopped before.
constexpr float SEPARATION_WEIGHT = 0.5f;

engine::Gradient Palette(std::vector<engine::Color> colors) {
  std::vector<engine::GradientColorKey> keys;
  for (size_t i = 0; i < colors.size(); ++i) {
    // Keys sit at the upper ends of equal steps: five colours give 0.2, 0.4, 0.6, 0.8 and 1.
    keys.push_back({colors[i], static_cast<float>(i + 1) / static_cast<float>(colors.size())});
  }
  // Stepping: each draw is one of the colours, never a muddy mix of two.
  return engine::Gradient(keys, {{1, 0}}, engine::GradientMode::FIXED);
}

const engine::Gradient& Shirts() {
  static const engine::Gradient g = Palette({{0.24f, 0.35f, 0.63f, 1},
                                             {0.78f, 0.2f, 0.2f, 1},
                                             {0.92f, 0.92f, 0.9f, 1},
                                             {0.16f, 0.47f, 0.27f, 1},
                                             {0.9f, 0.7f, 0.16f, 1},
                                             {0.35f, 0.24f, 0.51f, 1},
                                             {0.9f, 0.47f, 0.59f, 1},
                                             {0.31f, 0.63f, 0.75f, 1}});
  return g;
}

const engine::Gradient& Trousers() {
  static const engine::Gradient g = Palette({{0.2f, 0.2f, 0.24f, 1},
                                             {0.16f, 0.24f, 0.43f, 1},
                                             {0.47f, 0.43f, 0.35f, 1},
                                             {0.1f, 0.1f, 0.11f, 1},
                                             {0.27f, 0.31f, 0.2f, 1}});
  return g;
}

// Shirts and trousers take a fresh tint at each spawn, each garment in one colour; skin, hair and
// shoes keep the template's.
void TintClothes(engine::SceneObject& root) {
  for (auto [garment, palette] :
       {std::pair{"Shirt", &Shirts()}, std::pair{"Trousers", &Trousers()}}) {
    std::vector<engine::MeshRenderer*> pieces;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
      auto material = r->SharedMaterial(0);
      // Matched by prefix, because PersonLook::Dress has already swapped "Shirt" for a variant
      // named like "Shirt_3".
      if (material && material->Name().starts_with(garment)) {
        pieces.push_back(r);
      }
    }
    if (pieces.empty()) {
      continue;
    }
    // The first piece carries the component and the others follow through sameColor. A shirt has
    // four pieces (spine, chest, two upper arms), so one holds the tint and three are listed.
    auto& tint = pieces.front()->Owner().AddComponent<game::RandomColorRenderer>();
    tint.randomGradient = *palette;
    for (size_t i = 1; i < pieces.size(); ++i) {
      tint.sameColor.emplace_back(pieces[i]);
    }
  }
}

void BuildCivilian(engine::SceneObject& root, int index) {
  BuildPedestrianBody(root);
  // The three templates get seeds 101, 118 and 135, so each keeps the same skin, hair and shoes
  // from run to run.
  PersonLook::Dress(root, static_cast<std::uint32_t>(101 + index * 17));
  TintClothes(root);
  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.SetSpeed(WALK_SPEEDS[static_cast<size_t>(index)]);
  // Radius and height repeat the capsule of BuildPedestrianBody; change them together.
  agent.SetRadius(0.3f);
  agent.SetHeight(1.8f);
  agent.SetAcceleration(4);
  agent.SetAngularSpeed(240);
  agent.SetSeparationWeight(SEPARATION_WEIGHT);
  agent.SetAreaMask(engine::NavArea::Mask(CityNavigation::PAVEMENT_AREA) |
                    engine::NavArea::Mask(CityNavigation::CROSSING_AREA));
  auto& rig = root.AddComponent<engine::HumanoidRig>();
  // Needs the named bones of the body in place, and must come before the ragdoll, which is built
  // from this rig.
  rig.AssignByName();
  root.AddComponent<engine::Animator>().SetController(CivilianAnimatorController());
  engine::RagdollSettings ragdoll;
  ragdoll.totalMass = CIVILIAN_RAGDOLL_MASS;
  ragdoll.layer = layers::PEDESTRIAN;
  engine::RagdollBuilder::Build(rig, ragdoll);

  auto& civilian = root.AddComponent<game::Civilian>();
  civilian.pointMask = masks::WALK_POINTS;
  civilian.nextPointMaxDistance = 50;
  civilian.updateDestinationDistance = 1;
  civilian.volume = 0.5f;
  civilian.enableRagdoll = true;
  civilian.getUpClearanceMask = masks::CAR_BODIES;
  // Template 1 starts at 440, so its three cries are at 440, 510 and 580.
  const float pitch = 380.0f + 60.0f * static_cast<float>(index);
  for (float step : {0.0f, 70.0f, 140.0f}) {
    civilian.dieSounds.push_back(
        engine::ClipSynth::Tone("Cry", pitch + step, 0.5f, engine::Waveform::SAW, 0.4f));
  }
}

}  // namespace

std::string CivilianTemplateName(int index) {
  return "Civilian_" + std::to_string(index);
}

std::shared_ptr<const engine::AnimatorController> CivilianAnimatorController() {
  static const std::shared_ptr<const engine::AnimatorController> controller =
      engine::HumanoidControllers::Locomotion();
  return controller;
}

void RegisterCivilianTemplates() {
  for (int i = 0; i < CIVILIAN_TEMPLATE_COUNT; ++i) {
    // The index is captured by value, as the builder outlives the loop variable.
    engine::TemplateLibrary::Register(CivilianTemplateName(i),
                                      [i](engine::SceneObject& root) { BuildCivilian(root, i); });
  }
}

}  // namespace content
