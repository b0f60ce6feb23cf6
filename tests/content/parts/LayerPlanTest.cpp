// The layer plan's rules, on the plan itself and on every template and scene the content
// builds: trigger-only layers hold triggers only and stay out of solid masks, the player-car
// layer holds the player's own cars only, and every car has exactly one solid collider on a
// masked layer. The missions' rules too: an object per mission named after its unique id, trigger
// volumes with masks that never overlap another mission's offer, a panel that is not inside a
// group it hides, trailers with paired sprung wheels, and hitches on the player's cars only. The
// dealer's too: a walker volume under every place of a car for sale, a metre or more from its
// neighbours, an interface of its own with a delivery row per car for sale, no car for ads. Day and
// night's and the sync components': see the test that names them. The weapons' too: each model
// under the holder under the walker's view, a strike's mask of solid layers without the walker,
// and each pickup a model of its own and a touch control that is not under it, on a layer the
// walker's scanner sees and the seated driver's does not. Every networked car
// template moves another player's car to the remote-car layer, which no player-car trigger and no
// scanner sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content/parts/Layers.h"
#include "content/scenes/CityNavigation.h"
#include "content/templates/CarModels.h"
#include "content/templates/CarTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Bounds.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/core/EmitRenderer.h"
#include "game/core/StreetLightFlare.h"
#include "game/core/StreetLightsController.h"
#include "game/core/Sun.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/DriverReach.h"
#include "game/interaction/FPSCanvas.h"
#include "game/interaction/PlayerBehaviour.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionObject.h"
#include "game/missions/MissionTrigger.h"
#include "game/missions/MissionUI.h"
#include "game/online/NetworkCarController.h"
#include "game/online/NetworkObject.h"
#include "game/online/NetworkSun.h"
#include "game/online/NetworkUtility.h"
#include "game/online/ProfileHolder.h"
#include "game/ownership/CarManagerUI.h"
#include "game/ownership/CarSettings.h"
#include "game/ownership/DealerSpawnPlace.h"
#include "game/ownership/DealerTrigger.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/Trailer.h"
#include "game/ownership/TrailerConnection.h"
#include "game/ownership/WeaponHolder.h"
#include "game/ownership/WeaponMeele.h"
#include "game/ownership/WeaponThumb.h"
#include "game/population/BaseCityLifeController.h"
#include "game/population/Civilian.h"
#include "game/population/CivilianPoint.h"
#include "kits/character/LookController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarLamp.h"
#include "kits/vehicle/WheelCollider.h"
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

TEST_F(LayerPlanTest, MissionsHaveUniqueIdsNamedObjectsAndMaskedTriggerVolumes) {
  engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf("City"));
  world.Step();
  std::set<std::string> ids;
  std::vector<std::pair<const game::Mission*, engine::Bounds>> offers;
  for (const game::Mission* m : engine::FindComponents<game::Mission>(true)) {
    EXPECT_TRUE(ids.insert(m->missionID).second) << "two missions are " << m->missionID;
    EXPECT_EQ(m->Owner().Name(), m->missionID);
    for (const engine::Ref<game::MissionTrigger>& t : m->missionTriggers) {
      const auto* collider = t->Owner().GetComponent<engine::Collider>();
      ASSERT_TRUE(collider) << m->missionID;
      EXPECT_TRUE(collider->IsTrigger()) << m->missionID;
      EXPECT_NE(t->mask.bits, 0u) << m->missionID << ": a volume that never reacts";
      EXPECT_EQ(t->Owner().Layer(), layers::MISSION_ZONE) << m->missionID;
      const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
      if (t->type == game::MissionTriggerType::START && box) {
        // Upright boxes: their footprint, turned any way, lies within this square.
        const engine::Vector3 size = box->Size();
        const float half = std::hypot(size.x, size.z) / 2;
        offers.emplace_back(m, engine::Bounds{t->OwnerTransform().TransformPoint(box->Center()),
                                              {half, size.y / 2, half}});
      }
    }
  }
  EXPECT_TRUE(ids.contains("stealing_atm"));
  for (size_t i = 0; i < offers.size(); ++i) {
    for (size_t j = i + 1; j < offers.size(); ++j) {
      if (offers[i].first != offers[j].first) {
        EXPECT_FALSE(offers[i].second.Intersects(offers[j].second))
            << offers[i].first->missionID << " and " << offers[j].first->missionID;
      }
    }
  }
  for (const game::MissionObject* mo : engine::FindComponents<game::MissionObject>(true)) {
    EXPECT_TRUE(mo->Owner().ActiveInHierarchy()) << mo->Owner().Name() << " is authored inactive";
  }
  for (const game::MissionUI* ui : engine::FindComponents<game::MissionUI>(true)) {
    EXPECT_TRUE(ui->Owner().ActiveInHierarchy());
    for (const game::GUIGroup* g : {ui->enterDialog.Get(), ui->mainUI.Get(), ui->timerUI.Get(),
                                    ui->finishUI.Get(), ui->failUI.Get()}) {
      EXPECT_FALSE(g && ui->OwnerTransform().IsChildOf(g->OwnerTransform()))
          << "the panel hides itself with " << g->Owner().Name();
    }
  }
}

