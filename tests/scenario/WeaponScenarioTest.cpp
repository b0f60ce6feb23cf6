// Weapons in the real city, through the player's hands: walk to the bat on the bench by the
// garage, take it by its touch control (the fire button appears with its icon), strike a walker
// of the city with the fire key (it falls as a ragdoll, pushed away from the player), and put the
// bat back on the bench (the button goes).
#include <gtest/gtest.h>

#include "content/scenes/CityPeople.h"
#include "content/wiring/CityWeaponsSetup.h"
#include "engine/animation/Ragdoll.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/Weapon.h"
#include "game/ownership/WeaponHolder.h"
#include "game/ownership/WeaponMeele.h"
#include "game/ownership/WeaponThumb.h"
#include "game/ownership/WeaponUI.h"
#include "game/ui/GUIGroup.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;

class WeaponScenarioTest : public scenario::CityScenario {
 protected:
  game::WeaponThumb& ThumbOf(std::string_view id) {
    for (game::WeaponThumb* thumb : engine::FindComponents<game::WeaponThumb>()) {
      if (thumb->weapon && thumb->weapon->id == id) {
        return *thumb;
      }
    }
    ADD_FAILURE() << "no touch control for " << id;
    return *engine::FindComponent<game::WeaponThumb>();
  }
  // The nearest person of the city that a weapon can hit, standing.
  engine::SceneObject* NearestPerson() {
    engine::SceneObject* people = world.engine.FindObject(content::CityPeople::GROUP);
    engine::SceneObject* nearest = nullptr;
    for (engine::Transform* child :
         people ? people->transform.Children() : std::vector<engine::Transform*>{}) {
      engine::SceneObject& person = child->Owner();
      auto* collider = person.GetComponent<engine::Collider>();
      if (!collider || !game::WeaponMeele::HittableOf(*collider) ||
          person.GetComponent<engine::Ragdoll>()->IsLimp()) {
        continue;
      }
      if (!nearest ||
          scenario::Flat(person.transform.Position(), Walker().transform.Position()) <
              scenario::Flat(nearest->transform.Position(), Walker().transform.Position())) {
        nearest = &person;
      }
    }
    return nearest;
  }
  float Flat(const engine::SceneObject& person) {
    return scenario::Flat(person.transform.Position(), Walker().transform.Position());
  }
  // The fastest any limb of `person` moves away from the walker, along the ground.
  float FastestAway(engine::SceneObject& person) {
    const Vector3 from = Walker().transform.Position();
    float fastest = 0;
    for (engine::RigidBody* limb : person.GetComponentsInChildren<engine::RigidBody>()) {
      Vector3 out = limb->OwnerTransform().Position() - from;
      out.y = 0;
      fastest = std::max(fastest, Vector3::Dot(limb->Velocity(), out.Normalized()));
    }
    return fastest;
  }
  // Waits on the person's way, facing it, and strikes with the fire key as it comes within
  // reach, until it falls; the fastest a limb flew away from the walker then (0 when it never
  // fell). Walking into a person would knock it down too, so the walker stands and waits.
  float StrikeDown(engine::SceneObject& person) {
    auto* ragdoll = person.GetComponent<engine::Ragdoll>();
    float fastest = 0;
    for (int attempt = 0; attempt < 6 && !ragdoll->IsLimp(); ++attempt) {
      Vector3 ahead = person.transform.Position() + person.transform.Forward() * 7;
      WalkTo(ahead, 1.0f);
      Face(person.transform.Position());
      for (int wait = 0; wait < 120 && Flat(person) > 1.7f; ++wait) {
        Frames(1);
      }
      if (Flat(person) > 1.7f || ragdoll->IsLimp()) {
        continue;
      }
      input.InjectKey(engine::KeyCode::E, true);
      Frames(1);
      input.InjectKey(engine::KeyCode::E, false);
      for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        if (ragdoll->IsLimp()) {
          fastest = std::max(fastest, FastestAway(person));
        }
      }
    }
    return fastest;
  }
};

TEST_F(WeaponScenarioTest, TakeTheBatStrikeAWalkerDownAndPutTheBatBack) {
  auto* holder = game::WeaponHolder::Find();
  auto* fire = engine::FindComponent<game::WeaponUI>();
  ASSERT_TRUE(holder && fire && fire->ui);
  game::WeaponThumb& batThumb = ThumbOf("bat");
  game::PickupWeapon* bat = batThumb.weapon.Get();
  ASSERT_TRUE(bat);
  EXPECT_EQ(bat->Owner().Name(), game::CityWeaponsSetup::PickupName("bat"));
  EXPECT_FALSE(fire->ui->Owner().ActiveSelf()) << "no fire button with empty hands";
  Seconds(1);

  const Vector3 bench = batThumb.SelfTransform().Position();
  WalkTo(bench, 1.2f);
  Face(bench);
  TapThumb(batThumb, "the bat");
  Seconds(0.5f);
  ASSERT_TRUE(holder->IsWeaponShown());
  EXPECT_EQ(holder->weapon->id, "bat");
  EXPECT_FALSE(bat->Owner().ActiveSelf()) << "taken from the bench";
  EXPECT_TRUE(fire->ui->Owner().ActiveInHierarchy()) << "the fire button shows";
  EXPECT_EQ(fire->fireImage->sprite.texture, holder->weapon->fireIcon.texture);

  engine::SceneObject* person = NearestPerson();
  ASSERT_TRUE(person);
  const float away = StrikeDown(*person);
  ASSERT_TRUE(person->GetComponent<engine::Ragdoll>()->IsLimp()) << "the strike knocks it down";
  EXPECT_GT(away, 1.0f) << "a limb flies away from the player";

  WalkTo(bench, 1.2f);
  Face(bench);
  TapThumb(batThumb, "the bat's spot");
  Seconds(0.5f);
  EXPECT_FALSE(holder->IsWeaponShown());
  EXPECT_TRUE(bat->Owner().ActiveSelf()) << "back on the bench";
  EXPECT_FALSE(fire->ui->Owner().ActiveSelf()) << "the fire button goes";
}

}  // namespace
