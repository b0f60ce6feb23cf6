/*
 * Builds the melee weapons of a city scene in one pass and keeps no object of its own afterwards.
 * Wire makes a temporary Wiring and runs it: the walker and the walking HUD are looked up by name,
 * so both must exist by then. Each row of KINDS becomes a carried model under the walker's view,
 * and models_ remembers it by id. The holder and the fire button come next, and last the spots,
 * whose pickups point back at those models. That order matters, since a pickup takes its weapon
 * from models_.
 */
#include "content/wiring/CityWeaponsSetup.h"

#include <map>
#include <memory>

#include "content/parts/PartBuilder.h"
#include "content/templates/ThumbFitting.h"
#include "content/templates/WeaponModels.h"
#include "content/ui/HudLayout.h"
#include "content/ui/HudParts.h"
#include "content/wiring/MarkerFitting.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PropClips.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/TouchEmulator.h"
#include "game/interaction/GameKeys.h"
#include "game/ownership/PickupWeapon.h"
#include "game/ownership/WeaponHolder.h"
#include "game/ownership/WeaponMeele.h"
#include "game/ownership/WeaponThumb.h"
#include "game/ownership/WeaponUI.h"
#include "game/ui/GUIGroup.h"
#include "kits/character/LookController.h"

namespace game {

namespace {

using content::HudIcon;
using content::WeaponModels;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

// One weapon's fixed data. The views must point at constants, because the table and the keys of
// models_ keep them without copying the text.
struct Kind {
  std::string_view id;
  std::string_view name;
  std::string_view textId;
  HudIcon icon;
  float range;  // from the hand
  float timeToHit;
  float fireTime;
};

// The one list of known weapons: Run builds a carried model for each row, and a spot can only name
// an id found here. Ids must differ, as KindOf stops at the first match.
constexpr Kind KINDS[] = {
    {WeaponModels::BAT, "Bat", CityWeaponsSetup::BAT_TEXT, HudIcon::BAT, 1.5f, 0.35f, 0.9f},
    {WeaponModels::CROWBAR, "Crowbar", CityWeaponsSetup::CROWBAR_TEXT, HudIcon::CROWBAR, 1.4f, 0.3f,
     0.8f},
};

// A held weapon sits low on the right, a little ahead of the eye, facing along the view but
// turned in a little, so its strike crosses the middle of the view at arm's length.
constexpr Vector3 HAND{0.25f, -0.38f, 0.5f};
constexpr Vector3 HAND_EULER{0, -8, 0};
// The model at rest under its animator: held up from the lower right corner, tip leaning out.
constexpr Vector3 REST_EULER{-45, 35, 0};
constexpr float BENCH_SEAT_HEIGHT = 0.45f;
constexpr Vector3 BENCH_SIZE{1.6f, 0.06f, 0.42f};
// Both heights count from where the weapon lies, not from the ground: on a bench standing at y = 0
// the marker is at 0.48 + 0.9 = 1.38 and the touch control at 0.88.
constexpr float MARKER_HEIGHT = 0.9f;
constexpr float THUMB_HEIGHT = 0.4f;

// Null for an unknown id, so callers must check; a found pointer leads into the constant table and
// stays valid.
const Kind* KindOf(std::string_view id) {
  for (const Kind& kind : KINDS) {
    if (kind.id == id) {
      return &kind;
    }
  }
  return nullptr;
}

// Built on the first call and then shared by the animators of all weapons, so a change here alters
// every weapon's swing.
std::shared_ptr<const engine::AnimatorController> SwingController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("WeaponSwing");
    c->AddTrigger("fire");
    const int hold = c->AddState("Hold", engine::PropClips::Hold());
    const int swing = c->AddState("Swing", engine::PropClips::Swing());
    c->AddTransition(engine::AnimatorController::ANY_STATE, swing, 0.05f)
        .When(engine::ConditionMode::IF, "fire");
    // Leaves the swing only once its clip has played through, then blends back to the hold over
    // 0.1.
    c->AddTransition(swing, hold, 0.1f).ExitTime(1);
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

// Lives only for the length of Wire: it keeps references to the scene and the options, so it must
// not outlast them.
class Wiring {
 public:
  Wiring(engine::Scene& scene, const CityWeaponsSetup::Options& options)
      : scene_(scene), options_(options) {}