// The sun turns at a finite speed and its curves divide by nothing; nothing glows white by day;
// every flare has a bulb above it and fades over a distance; the street lights' subtree, which
// is switched off by day, holds no collider; glowing renderers are authored active; the shared
// sun is active offline and observed; each shared sound has one source to itself.
TEST_F(LayerPlanTest, DayNightAndSyncComponentsAreAuthoredToWork) {
  int suns = 0, utilities = 0;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    bool scene = what.starts_with("scene ");
    for (const game::Sun* sun : root.GetComponentsInChildren<game::Sun>(true)) {
      ++suns;
      EXPECT_GT(sun->dayDuration, 0) << what;
      EXPECT_GT(sun->nightDuration, 0) << what;
      EXPECT_LT(sun->minPoint, 1) << what;
      EXPECT_LT(sun->minAmbientPoint, 1) << what;
      ASSERT_FALSE(sun->emissionGradient.ColorKeys().empty()) << what;
      EXPECT_EQ(sun->emissionGradient.Evaluate(1), engine::Color::Black()) << what;
      const auto* shared = sun->Owner().GetComponent<game::NetworkSun>();
      ASSERT_TRUE(shared) << what << ": the sun is not shared online";
      EXPECT_TRUE(shared->type == game::ObjectType::LocalOnly ||
                  shared->type == game::ObjectType::OnlySelf)
          << what << ": a shared sun of this type is off for the whole scene";
      const auto* identity = sun->Owner().GetComponent<engine::NetworkIdentity>();
      ASSERT_TRUE(identity) << what;
      EXPECT_TRUE(identity->IsSceneView()) << what;
      const auto& observed = identity->Observed();
      EXPECT_TRUE(std::any_of(observed.begin(), observed.end(),
                              [&](const auto& r) { return r.Get() == shared; }))
          << what << ": the sun's identity does not observe it";
    }
    for (const game::StreetLightFlare* flare :
         root.GetComponentsInChildren<game::StreetLightFlare>(true)) {
      EXPECT_GT(flare->maxDistance, 0) << what;
      EXPECT_TRUE(flare->Owner().GetComponent<engine::LensFlare>()) << what;
      EXPECT_TRUE(flare->Owner().GetComponentInParent<engine::Renderer>(true))
          << what << ": a flare with no bulb above it never shines";
    }
    for (const game::StreetLightsController* lights :
         root.GetComponentsInChildren<game::StreetLightsController>(true)) {
      EXPECT_TRUE(lights->Owner().GetComponentsInChildren<engine::Collider>(true).empty())
          << what << ": colliders under the street lights vanish by day";
    }
    for (const game::EmitRenderer* emit : root.GetComponentsInChildren<game::EmitRenderer>(true)) {
      EXPECT_TRUE(emit->Material()) << what << " " << emit->Owner().Name();
      if (scene) {
        EXPECT_TRUE(emit->Owner().ActiveInHierarchy()) << what << ": never glows";
      }
    }
    // A shared sound takes the first source of its object, and parts shown on one side only
    // must not hide a shared sound or lamp, or the two sides' records fall out of step.
    for (const engine::AudioSource* source :
         root.GetComponentsInChildren<engine::AudioSource>(true)) {
      EXPECT_EQ(source->Owner().GetComponents<engine::AudioSource>().size(), 1u)
          << what << " " << source->Owner().Name();
    }
    for (const game::NetworkObject* part :
         root.GetComponentsInChildren<game::NetworkObject>(true)) {
      if (part->type == game::ObjectType::NetworkLocal ||
          part->type == game::ObjectType::NetworkOpponent) {
        EXPECT_TRUE(part->Owner().GetComponentsInChildren<engine::AudioSource>(true).empty())
            << what << " " << part->Owner().Name();
        EXPECT_TRUE(part->Owner().GetComponentsInChildren<kits::CarLamp>(true).empty())
            << what << " " << part->Owner().Name();
      }
    }
    utilities += static_cast<int>(root.GetComponentsInChildren<game::NetworkUtility>(true).size());
  });
  EXPECT_GE(suns, 1);
  EXPECT_EQ(utilities, 1);
}

