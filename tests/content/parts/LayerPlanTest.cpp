// The layer plan's rules, on the plan itself and on every template and scene the content
// builds: trigger-only layers hold triggers only and stay out of solid masks, the player-car
// layer holds the player's own cars only, and every car has exactly one solid collider on a
// masked layer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/parts/Layers.h"
#include "content/templates/CarModels.h"
#include "content/templates/CarTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "kits/vehicle/CarController.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

class LayerPlanTest : public ContentTest {
 protected:
  // Visits every tree the content builds: each template, and the roots of every scene (each
  // scene while it is loaded).
  void ForEachTree(
      const std::function<void(const std::string& what, const engine::SceneObject& root)>& visit) {
    for (const std::string& name : TemplateNames()) {
      const engine::SceneObject* prototype = engine::TemplateLibrary::Get(name);
      ASSERT_TRUE(prototype) << name;
      visit("template " + name, *prototype);
    }
    for (int scene = 0; scene < engine::SceneManager::SceneCount(); ++scene) {
      engine::SceneManager::Current().LoadScene(scene);
      world.Step();
      for (engine::Scene* loaded : world.engine.LoadedScenes()) {
        for (engine::SceneObject* root : loaded->Roots()) {
          visit("scene " + loaded->Name(), *root);
        }
      }
    }
  }
};

TEST_F(LayerPlanTest, EveryLayerOfThePlanIsNamedOnceAndFindsItsNumber) {
  std::set<std::string_view> names;
  std::set<int> numbers;
  for (const LayerInfo& info : LayerPlan()) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_TRUE(numbers.insert(info.layer).second) << info.layer;
    EXPECT_EQ(engine::LayerMask::NameToLayer(info.name), info.layer) << info.name;
  }
  for (int layer = 0; layer < engine::LayerMask::LAYER_COUNT; ++layer) {
    if (IsTriggerOnlyLayer(layer)) {
      EXPECT_TRUE(numbers.contains(layer)) << "trigger-only layer " << layer << " has no name";
    }
  }
}

TEST_F(LayerPlanTest, SolidMasksLeaveTriggerOnlyLayersOut) {
  int solid = 0;
  for (const MaskInfo& mask : MaskPlan()) {
    if (mask.solidOnly) {
      ++solid;
      EXPECT_EQ(mask.mask.bits & masks::TRIGGER_ONLY.bits, 0u) << mask.name;
    }
  }
  EXPECT_GE(solid, 3);
  EXPECT_FALSE(masks::WEAPON.Contains(layers::PLAYER_CAR));
  EXPECT_FALSE(masks::WEAPON.Contains(layers::PLAYER));
  EXPECT_TRUE(masks::PLAYER_OR_CAR.Contains(layers::PLAYER_CAR));
}

TEST_F(LayerPlanTest, CollidersOnTriggerOnlyLayersAreTriggers) {
  int triggers = 0;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    Walk(root, [&](const engine::SceneObject& o, const std::string& path) {
      for (const engine::Collider* c : o.GetComponents<engine::Collider>()) {
        if (IsTriggerOnlyLayer(o.Layer())) {
          EXPECT_TRUE(c->IsTrigger()) << what << ": " << path << " is solid on a trigger layer";
          ++triggers;
        }
      }
    });
  });
  EXPECT_GT(triggers, 0) << "the city's water volumes are trigger-only";
}

TEST_F(LayerPlanTest, ThePlayerCarLayerHoldsOnlyThePlayersOwnCars) {
  std::set<std::string> own;
  for (const CarModel& m : CarModels()) {
    own.insert(CarTemplateName(m.id, CarTemplateKind::GAME));
    own.insert(CarTemplateName(m.id, CarTemplateKind::ONLINE));
  }
  int seen = 0;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    Walk(root, [&](const engine::SceneObject& o, const std::string& path) {
      if (o.Layer() != layers::PLAYER_CAR) {
        return;
      }
      ++seen;
      // It belongs to a car built from one of the player's own templates (or a copy of one).
      auto* car = o.GetComponentInParent<kits::CarController>(true);
      EXPECT_TRUE(car && own.contains(car->Owner().Name()))
          << what << ": " << path << " is on the player-car layer";
    });
  });
  EXPECT_GT(seen, 0);
}

TEST_F(LayerPlanTest, EveryCarHasExactlyOneSolidColliderOnAMaskedLayer) {
  std::vector<std::string> cars = {CarTemplateName({}, CarTemplateKind::TRAFFIC)};
  for (const CarModel& m : CarModels()) {
    for (CarTemplateKind kind : {CarTemplateKind::GAME, CarTemplateKind::DISPLAY,
                                 CarTemplateKind::AI, CarTemplateKind::ONLINE}) {
      cars.push_back(CarTemplateName(m.id, kind));
    }
  }
  for (const std::string& name : cars) {
    const engine::SceneObject* root = engine::TemplateLibrary::Get(name);
    ASSERT_TRUE(root) << name;
    int solid = 0;
    Walk(*root, [&](const engine::SceneObject& o, const std::string& path) {
      for (const engine::Collider* c : o.GetComponents<engine::Collider>()) {
        if (!c->IsTrigger()) {
          ++solid;
          EXPECT_TRUE(masks::OBSTACLES.Contains(o.Layer())) << name << ": " << path;
          EXPECT_EQ(o.Layer(), root->Layer()) << name << ": " << path;
        }
      }
    });
    EXPECT_EQ(solid, 1) << name;
  }
}

}  // namespace
}  // namespace content::testing
