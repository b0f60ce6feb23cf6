// The city scene built headless: the named places are there as marker objects, the surfaces
// carry colliders of their kind where the layout has them, and the water is a trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/parts/ContentMaterials.h"
#include "content/parts/Layers.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityScene.h"
#include "content/scenes/ParkedCars.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/city/CityPlace.h"
#include "game/city/CitySurface.h"
#include "game/city/GameController.h"
#include "game/city/WaterBody.h"
#include "game/core/Sun.h"
#include "game/ownership/CarManager.h"
#include "game/ownership/CarSettings.h"
#include "kits/vehicle/CarController.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

using engine::Vector3;

// Holds the loaded city against the layout it was built from. SetUp keeps a pointer to the layout
// and loads the scene; the tests then go through the layout's lists and find each thing by name,
// by a ray into the physics world or by the layout's own rectangles. Later tests run the city:
// night falls, cars stand parked, and the player drives off by keyboard. The content root, the
// cached layout and the wiring outlive a scene, so the tests that change them set them again
// before they end.
class CitySceneTest : public ContentTest {
 protected:
  void SetUp() override {
    layout_ = CityLayoutAsset::Get();
    ASSERT_TRUE(layout_);
    engine::SceneManager::Current().LoadScene(engine::SceneManager::BuildIndexOf(CityScene::NAME));
    world.Step();
    // Pins the city's place in the build list, which the wiring test relies on when it loads scene
    // 1 by number.
    ASSERT_EQ(engine::SceneManager::Current().ActiveSceneIndex(), 1);
  }

  // The surface kind under a point of the layout, as the physics world sees it.
  std::string SurfaceUnder(const LayoutPoint& p) {
    // Starts 5 m above the point and reaches 15 m below it, so a small difference in height does
    // not matter. Triggers are passed over, so a volume such as the water is not taken for ground.
    auto hit = engine::PhysicsWorld::Current().Raycast(
        {p.x, p.y + 5, p.z}, Vector3::Down(), 20, masks::GROUND, engine::QueryTriggers::IGNORE);
    if (!hit) {
      return "nothing";
    }
    auto* surface = hit->collider->Owner().GetComponent<game::CitySurface>();
    // Without a surface component the object's name is returned, so a failed check prints what was
    // in the way.
    return surface ? surface->kind : hit->collider->Owner().Name();
  }

  // The kinds of every layout surface over a ground point (a parked car hides it from a ray).
  std::set<std::string> KindsAt(float x, float z) const {
    std::set<std::string> kinds;
    for (const LayoutSurface& s : layout_->surfaces) {
      float yaw = s.rect.yaw * engine::Mathf::DEG2RAD;
      float dx = x - s.rect.x, dz = z - s.rect.z;
      // Turns the point into the rectangle's own axes. With a yaw of 90 degrees, width 4 and depth
      // 20, a point 8 m along x gives u = 0 and v = 8, which is inside; unturned it would seem 6 m
      // too far out.
      float u = dx * std::cos(yaw) - dz * std::sin(yaw),
            v = dx * std::sin(yaw) + dz * std::cos(yaw);
      // The edges count as inside, so a point on a shared border reports both surfaces.
      if (std::abs(u) <= s.rect.width / 2 && std::abs(v) <= s.rect.depth / 2) {
        kinds.insert(s.kind);
      }
    }
    return kinds;
  }

  // Borrowed from CityLayoutAsset, which keeps it. It must not be read once a test has called
  // Forget.
  const CityLayout* layout_ = nullptr;
};