// A scene identity is the same object on every device: two objects of a scene with one id would
// read each other's records and calls.
TEST_F(LayerPlanTest, SceneIdentitiesHaveIdsOfTheirOwn) {
  std::map<std::string, std::map<int32_t, std::string>> ids;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    for (const engine::NetworkIdentity* identity :
         root.GetComponentsInChildren<engine::NetworkIdentity>(true)) {
      if (!identity->IsSceneView()) {
        continue;
      }
      auto [at, fresh] = ids[what].emplace(identity->ViewId(), identity->Owner().Name());
      EXPECT_TRUE(fresh) << what << ": " << at->second << " and " << identity->Owner().Name()
                         << " share " << identity->ViewId();
    }
  });
}

TEST_F(LayerPlanTest, EveryWheelRollsOnTheGroundAndVehiclesButNeverOnPeople) {
  int wheels = 0;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    for (const kits::WheelCollider* w : root.GetComponentsInChildren<kits::WheelCollider>(true)) {
      ++wheels;
      EXPECT_EQ(w->groundLayers.bits, masks::WHEEL_GROUND.bits)
          << what << ": " << w->Owner().Name();
    }
  });
  EXPECT_GT(wheels, 0);
}

TEST_F(LayerPlanTest, DealerPlacesHaveApartWalkerVolumesAndTheInterfaceStandsAlone) {
  engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf("City"));
  world.Step();
  const game::CarSettings& catalogue = *game::CarSettings::Instance();
  int forSale = 0;
  for (const game::CarState& car : catalogue.cars) {
    EXPECT_NE(car.lockType, game::LockType::AD) << car.id << ": nothing sells ad cars";
    forSale += car.lockType == game::LockType::MONEY ? 1 : 0;
  }
  std::vector<std::pair<std::string, engine::Bounds>> volumes;
  for (const game::DealerSpawnPlace* place : engine::FindComponents<game::DealerSpawnPlace>()) {
    ASSERT_TRUE(place->state) << place->Owner().Name();
    const std::string& id = place->state->id;
    EXPECT_NE(place->state->lockType, game::LockType::NONE) << id;
    std::vector<game::DealerTrigger*> triggers =
        place->Owner().GetComponentsInChildren<game::DealerTrigger>();
    ASSERT_EQ(triggers.size(), 1u) << id;
    const game::DealerTrigger& trigger = *triggers.front();
    EXPECT_EQ(trigger.mask.bits, masks::PLAYER.bits) << id << ": the walker's layer";
    EXPECT_EQ(trigger.Owner().Layer(), layers::PLACE_ZONE) << id;
    const auto* box = trigger.Owner().GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box && box->IsTrigger()) << id;
    // The volume's footprint in the world, grown by half a metre: a metre between two.
    const engine::Vector3 half = box->Size() * 0.5f;
    engine::Vector3 low{1e9f, 0, 1e9f};
    engine::Vector3 high{-1e9f, 0, -1e9f};
    for (float x : {-half.x, half.x}) {
      for (float z : {-half.z, half.z}) {
        const engine::Vector3 corner =
            trigger.OwnerTransform().TransformPoint(box->Center() + engine::Vector3{x, 0, z});
        low = {std::min(low.x, corner.x), 0, std::min(low.z, corner.z)};
        high = {std::max(high.x, corner.x), 0, std::max(high.z, corner.z)};
      }
    }
    volumes.emplace_back(id, engine::Bounds{(low + high) * 0.5f,
                                            (high - low) * 0.5f + engine::Vector3{0.5f, 1, 0.5f}});
  }
  EXPECT_EQ(static_cast<int>(volumes.size()), forSale);
  for (size_t i = 0; i < volumes.size(); ++i) {
    for (size_t j = i + 1; j < volumes.size(); ++j) {
      EXPECT_FALSE(volumes[i].second.Intersects(volumes[j].second))
          << volumes[i].first << " and " << volumes[j].first;
    }
  }
  std::vector<game::CarManagerUI*> interfaces = engine::FindComponents<game::CarManagerUI>();
  ASSERT_EQ(interfaces.size(), 1u) << "authored active, once";
  const game::CarManagerUI& ui = *interfaces.front();
  EXPECT_TRUE(ui.dialog);
  EXPECT_GE(static_cast<int>(ui.deliveringUIs.size()), forSale);
  for (const engine::Component* hud : std::initializer_list<const engine::Component*>{
           engine::FindComponent<game::FPSCanvas>(true),
           engine::FindComponent<game::CarCanvas>(true)}) {
    ASSERT_TRUE(hud);
    EXPECT_FALSE(ui.OwnerTransform().IsChildOf(hud->OwnerTransform()))
        << "it must run on foot and while driving";
  }
}