  void Run() {
    SceneObject* walker = scene_.FindObject("Player");
    SceneObject* hud = scene_.FindObject("WalkingHud");
    auto* look = walker ? walker->GetComponent<kits::LookController>() : nullptr;
    // Checked before anything is created, so a scene lacking either one is left as it was, without
    // half the weapons.
    if (!look || !hud) {
      engine::Log::Error("CityWeaponsSetup: no walker with a view or no walking HUD; no weapons");
      return;
    }
    // Hung under the view's transform, so the weapons follow where the walker looks.
    SceneObject& holder =
        content::AddPart(look->ViewTransform().Owner(), std::string(CityWeaponsSetup::HOLDER), {});
    // Every kind gets a model, even one that lies at no spot.
    for (const Kind& kind : KINDS) {
      models_[kind.id] = &Model(holder, kind);
    }
    // After the models: the holder puts them away when it is created.
    holder.AddComponent<WeaponHolder>();
    FireButton(*hud);
    for (const CityWeaponsSetup::Spot& spot : options_.spots) {
      Lying(spot);
    }
  }

 private:
  // Three nested objects share the work: the outer one carries the weapon and its place in the
  // hand, "Model" carries the animator, and "Mesh" holds the rest tilt. Keep the tilt on the mesh,
  // apart from the object that has the animator.
  WeaponMeele& Model(SceneObject& holder, const Kind& kind) {
    SceneObject& object = content::AddPart(holder, std::string(kind.name), HAND, HAND_EULER);
    auto& weapon = object.AddComponent<WeaponMeele>();
    weapon.id = std::string(kind.id);
    weapon.fireIcon = content::HudSprite(kind.icon);
    weapon.range = kind.range;
    weapon.timeToHit = kind.timeToHit;
    weapon.fireTime = kind.fireTime;
    weapon.mask = options_.hits;
    weapon.showSound = WeaponModels::ShowSound();
    weapon.fireSound = WeaponModels::FireSound();
    weapon.hitSound = WeaponModels::HitSound();
    // The mesh swings under its own animator; the weapon's forward stays on the view.
    SceneObject& swing = content::AddPart(object, "Model", {});
    auto& animator = swing.AddComponent<engine::Animator>();
    animator.SetController(SwingController());
    weapon.animator = &animator;
    WeaponModels::Draw(content::AddPart(swing, "Mesh", {}, REST_EULER), kind.id);
    return weapon;
  }

  // Makes the button and connects both ways of firing: a press calls WeaponUI, and the FIRE action
  // works the same button through the touch emulator. The bat icon is just what the button is
  // built with.
  void FireButton(SceneObject& hud) {
    engine::Button& button =
        content::AddIconButton(hud, "Fire", content::hud::Layout(content::hud::FIRE), HudIcon::BAT);
    auto& group = button.Owner().AddComponent<GUIGroup>();
    group.fadeDuration = 0.15f;
    // Placed on the HUD and not on the button, because the button's own object is switched off
    // below.
    auto& ui = hud.AddComponent<WeaponUI>();
    ui.ui = &group;
    engine::Transform* symbol = button.OwnerTransform().Find("Symbol");
    ui.fireImage = symbol ? symbol->Owner().GetComponent<engine::Image>() : nullptr;
    button.onClick.AddPersistentListener(Ref<WeaponUI>(&ui), &WeaponUI::OnFirePressed);
    button.Owner().AddComponent<engine::TouchEmulator>().action = std::string(GameKeys::FIRE);
    // Shown while a weapon is in hand.
    button.Owner().SetActive(false);
  }

