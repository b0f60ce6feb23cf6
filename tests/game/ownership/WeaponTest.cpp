// Hand weapons: a strike and its hit on the nearest hittable thing in reach, the busy flag a
// put-away weapon drops, taking, swapping and putting away weapons through the holder and the
// touch control, and the fire button that follows the weapon in hand.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/ProcessState.h"
#include "game/ownership/Hittable.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/WeaponHolder.h"
#include "game/ownership/WeaponMeele.h"
#include "game/ownership/WeaponThumb.h"
#include "game/ownership/WeaponUI.h"
#include "game/ui/GUIGroup.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::Vector3;

// The strike mask set in Model covers both of these layers, so a plain wall counts as something in
// reach. Layer 0 is left out of it, and the reach test uses that for a box the strike must ignore.
constexpr int TARGET_LAYER = 9;
constexpr int WALL_LAYER = 10;

// A box that counts the hits it takes.
class Target : public engine::Component, public Hittable {
 public:
  CITYDRIVE_COMPONENT(Target)
  std::vector<Weapon*> hits;
  // Stores the striking weapon instead of a bare count, so a test can check both how many strikes
  // landed and which weapon dealt them.
  void Hit(Weapon* weapon, engine::SceneObject*) override { hits.push_back(weapon); }
};

class WeaponTest : public ::testing::Test {
 protected:
  // Builds a walker with a holder below it and two models below that. The bat is made first
  // because ShowGun(nullptr) picks the first model, and most tests rely on getting the bat that
  // way. When the constructor returns, both models have been put away.
  WeaponTest() {
    walker = &world.Create("Walker");
    engine::SceneObject& hand = world.Create("Holder", &walker->transform);
    bat = &Model(hand, "Bat");
    crowbar = &Model(hand, "Crowbar");
    holder = &hand.AddComponent<WeaponHolder>();
    world.Step();
  }
  // The onWeaponChanged event is static and outlives a test, while listeners capture locals of the
  // test by reference, so process-wide state is reset after each one. The destructor body runs
  // before the members go, so the world still exists here.
  ~WeaponTest() override { ProcessState::Reset(); }

  WeaponMeele& Model(engine::SceneObject& hand, const char* id) {
    engine::SceneObject& o = world.Create(id, &hand.transform);
    // Height 1 is also the centre height of the boxes the strike tests put up, so a strike
    // straight ahead along +z meets them in the middle.
    o.transform.SetLocalPosition({0, 1, 0});
    auto& w = o.AddComponent<WeaponMeele>();
    w.id = id;
    w.range = 1.5f;
    // A press lands its hit after 0.3 s and keeps the weapon busy until 0.8 s. The strike tests
    // step to either side of these two moments, so changing a value here means redoing their sums.
    w.timeToHit = 0.3f;
    w.fireTime = 0.8f;
    w.mask = engine::LayerMask::Of(TARGET_LAYER) | engine::LayerMask::Of(WALL_LAYER);
    w.fireSound = engine::ClipSynth::Tone("swoosh", 300, 5);
    w.hitSound = engine::ClipSynth::Tone("thud", 90, 5);
    return w;
  }
  // A null model is allowed: the holder then has to provide one from its own children, or it
  // refuses the pickup.
  PickupWeapon& Pickup(const char* id, Weapon* model, Vector3 at) {
    engine::SceneObject& o = world.Create(std::string(id) + "Pickup");
    o.transform.SetPosition(at);
    auto& p = o.AddComponent<PickupWeapon>();
    p.id = id;
    p.weapon = model;
    return p;
  }
  // The box is 0.2 deep, so its near face lies 0.1 before the given point: a box at 1.3 is met at
  // 1.2, inside the range of 1.5, and one at 2.5 is met at 2.4, outside it.
  engine::SceneObject& Box(const char* name, Vector3 at, int layer) {
    engine::SceneObject& o = world.Create(name);
    o.SetLayer(layer);
    o.transform.SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize({1, 2, 0.2f});
    return o;
  }
  Target& TargetAt(const char* name, float ahead) {
    return Box(name, {0, 1, ahead}, TARGET_LAYER).AddComponent<Target>();
  }
  // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
  // frame, since plain truncation would lose one whenever the float product falls just below a
  // whole number.
  void Seconds(float s) { world.Step(static_cast<int>(s * 60 + 0.5f)); }
  // Swoosh and thud both play as one-shots on the weapon's source, so after one strike 1 means a
  // miss and 2 means it met something.
  int Shots(const Weapon& w) const { return w.audio->OneShotCount(); }