TEST_F(CitySceneTest, EveryPlaceOfTheLayoutIsAMarkerObjectWithItsKindAndIndex) {
  ASSERT_FALSE(layout_->places.empty());
  engine::Scene& city = *world.engine.ActiveScene();
  for (const LayoutPlace& p : layout_->places) {
    // Inactive ones too: the car manager switches off the dealer places of free cars.
    engine::SceneObject* object = city.FindObject(p.name);
    ASSERT_TRUE(object) << p.name;
    auto* marker = object->GetComponent<game::CityPlace>();
    ASSERT_TRUE(marker) << p.name;
    EXPECT_EQ(marker->kind, p.kind) << p.name;
    EXPECT_EQ(marker->index, p.index) << p.name;
    EXPECT_EQ(marker->titleId, p.titleId) << p.name;
    EXPECT_TRUE(Vector3::ApproxEqual(object->transform.Position(),
                                     {p.position.x, p.position.y, p.position.z}, 0.01f))
        << p.name;
  }
  // Written out by hand on purpose: the loop above follows the layout and would accept a renamed
  // place, while this list would not.
  const char* named[] = {"PlayerStart",
                         "GaragePlace_0",
                         "DealerPlace_0",
                         "GasStation",
                         "GasPump_0",
                         "GasCounter",
                         "CarService",
                         "PolicePost_0",
                         "CashMachine_0",
                         "RaceStart",
                         "MissionStart_AtmTheft",
                         "MissionFinish_Taxi"};
  for (const char* name : named) {
    EXPECT_TRUE(city.FindObject(name)) << name;
  }
  auto garages = game::CityPlace::FindAll(place::GARAGE);
  ASSERT_EQ(garages.size(), layout_->PlacesOfKind(place::GARAGE).size());
  // FindAll has to return the garages in index order, starting at 0 and without gaps.
  for (size_t i = 0; i < garages.size(); ++i) {
    EXPECT_EQ(garages[i]->index, static_cast<int>(i));
  }
  EXPECT_TRUE(game::CityPlace::Find(place::GAS_STATION));
  EXPECT_FALSE(game::CityPlace::Find(place::GARAGE, 999));
}

TEST_F(CitySceneTest, CashMachinesAndGasPumpsStandAtTheirPlaces) {
  // The ATM theft holds the machine it loads; it stands at its place all the same.
  engine::SceneObject* theft = world.engine.FindObject("stealing_atm");
  ASSERT_TRUE(theft);
  for (const LayoutPlace* p : layout_->PlacesOfKind(place::CASH_MACHINE)) {
    engine::SceneObject* place = world.engine.FindObject(p->name);
    ASSERT_TRUE(place);
    engine::Transform* machine = place->transform.Find("CashMachine");
    if (!machine) {
      machine = theft->transform.Find("CashMachine");
      ASSERT_TRUE(machine) << p->name;
      // The machine is no longer under its place, so its position is what shows that it stands
      // there.
      EXPECT_LT(engine::Vector3::Distance(machine->Position(), place->transform.Position()), 0.01f);
    }
    EXPECT_TRUE(machine->Find("Screen")) << p->name;
  }
  for (const LayoutPlace* p : layout_->PlacesOfKind(place::GAS_PUMP)) {
    engine::SceneObject* place = world.engine.FindObject(p->name);
    ASSERT_TRUE(place);
    EXPECT_TRUE(place->transform.Find("GasPump/Holster/Pistol")) << p->name;
  }
}

TEST_F(CitySceneTest, TheGroundUnderTheLayoutsPointsIsOfTheirKind) {
  world.Step();
  int lanes = 0;
  // Every 23rd point is a sample spread over the whole list. The count at the end needs at least
  // 51 of them, so the layout must hold 1151 lane points or more.
  for (size_t i = 0; i < layout_->trafficPoints.size(); i += 23) {
    std::string kind = SurfaceUnder(layout_->trafficPoints[i].position);
    EXPECT_TRUE(kind == surface::ROAD || kind == surface::CROSSING)
        << "lane point " << i << ": " << kind;
    ++lanes;
  }
  for (size_t i = 0; i < layout_->walkPoints.size(); i += 17) {
    std::string kind = SurfaceUnder(layout_->walkPoints[i].position);
    EXPECT_TRUE(kind == surface::PAVEMENT || kind == surface::CROSSING)
        << "walking point " << i << ": " << kind;
  }
  for (const LayoutPlace* p : layout_->PlacesOfKind(place::GARAGE)) {
    EXPECT_EQ(SurfaceUnder(p->position), surface::LOT) << p->name;
  }
  EXPECT_GT(lanes, 50);
}