TEST_F(LayerPlanTest, TrailersPairSprungWheelsAndOnlyThePlayersCarsHaveHitches) {
  std::set<std::string> own;
  for (const CarModel& m : CarModels()) {
    own.insert(CarTemplateName(m.id, CarTemplateKind::GAME));
    own.insert(CarTemplateName(m.id, CarTemplateKind::ONLINE));
  }
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    Walk(root, [&](const engine::SceneObject& o, const std::string& path) {
      if (o.GetComponent<game::TrailerConnection>()) {
        EXPECT_TRUE(o.GetComponent<kits::CarController>() && own.contains(o.Name()))
            << what << ": " << path << " has a hitch";
      }
      if (!o.GetComponent<game::Trailer>()) {
        return;
      }
      std::vector<const kits::WheelCollider*> left, right;
      for (const kits::WheelCollider* w : o.GetComponentsInChildren<kits::WheelCollider>(true)) {
        EXPECT_GT(w->suspensionDistance, 0) << what << ": " << path;
        (w->OwnerTransform().LocalPosition().x < 0 ? left : right).push_back(w);
      }
      ASSERT_EQ(left.size(), right.size()) << what << ": " << path;
      for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_FLOAT_EQ(left[i]->OwnerTransform().LocalPosition().z,
                        right[i]->OwnerTransform().LocalPosition().z)
            << what << ": " << path << " axle " << i;
      }
    });
  });
}