  engine::testing::HeadlessWorld world;
  engine::SceneObject* walker = nullptr;
  WeaponHolder* holder = nullptr;
  WeaponMeele* bat = nullptr;
  WeaponMeele* crowbar = nullptr;
};

TEST_F(WeaponTest, TheHolderStartsWithEveryModelPutAwayAndEachWeaponHasItsSoundSource) {
  EXPECT_FALSE(bat->Owner().ActiveSelf());
  EXPECT_FALSE(crowbar->Owner().ActiveSelf());
  EXPECT_FALSE(holder->IsWeaponShown());
  holder->ShowGun(nullptr);
  ASSERT_TRUE(bat->audio);
  EXPECT_EQ(bat->audio->Owner().Name(), "FireAudio");
  EXPECT_TRUE(bat->audio->loop);
  EXPECT_FLOAT_EQ(bat->audio->spatialBlend, 1);
  EXPECT_FLOAT_EQ(bat->audio->maxDistance, 5);
}

// Timeline from the first press: 0.2 s is before the hit, 0.35 s is after it, and 0.85 s is past
// the fire time, so a new press counts again.
TEST_F(WeaponTest, AStrikeHitsOnceAfterTimeToHitAndASecondPressWithinFireTimeIsIgnored) {
  Target& target = TargetAt("Person", 1.2f);
  holder->ShowGun(nullptr);
  holder->Fire();
  // Comes in the same frame as the first press; if it were taken, the swoosh count below would be
  // 2.
  holder->Fire();
  EXPECT_TRUE(bat->IsFiring());
  EXPECT_EQ(Shots(*bat), 1) << "the swoosh at once";
  Seconds(0.2f);
  EXPECT_TRUE(target.hits.empty());
  Seconds(0.15f);
  ASSERT_EQ(target.hits.size(), 1u);
  EXPECT_EQ(target.hits[0], bat);
  EXPECT_EQ(Shots(*bat), 2) << "and the thud";
  // At 0.35 s the hit has landed but the weapon is still busy until 0.8 s, so this press must be
  // dropped, not queued.
  holder->Fire();
  Seconds(0.5f);
  EXPECT_EQ(target.hits.size(), 1u) << "still the first strike";
  EXPECT_FALSE(bat->IsFiring());
  holder->Fire();
  Seconds(0.4f);
  EXPECT_EQ(target.hits.size(), 2u);
}

// Which of the things in reach takes the strike, and whether it thuds.
struct ReachCase {
  const char* what;
  bool nearTarget;  // a hittable 0.8 m ahead
  bool farTarget;   // a hittable 1.3 m ahead, made first
  bool wall;        // a plain wall 0.5 m ahead
  // Hits expected on each target; a target the case leaves out counts as 0.
  int nearHits, farHits;
  bool thud;
  // GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }
};

class WeaponReachTest : public WeaponTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(WeaponReachTest, TheNearestHittableInReachTakesTheHit) {
  const ReachCase& c = GetParam();
  // The far target is made before the near one, so code that took the first object created, not
  // the closest, would fail the case with two in reach.
  Target* far = c.farTarget ? &TargetAt("Far", 1.3f) : nullptr;
  Target* near = c.nearTarget ? &TargetAt("Near", 0.8f) : nullptr;
  if (c.wall) {
    Box("Wall", {0, 1, 0.5f}, WALL_LAYER);
  }
  // This box is on the mask but too far, the next is closest of all but off the mask. If either
  // counted, "nothing in reach" would thud.
  TargetAt("OutOfReach", 2.5f);
  Box("OffTheMask", {0, 1, 0.3f}, 0);
  holder->ShowGun(nullptr);
  holder->Fire();
  Seconds(0.5f);
  EXPECT_EQ(near ? static_cast<int>(near->hits.size()) : 0, c.nearHits) << c.what;
  EXPECT_EQ(far ? static_cast<int>(far->hits.size()) : 0, c.farHits) << c.what;
  EXPECT_EQ(Shots(*bat), c.thud ? 2 : 1) << c.what;
}