TEST_F(CitySceneTest, ParkedCarsStandWhollyOnTheRoadClearOfEveryPlace) {
  world.Step();
  engine::SceneObject* group = world.engine.FindObject(std::string(ParkedCars::GROUP));
  ASSERT_TRUE(group);
  ASSERT_EQ(group->transform.ChildCount(), ParkedCars::COUNT);
  for (engine::Transform* bay : group->transform.Children()) {
    const std::string& name = bay->Owner().Name();
    // Exactly one child: an empty bay fails, and so do two cars in one bay.
    ASSERT_EQ(bay->ChildCount(), 1) << name << " has no car";
    // The body's corners: no wheel up on the kerb, no bumper in a crossing.
    for (float x : {-1.0f, 1.0f}) {
      for (float z : {-2.3f, 2.3f}) {
        // The corners of a body 2 m wide and 4.6 m long, taken in the bay's own frame so that they
        // turn with it.
        Vector3 corner = bay->TransformPoint({x, 0, z});
        // Surfaces may overlap, so finding road is not enough: pavement and crossing must also be
        // absent at the same corner.
        std::set<std::string> kinds = KindsAt(corner.x, corner.z);
        EXPECT_TRUE(kinds.contains(std::string(surface::ROAD))) << name;
        EXPECT_FALSE(kinds.contains(std::string(surface::PAVEMENT))) << name;
        EXPECT_FALSE(kinds.contains(std::string(surface::CROSSING))) << name;
      }
    }
    for (const LayoutPlace& p : layout_->places) {
      Vector3 at{p.position.x, p.position.y, p.position.z};
      // Measured from the bay's middle, not from the corners, so the clearance has to include the
      // car's half length.
      EXPECT_GE(Vector3::Distance(at, bay->Position()), ParkedCars::PLACE_CLEARANCE)
          << name << " at " << p.name;
    }
  }
}

TEST_F(CitySceneTest, SurfacesCarryTheirKindAndACollider) {
  for (const char* name : {"Roads", "Pavements", "Crossings", "Grass", "Lots", "Lakebed"}) {
    engine::SceneObject* object = world.engine.FindObject(name);
    ASSERT_TRUE(object) << name;
    EXPECT_EQ(object->Layer(), layers::GROUND) << name;
    EXPECT_TRUE(object->GetComponent<game::CitySurface>()) << name;
    auto* collider = object->GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(collider) << name;
    // Both the collider and its mesh are asserted, since the triangle count reads through them.
    ASSERT_TRUE(collider->Mesh()) << name;
    EXPECT_GT(collider->Mesh()->TriangleCount(), 0) << name;
  }
}

TEST_F(CitySceneTest, WaterIsATriggerVolumeFromItsBottomToItsLevel) {
  int deep = 0;
  for (const LayoutWater& w : layout_->waters) {
    engine::SceneObject* object = world.engine.FindObject(w.name);
    ASSERT_TRUE(object) << w.name;
    EXPECT_EQ(object->Layer(), layers::WATER);
    auto* box = object->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsTrigger());
    // The box's middle plus half its height is the surface, and minus half is the bottom. For a
    // level of -0.5 and a bottom of -3 the middle is -1.75 and the height 2.5. The middle is
    // local, so this holds only while the object itself stands at height zero.
    EXPECT_NEAR(box->Center().y + box->Size().y / 2, w.level, 1e-4f) << w.name;
    EXPECT_NEAR(box->Center().y - box->Size().y / 2, w.bottom, 1e-4f) << w.name;
    auto* body = object->GetComponent<game::WaterBody>();
    ASSERT_TRUE(body);
    // Adds one for each deep water; exactly one of them may be deep.
    deep += body->deep;
  }
  EXPECT_EQ(deep, 1);
  // The lake's volume reports a body that falls in.
  const LayoutWater& lake = layout_->waters.front();
  // A small sphere 5 m in from the lake's edge. Its middle is 0.3 m down and its radius 0.2 m, so
  // it lies wholly under the surface.
  auto overlaps = engine::PhysicsWorld::Current().OverlapSphere(
      {lake.rect.x + lake.rect.width / 2 - 5, lake.level - 0.3f, lake.rect.z}, 0.2f,
      engine::LayerMask::Of(layers::WATER));
  EXPECT_FALSE(overlaps.empty());
}