TEST_F(LayerPlanTest, WeaponsHangUnderTheViewStrikeSolidThingsAndKeepTheirControlsApart) {
  int models = 0;
  int controls = 0;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    Walk(root, [&](const engine::SceneObject& o, const std::string& path) {
      if (const auto* weapon = o.GetComponent<game::WeaponMeele>()) {
        ++models;
        EXPECT_NE(weapon->mask.bits, 0u) << what << ": " << path << " can hit nothing";
        EXPECT_EQ(weapon->mask.bits & masks::TRIGGER_ONLY.bits, 0u) << what << ": " << path;
        EXPECT_EQ(weapon->mask.bits & masks::PLAYER.bits, 0u)
            << what << ": " << path << " would hit the walker";
        const auto* holder = o.GetComponentInParent<game::WeaponHolder>(true);
        ASSERT_TRUE(holder) << what << ": " << path << " is under no holder";
        const auto* look = holder->Owner().GetComponentInParent<kits::LookController>(true);
        ASSERT_TRUE(look) << what << ": " << path << " is not carried by the walker";
        EXPECT_TRUE(holder->OwnerTransform().IsChildOf(
            const_cast<kits::LookController*>(look)->ViewTransform()))
            << what << ": " << path << " does not follow the view";
      }
      if (const auto* thumb = o.GetComponent<game::WeaponThumb>()) {
        ++controls;
        const game::PickupWeapon* pickup = thumb->weapon.Get();
        ASSERT_TRUE(pickup) << what << ": " << path << " has no pickup";
        EXPECT_FALSE(o.transform.IsChildOf(pickup->OwnerTransform()))
            << what << ": " << path << " would hide with its pickup";
        ASSERT_TRUE(pickup->weapon) << what << ": " << path << " has no model";
        EXPECT_EQ(pickup->weapon->id, pickup->id) << what << ": " << path;
      }
    });
  });
  EXPECT_GE(models, 2) << "a bat and a crowbar at least";
  EXPECT_EQ(controls, models) << "every weapon lies somewhere in the city";
}

// A player seated in a car parked by a weapon must not take it from the car: the weapons'
// controls lie on a layer of their own, which the walker's scanner sees and the driver's not.
TEST_F(LayerPlanTest, WeaponControlsAreForTheWalkerAndNeverTheSeatedDriver) {
  int controls = 0;
  int drivers = 0;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    Walk(root, [&](const engine::SceneObject& o, const std::string& path) {
      if (o.GetComponent<game::WeaponThumb>()) {
        ++controls;
        EXPECT_EQ(o.Layer(), layers::WEAPON_PICKUP) << what << ": " << path;
      }
      if (o.Layer() == layers::WEAPON_PICKUP) {
        EXPECT_TRUE(o.GetComponent<game::WeaponThumb>()) << what << ": " << path;
      }
      for (const game::PlayerBehaviour* p : o.GetComponents<game::PlayerBehaviour>()) {
        const bool seated = o.GetComponent<game::DriverReach>() != nullptr;
        drivers += seated ? 1 : 0;
        EXPECT_EQ(p->interactiveLayer.Contains(layers::WEAPON_PICKUP), !seated)
            << what << ": " << path;
      }
    });
  });
  EXPECT_GE(controls, 2);
  EXPECT_GE(drivers, 1);

  // In the city, the scanners' own queries at each weapon's control.
  engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf("City"));
  world.Step();
  const auto* reach = engine::FindComponent<game::DriverReach>(true);
  ASSERT_TRUE(reach && reach->scanner);
  const game::PlayerBehaviour* driver = reach->scanner.Get();
  const game::PlayerBehaviour* walker = nullptr;
  for (const game::PlayerBehaviour* p : engine::FindComponents<game::PlayerBehaviour>(true)) {
    walker = p != driver ? p : walker;
  }
  ASSERT_TRUE(walker);
  auto finds = [](const game::PlayerBehaviour& scanner, const game::WeaponThumb& thumb) {
    for (engine::Collider* c : engine::PhysicsWorld::Current().OverlapSphere(
             thumb.OwnerTransform().Position(), 0.5f, scanner.interactiveLayer)) {
      if (c->Owner().GetComponent<game::WeaponThumb>() == &thumb) {
        return true;
      }
    }
    return false;
  };
  std::vector<game::WeaponThumb*> thumbs = engine::FindComponents<game::WeaponThumb>();
  ASSERT_GE(thumbs.size(), 2u);
  for (const game::WeaponThumb* thumb : thumbs) {
    EXPECT_TRUE(finds(*walker, *thumb)) << thumb->Owner().Name();
    EXPECT_FALSE(finds(*driver, *thumb)) << thumb->Owner().Name();
  }
}