// The wall rows keep sound and hit apart: a wall has no Hittable, so alone it gives a thud and no
// hit, and in front of a person it does not stop the strike.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponReachTest,
    ::testing::Values(ReachCase{"two in reach", true, true, false, 1, 0, true},
                      ReachCase{"only the far one", false, true, false, 0, 1, true},
                      ReachCase{"a wall before a person is struck through", false, true, true, 0, 1,
                                true},
                      ReachCase{"a wall alone thuds", false, false, true, 0, 0, true},
                      ReachCase{"nothing in reach", false, false, false, 0, 0, false}));

// The first strike would have landed 0.3 s after its press. The steps after the walker returns add
// up to 0.5 s, so a pending hit that survived the interruption would show as a second entry in
// hits.
TEST_F(WeaponTest, AWeaponPutAwayMidStrikeCanStrikeAgainWhenShownAgain) {
  Target& target = TargetAt("Person", 1.0f);
  holder->ShowGun(nullptr);
  holder->Fire();
  Seconds(0.1f);
  // Switching off the walker, two levels above the bat, must clear the busy flag just as putting
  // the weapon away does.
  walker->SetActive(false);  // the player gets into a car
  EXPECT_FALSE(bat->IsFiring());
  walker->SetActive(true);
  Seconds(0.1f);
  holder->Fire();
  EXPECT_TRUE(bat->IsFiring());
  Seconds(0.4f);
  EXPECT_EQ(target.hits.size(), 1u) << "only the second strike lands";
}

TEST_F(WeaponTest, TakingSwappingAndPuttingAwayMoveThePickupsAndTellTheWeaponInHand) {
  PickupWeapon& batPickup = Pickup("Bat", bat, {5, 0, 5});
  PickupWeapon& crowbarPickup = Pickup("Crowbar", crowbar, {-5, 0, 5});
  std::vector<Weapon*> told;
  WeaponHolder::onWeaponChanged.Add([&](Weapon* w) { told.push_back(w); });

  holder->ShowGun(&batPickup);
  EXPECT_TRUE(bat->Owner().ActiveSelf());
  EXPECT_FALSE(batPickup.Owner().ActiveSelf());
  // ShowGun takes a weapon when the hand is empty; replacing one in hand is left to SwitchGun.
  holder->ShowGun(&crowbarPickup);
  EXPECT_EQ(holder->weapon.Get(), bat) << "ignored while a weapon is shown";

  // A swap puts the old pickup back and raises one event, for the new weapon. No null is told in
  // between, as the list at the end shows.
  holder->SwitchGun(&crowbarPickup);
  EXPECT_TRUE(batPickup.Owner().ActiveSelf()) << "the bat lies where it was found";
  EXPECT_FALSE(bat->Owner().ActiveSelf());
  EXPECT_TRUE(crowbar->Owner().ActiveSelf());
  EXPECT_FALSE(crowbarPickup.Owner().ActiveSelf());
  EXPECT_EQ(holder->pickedUpWeapon.Get(), &crowbarPickup);

  holder->HideWeapon();
  // With nothing in hand the second call does nothing, so a single null is told.
  holder->HideWeapon();
  EXPECT_TRUE(crowbarPickup.Owner().ActiveSelf());
  EXPECT_FALSE(crowbar->Owner().ActiveSelf());
  EXPECT_FALSE(holder->IsWeaponShown());
  EXPECT_EQ(told, (std::vector<Weapon*>{bat, crowbar, nullptr}));
}

// With neither a model on the pickup nor one below the holder, the holder must refuse before it
// hides the pickup or raises the event; otherwise the pickup would vanish with nothing in hand.
TEST_F(WeaponTest, APickupWithoutAnyModelChangesNothing) {
  engine::SceneObject& empty = world.Create("EmptyHolder");
  auto& bare = empty.AddComponent<WeaponHolder>();
  world.Step();
  PickupWeapon& pickup = Pickup("Ghost", nullptr, {3, 0, 3});
  int told = 0;
  WeaponHolder::onWeaponChanged.Add([&](Weapon*) { ++told; });
  engine::LogCapture log;
  bare.ShowGun(&pickup);
  EXPECT_TRUE(pickup.Owner().ActiveSelf()) << "the pickup stays where it lies";
  EXPECT_FALSE(bare.IsWeaponShown());
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(log.Contains("no weapon model for the pickup 'Ghost'"));

  holder->ShowGun(nullptr);
  EXPECT_EQ(holder->weapon.Get(), bat) << "no pickup: the first model alone";
  EXPECT_TRUE(bat->Owner().ActiveSelf());
}