// By day the lamps are dark and the poles stand; at night the sun lights the lamps, the canopy
// lights, the windows and the shop fronts, and the poles still stand.
TEST_F(CitySceneTest, TheSunSwitchesLampsAndWindowsAtNightAndThePolesAlwaysStand) {
  engine::SceneObject* sunObject = world.engine.FindObject("Sun");
  ASSERT_TRUE(sunObject);
  EXPECT_EQ(sunObject->GetComponent<engine::Light>()->type, engine::LightType::DIRECTIONAL);
  game::Sun* sun = sunObject->GetComponent<game::Sun>();
  ASSERT_TRUE(sun);
  EXPECT_GT(sun->Height(), 0.6f) << "the city starts in daylight";
  EXPECT_TRUE(engine::Camera::Main());
  // Searches lights that are switched off too, then counts those that are on. The underscore in
  // the lamps' prefix keeps the group object StreetLamps out of the count.
  auto lit = [&](std::string_view prefix) {
    int count = 0;
    for (engine::Light* light : world.engine.FindComponents<engine::Light>(true)) {
      if (light->Owner().Name().starts_with(prefix)) {
        count += light->IsActiveAndEnabled() ? 1 : 0;
      }
    }
    return count;
  };
  engine::SceneObject* lamps = world.engine.FindObject("StreetLamps");
  ASSERT_TRUE(lamps);
  // The poles' colliders all sit on the group object, one for each lamp, so switching a lamp's
  // light off need not take its pole away.
  size_t poles = lamps->GetComponents<engine::BoxCollider>().size();
  EXPECT_EQ(poles, layout_->lamps.size());
  auto windows = ContentMaterials::Building(0);
  world.Step();
  EXPECT_EQ(lit("StreetLamp_"), 0);
  EXPECT_EQ(lit("CanopyLight"), 0);
  EXPECT_EQ(windows->GetColor(engine::Material::EMISSION_COLOR), engine::Color::Black());

  // Pitched by -90 degrees the light points straight up, as from a sun beneath the ground. The id
  // is kept because Release needs it to let the sun go again.
  game::Sun::FreezeId night = sun->Freeze(engine::Quaternion::Euler(-90, 0, 0));
  world.Step();
  EXPECT_EQ(lit("StreetLamp_"), static_cast<int>(layout_->lamps.size()));
  EXPECT_GT(lit("CanopyLight"), 0);
  EXPECT_GT(windows->GetColor(engine::Material::EMISSION_COLOR).r, 0.5f);
  EXPECT_EQ(lamps->GetComponents<engine::BoxCollider>().size(), poles);
  EXPECT_TRUE(lamps->ActiveInHierarchy());
  // The lamps going dark again shows that the switch works both ways and not just once.
  sun->Release(night);
  world.Step();
  EXPECT_EQ(lit("StreetLamp_"), 0);
}

TEST_F(CitySceneTest, AnUnreadableLayoutGivesAFlatGroundAndOneLine) {
  engine::Resources::SetRoot(std::filesystem::temp_directory_path() / "no-such-content");
  // The layout has already been read in SetUp, so it must be dropped after the root is changed;
  // otherwise the build would use the good copy.
  CityLayoutAsset::Forget();
  engine::LogCapture log;
  // A scene of its own beside the city. The lookups below ask this scene and not the engine, since
  // the city has objects of the same names.
  engine::Scene& scene = world.engine.CreateScene("Broken");
  CityScene::Build(scene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "city layout"));
  EXPECT_TRUE(scene.FindObject("Grass"));
  EXPECT_TRUE(scene.FindObject("Main Camera"));
  engine::Resources::SetRoot({});
  // Drops whatever was kept from the failed read once the root is set again, so the next caller
  // reads the layout anew.
  CityLayoutAsset::Forget();
  world.engine.CloseScene(scene);
}