  // Sets out one spot: the bench if asked for, the pickup with its marker, then the touch control.
  // An unknown id is logged and skips this spot only; the others are still placed.
  void Lying(const CityWeaponsSetup::Spot& spot) {
    const Kind* kind = KindOf(spot.id);
    if (!kind) {
      engine::Log::Error("CityWeaponsSetup: no weapon '" + std::string(spot.id) + "'");
      return;
    }
    Vector3 at = spot.position;
    // The bench stands at the spot itself; only the weapon is raised, to the top of the seat.
    if (spot.onBench) {
      Bench(spot);
      at.y += BENCH_SEAT_HEIGHT + BENCH_SIZE.y / 2;
    }
    const engine::Quaternion yaw = engine::Quaternion::Euler(0, spot.yaw, 0);
    SceneObject& root = scene_.CreateObject(CityWeaponsSetup::PickupName(kind->id));
    root.transform.SetPositionAndRotation(at, yaw);
    // Lying across the spot's facing (along a bench's seat), centred on it.
    WeaponModels::Draw(content::AddPart(root, "Mesh", {-0.35f, 0.035f, 0}, {0, 90, 0}), kind->id);
    auto& pickup = root.AddComponent<PickupWeapon>();
    pickup.id = std::string(kind->id);
    // The lookup finds an entry because Run has already stored a model for each row of KINDS; a
    // spot laid before that would get a null weapon. Two spots of one id share the same model.
    pickup.weapon = models_[kind->id];
    // A child of the pickup, so it goes out of sight together with it.
    MarkerFitting::FitMarker(content::AddPart(root, "Marker", {0, MARKER_HEIGHT, 0}), kind->textId);

    // Created at the root of the scene, not under the pickup, and tied to it by the `weapon`
    // reference alone.
    SceneObject& spotObject = scene_.CreateObject(std::string(kind->name) + "Thumb");
    spotObject.SetLayer(options_.thumbLayer);
    spotObject.transform.SetPosition(at + Vector3{0, THUMB_HEIGHT, 0});
    auto& sphere = spotObject.AddComponent<engine::SphereCollider>();
    // A trigger, so the sphere does not stop the walker on the way to the weapon.
    sphere.SetIsTrigger(true);
    sphere.SetRadius(ThumbFitting::PART_THUMB_RADIUS);
    auto& thumb = spotObject.AddComponent<WeaponThumb>();
    thumb.weapon = &pickup;
    thumb.buttonSprite = content::HudSprite(kind->icon, true);
  }

  // A park bench facing the way the spot does, its seat across that way.
  void Bench(const CityWeaponsSetup::Spot& spot) {
    SceneObject& bench = scene_.CreateObject(std::string(spot.id) + "Bench");
    bench.SetLayer(options_.benchLayer);
    bench.transform.SetPositionAndRotation(spot.position,
                                           engine::Quaternion::Euler(0, spot.yaw, 0));
    // One box stands for the whole bench. Its centre is at 0.225 + 0.2 = 0.425 and its height is
    // 0.85, so it reaches from the ground to 0.85. In depth it runs from -0.31 to 0.21: level with
    // the front of the seat, with 0.1 more behind for the back rest. A change to the seat or the
    // back needs these sums checked again.
    auto& box = bench.AddComponent<engine::BoxCollider>();
    box.SetCenter({0, BENCH_SEAT_HEIGHT / 2 + 0.2f, -0.05f});
    box.SetSize({BENCH_SIZE.x, BENCH_SEAT_HEIGHT + 0.4f, BENCH_SIZE.z + 0.1f});
    content::AddBox(bench, "Seat", {0, BENCH_SEAT_HEIGHT, 0}, BENCH_SIZE, "TreeTrunk");
    content::AddBox(bench, "Back", {0, BENCH_SEAT_HEIGHT + 0.3f, -BENCH_SIZE.z / 2},
                    {BENCH_SIZE.x, 0.3f, 0.04f}, "TreeTrunk", {-10, 0, 0});
    // Four legs, set in from the seat's edges at 0.8 and 0.21. They end at 0.45, inside the board,
    // so no gap shows.
    for (float x : {-0.7f, 0.7f}) {
      for (float z : {-0.17f, 0.17f}) {
        content::AddBox(bench, "Leg", {x, BENCH_SEAT_HEIGHT / 2, z},
                        {0.05f, BENCH_SEAT_HEIGHT, 0.05f}, "Metal");
      }
    }
  }

  engine::Scene& scene_;
  const CityWeaponsSetup::Options& options_;
  // Weapons by id, owned by their scene objects; filled by Run before the first spot is laid.
  std::map<std::string_view, WeaponMeele*> models_;
};

}  // namespace

// Lying names its objects through this too, so a search by this name matches what was built. An id
// outside the table is used as it is, and two spots of one id give two pickups of the same name.
std::string CityWeaponsSetup::PickupName(std::string_view id) {
  const Kind* kind = KindOf(id);
  return std::string(kind ? kind->name : id) + "Pickup";
}

void CityWeaponsSetup::Wire(engine::Scene& scene, const Options& options) {
  Wiring(scene, options).Run();
}

}  // namespace game