// Pedestrians search only the walking-point layer, which no population senses (a point there
// would get a person of its own); walking points sit on that layer alone; a pedestrian's agent
// never walks the road and its hits, sight and get-up check see solid layers only.
TEST_F(LayerPlanTest, PedestriansWalkPointsNoPopulationSensesAndKeepOffTheRoad) {
  const uint32_t road = engine::NavArea::Mask(CityNavigation::ROAD_AREA);
  std::set<std::string> sensing;
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    Walk(root, [&](const engine::SceneObject& o, const std::string& path) {
      for (const auto* c : o.GetComponents<game::BaseCityLifeController>()) {
        EXPECT_FALSE(c->mask.Contains(layers::WALK_POINT)) << what << ": " << path;
        EXPECT_EQ(c->clearanceMask.bits & masks::TRIGGER_ONLY.bits, 0u) << what << ": " << path;
      }
      if (o.GetComponent<game::CivilianPoint>()) {
        EXPECT_EQ(o.Layer(), layers::WALK_POINT) << what << ": " << path;
      }
      if (o.Layer() == layers::WALK_POINT) {
        EXPECT_TRUE(o.GetComponent<game::CivilianPoint>()) << what << ": " << path;
      }
      const auto* civilian = o.GetComponent<game::Civilian>();
      if (!civilian) {
        return;
      }
      EXPECT_EQ(civilian->pointMask.bits, masks::WALK_POINTS.bits) << what << ": " << path;
      EXPECT_EQ(civilian->getUpClearanceMask.bits & masks::TRIGGER_ONLY.bits, 0u)
          << what << ": " << path;
      const auto* agent = o.GetComponent<engine::NavMeshAgent>();
      ASSERT_TRUE(agent) << what << ": " << path;
      EXPECT_EQ(agent->AreaMask() & road, 0u) << what << ": " << path << " walks the road";
      EXPECT_EQ(o.Layer(), layers::PEDESTRIAN) << what << ": " << path;
    });
  });
}

TEST_F(LayerPlanTest, NetworkedCarsGoToTheRemoteLayerThatNoPlayerTriggerSees) {
  const game::CarSettings* catalogue = game::CarSettings::Instance();
  ASSERT_TRUE(catalogue);
  for (const game::CarState& car : catalogue->cars) {
    const engine::SceneObject* root = engine::TemplateLibrary::Get(car.templateName);
    ASSERT_TRUE(root) << car.templateName;
    const auto* identity = root->GetComponent<engine::NetworkIdentity>();
    const auto* controller = root->GetComponent<game::NetworkCarController>();
    ASSERT_TRUE(identity && controller) << car.templateName << " is no networked car";
    EXPECT_EQ(controller->targetLayer, layers::REMOTE_CAR) << car.templateName;
    EXPECT_TRUE(controller->layersToChange.Contains(layers::PLAYER_CAR)) << car.templateName;
    EXPECT_TRUE(controller->layersToChange.Contains(layers::INTERACTIVE)) << car.templateName;
    EXPECT_TRUE(root->GetComponentInChildren<game::ProfileHolder>(true)) << car.templateName;
  }
  ForEachTree([&](const std::string& what, const engine::SceneObject& root) {
    Walk(root, [&](const engine::SceneObject& o, const std::string& path) {
      for (const game::MissionTrigger* t : o.GetComponents<game::MissionTrigger>()) {
        EXPECT_FALSE(t->mask.Contains(layers::REMOTE_CAR)) << what << ": " << path;
      }
      for (const game::PlayerBehaviour* p : o.GetComponents<game::PlayerBehaviour>()) {
        EXPECT_FALSE(p->interactiveLayer.Contains(layers::REMOTE_CAR)) << what << ": " << path;
        EXPECT_FALSE(p->carLayer.Contains(layers::REMOTE_CAR)) << what << ": " << path;
      }
    });
  });
}

}  // namespace
}  // namespace content::testing