TEST_F(CitySceneTest, WiringAddedByAGameStepRunsAfterTheCityIsBuilt) {
  int runs = 0;
  CityScene::AddWiring("test", [&](engine::Scene& scene, const CityLayout& layout) {
    ++runs;
    EXPECT_TRUE(scene.FindObject("GaragePlace_0"));
    // Compares addresses: the wiring must get the same layout object that the tests hold, not a
    // copy.
    EXPECT_EQ(&layout, layout_);
    scene.CreateObject("Wired");
  });
  engine::SceneManager::Current().LoadScene(1);
  world.Step();
  // SetUp's load came before the wiring was added, so only the load in this test counts.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(world.engine.FindObject("Wired"));
  // The first function refers to runs, which ends with this test, so an empty one is put under the
  // same key for later loads.
  CityScene::AddWiring("test", [](engine::Scene&, const CityLayout&) {});
}

TEST_F(CitySceneTest, TheFreeCarsStandAtTheirGaragesAndTheFirstIsTheCurrentCar) {
  auto* manager = world.engine.FindComponent<game::CarManager>();
  ASSERT_TRUE(manager);
  const game::CarSettings* catalogue = game::CarSettings::Instance();
  ASSERT_TRUE(catalogue);
  size_t free = 0;
  for (const game::CarState& car : catalogue->cars) {
    // Adds one for each car without a lock, as the expected size of a fresh player's collection.
    free += car.lockType == game::LockType::NONE;
  }
  EXPECT_EQ(manager->playerCars.size(), free) << "a fresh player owns the free cars";
  auto* controller = world.engine.FindComponent<game::GameController>();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(controller->CurrentCar());
  ASSERT_TRUE(controller->CurrentCar()->controller);
  ASSERT_TRUE(controller->CurrentCar()->enterExit) << "the player's car has a seat";
  const LayoutPlace* garage = layout_->FindPlace(place::GARAGE, 0);
  Vector3 at = controller->CurrentCar()->controller->Owner().transform.Position();
  // Garage 0 is the first, so standing within half a metre of it is what makes this the first of
  // the free cars.
  EXPECT_LT(Vector3::Distance(at, {garage->position.x, garage->position.y, garage->position.z}),
            0.5f);
  // Parked, it waits for the player.
  EXPECT_FALSE(controller->IsPlayerInCar());
  // After a second the car may have sunk a little on its springs but must not have rolled off.
  world.Step(60);
  EXPECT_LT(
      Vector3::Distance(controller->CurrentCar()->controller->Owner().transform.Position(), at),
      0.25f);
}

TEST_F(CitySceneTest, ThePlayerWalksToTheCurrentCarGetsInAndDrivesWithTheKeyboard) {
  auto* controller = world.engine.FindComponent<game::GameController>();
  ASSERT_TRUE(controller && controller->CurrentCar() && controller->CurrentCar()->controller);
  kits::CarController& car = *controller->CurrentCar()->controller;
  engine::InputSystem& input = engine::InputSystem::Current();
  // Holds a key for the given frames, then lets one more frame pass so that the release is seen
  // before the next key goes down.
  auto hold = [&](engine::KeyCode key, int frames) {
    input.InjectKey(key, true);
    world.Step(frames);
    input.InjectKey(key, false);
    world.Step();
  };
  hold(engine::KeyCode::W, 30);  // up to the driver's door
  hold(engine::KeyCode::G, 1);   // the enter-exit key
  ASSERT_TRUE(controller->IsPlayerInCar());
  world.Step(90);  // the starter
  // Noted after the wait for the starter, so only the drive itself counts towards the distance.
  const Vector3 parked = car.Owner().transform.Position();
  hold(engine::KeyCode::W, 180);
  EXPECT_GT(Vector3::Distance(car.Owner().transform.Position(), parked), 3)
      << "the car did not drive off";
  // The height of the car's up direction is the cosine of its tilt, so 0.95 allows a lean of about
  // 18 degrees and rules out a car on its side.
  EXPECT_GT(car.Owner().transform.Up().y, 0.95f);
}

}  // namespace
}  // namespace content::testing