TEST_F(WeaponTest, TheFireButtonShowsWhileAWeaponIsInHandWithItsIconAndStrikes) {
  engine::SceneObject& hud = world.Create("WalkingHud");
  // The HUD stays inactive while its parts are wired, so WeaponUI is first enabled with its group
  // and image already set.
  hud.SetActive(false);
  engine::SceneObject& button = world.Create("Fire", &hud.transform);
  auto& group = button.AddComponent<GUIGroup>();
  // Without fading the button switches at once, which lets the checks below follow ShowGun and
  // HideWeapon with no step between.
  group.fade = false;
  auto& image = button.AddComponent<engine::Image>();
  auto& ui = hud.AddComponent<WeaponUI>();
  ui.ui = &group;
  ui.fireImage = &image;
  hud.SetActive(true);
  world.Step();
  // Nothing assigned this field: the UI found the holder by itself.
  EXPECT_EQ(ui.weapon.Get(), holder);
  EXPECT_FALSE(button.ActiveSelf());
  bat->fireIcon.texture = "icons/hud/bat";
  holder->ShowGun(nullptr);
  EXPECT_TRUE(button.ActiveSelf());
  EXPECT_EQ(image.sprite.texture, "icons/hud/bat");
  ui.OnFirePressed();
  EXPECT_TRUE(bat->IsFiring());
  holder->HideWeapon();
  EXPECT_FALSE(button.ActiveSelf());
}

// One tap has three outcomes, depending on what is in hand: nothing takes the weapon, a different
// one swaps, and the same one is put away.
TEST_F(WeaponTest, TheTouchControlTakesSwapsAndPutsAway) {
  PickupWeapon& batPickup = Pickup("Bat", bat, {5, 0, 5});
  PickupWeapon& crowbarPickup = Pickup("Crowbar", crowbar, {-5, 0, 5});
  auto thumbFor = [&](PickupWeapon& p) -> WeaponThumb& {
    engine::SceneObject& o = world.Create("Thumb");
    o.transform.SetPosition(p.OwnerTransform().Position());
    auto& t = o.AddComponent<WeaponThumb>();
    t.weapon = &p;
    return t;
  };
  WeaponThumb& batThumb = thumbFor(batPickup);
  WeaponThumb& crowbarThumb = thumbFor(crowbarPickup);
  world.Step();
  batThumb.OnInteract();
  EXPECT_EQ(holder->weapon.Get(), bat);
  EXPECT_TRUE(batThumb.IsWeaponPickedUp());
  crowbarThumb.OnInteract();
  EXPECT_EQ(holder->weapon.Get(), crowbar) << "a different weapon swaps";
  crowbarThumb.OnInteract();
  EXPECT_FALSE(holder->IsWeaponShown()) << "the one in hand is put away";
  EXPECT_FALSE(crowbarThumb.IsWeaponPickedUp());
}

TEST_F(WeaponTest, AThumbMadeBeforeTheHolderFindsItAtTheTap) {
  holder->Owner().SetActive(false);
  // Destruction takes effect in the following step, so the thumb made afterwards has no holder to
  // find.
  Destroy(holder->Owner());
  world.Step();
  PickupWeapon& pickup = Pickup("Bat", nullptr, {5, 0, 5});
  engine::SceneObject& o = world.Create("Thumb");
  auto& thumb = o.AddComponent<WeaponThumb>();
  thumb.weapon = &pickup;
  world.Step();
  EXPECT_FALSE(thumb.weaponHolder);
  engine::LogCapture log;
  thumb.OnInteract();
  EXPECT_TRUE(log.Contains("no weapon holder"));

  // The walker's holder made later, while the walker is away (driving).
  engine::SceneObject& later = world.Create("Walker2");
  // The new walker is inactive, so the lookup at the tap has to cover inactive objects too. The
  // pickup has no model of its own, and the Bat created below this holder serves instead.
  later.SetActive(false);
  auto& second = world.Create("Holder", &later.transform).AddComponent<WeaponHolder>();
  world.Create("Bat", &second.OwnerTransform()).AddComponent<WeaponMeele>();
  thumb.OnInteract();
  EXPECT_EQ(thumb.weaponHolder.Get(), &second);
  EXPECT_FALSE(pickup.Owner().ActiveSelf()) << "taken by the holder found at the tap";
}

}  // namespace
}  // namespace game
