// Weapons in the real city, through the player's hands: walk to the bat on the bench by the
// garage, take it by its touch control (the fire button appears with its icon), put it back on
// the bench (the button goes), take it again and strike a pedestrian with the fire key (it falls
// as a ragdoll).
#include <gtest/gtest.h>

#include "content/wiring/CityWeaponsSetup.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/Weapon.h"
#include "game/ownership/WeaponHolder.h"
#include "game/ownership/WeaponMeele.h"
#include "game/ownership/WeaponThumb.h"
#include "game/ownership/WeaponUI.h"
#include "game/population/Civilian.h"
#include "game/ui/GUIGroup.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::Vector3;

class WeaponScenarioTest : public scenario::CityScenario {
 protected:
  // The same pedestrians, walking the same ways, on every run.
  void SetUp() override {
    engine::Random::Seed(SEED);
    CityScenario::SetUp();
  }
  static constexpr uint32_t SEED = 24;
  game::WeaponThumb& ThumbOf(std::string_view id) {
    for (game::WeaponThumb* thumb : engine::FindComponents<game::WeaponThumb>()) {
      if (thumb->weapon && thumb->weapon->id == id) {
        return *thumb;
      }
    }
    ADD_FAILURE() << "no touch control for " << id;
    return *engine::FindComponent<game::WeaponThumb>();
  }
  // The nearest pedestrian standing, null when none is out.
  game::Civilian* NearestPerson() {
    game::Civilian* nearest = nullptr;
    for (game::Civilian* person : engine::FindComponents<game::Civilian>()) {
      if (!person->IsKnockedOut() && (!nearest || Flat(person->Owner()) < Flat(nearest->Owner()))) {
        nearest = person;
      }
    }
    return nearest;
  }
  float Flat(const engine::SceneObject& person) {
    return scenario::Flat(person.transform.Position(), Walker().transform.Position());
  }
  // Waits on the person's way, facing it, and strikes with the fire key as it comes within
  // reach, until it falls. Walking into a person would knock it down too, so the walker stands
  // and waits.
  bool StrikeDown(game::Civilian& civilian) {
    engine::SceneObject& person = civilian.Owner();
    for (int attempt = 0; attempt < 6 && !civilian.IsKnockedOut(); ++attempt) {
      Vector3 ahead = person.transform.Position() + person.transform.Forward() * 6;
      WalkTo(ahead, 1.0f);
      for (int wait = 0; wait < 120 && Flat(person) > 1.7f && !civilian.IsKnockedOut(); ++wait) {
        Face(person.transform.Position());
        Frames(1);
      }
      if (Flat(person) > 1.7f || civilian.IsKnockedOut()) {
        continue;
      }
      Face(person.transform.Position());
      input.InjectKey(engine::KeyCode::R, true);
      Frames(1);
      input.InjectKey(engine::KeyCode::R, false);
      Seconds(1);
    }
    return civilian.IsKnockedOut();
  }
  // The pedestrians walk the streets around the camera.
  bool WithTraffic() const override { return true; }
};

TEST_F(WeaponScenarioTest, TakeTheBatPutItBackTakeItAgainAndStrikeAPedestrianDown) {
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

  TapThumb(batThumb, "the bat's spot");
  Seconds(0.5f);
  EXPECT_FALSE(holder->IsWeaponShown());
  EXPECT_TRUE(bat->Owner().ActiveSelf()) << "back on the bench";
  EXPECT_FALSE(fire->ui->Owner().ActiveSelf()) << "the fire button goes";

  TapThumb(batThumb, "the bat again");
  Seconds(0.5f);
  ASSERT_TRUE(holder->IsWeaponShown());

  game::Civilian* person = NearestPerson();
  ASSERT_TRUE(person) << "pedestrians walk near the garage";
  ASSERT_TRUE(StrikeDown(*person)) << "the strike knocks the pedestrian down";
}

}  // namespace
