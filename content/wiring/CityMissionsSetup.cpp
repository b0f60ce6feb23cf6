/*
 * Builds the mission part of the city: the manager, one canvas with the shared mission panel, the
 * ATM theft, a trailer free to tow and one instant mission for each cash machine given. FillPanel
 * creates the panel's widgets and stores them in the MissionUI, whose handlers the buttons call.
 * The Wiring class carries the canvas root and the growing result from step to step. The panel has
 * to be made before any mission, since the missions point to it and the theft's tutorial hangs on
 * its canvas and its enter dialog.
 */
#include "content/wiring/CityMissionsSetup.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "content/parts/UiParts.h"
#include "content/wiring/MarkerFitting.h"
#include "content/wiring/MissionVolume.h"
#include "engine/core/TextFormat.h"
#include "engine/math/Gradient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchEmulator.h"
#include "game/core/ObjectEvents.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/GameKeys.h"
#include "game/interaction/InteractiveProp.h"
#include "game/missions/Bankomat.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionTrigger.h"
#include "game/ownership/Trailer.h"

namespace game {

namespace {

using content::Yaw;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr engine::Color PANEL_COLOR{0, 0, 0, 0.7f};
constexpr engine::Color START_RING_COLOR{1, 0.85f, 0.1f, 0.55f};
constexpr engine::Color DROP_OFF_COLOR{0.2f, 1, 0.3f, 0.55f};
constexpr engine::Color LOAD_THUMB_COLOR{0.3f, 1, 0.4f, 1};
// Room for a car with its trailer in front of the parked trailer.
constexpr Vector3 THEFT_START_SIZE{12, 3, 12};
// Small enough to cover just the spot before one machine; CashMachine places it so that the box
// begins in front of the machine's centre.
constexpr Vector3 CASH_START_SIZE{2.5f, 2.5f, 2.5f};
constexpr Vector3 DROP_OFF_SIZE{9, 3, 9};
constexpr float LOAD_THUMB_RADIUS = 0.5f;
constexpr int PANEL_SORTING_ORDER = 6;

// Gives the panel's parts the same fade time. It adds a new component on each call, so call it
// once per object.
GUIGroup& Group(SceneObject& object) {
  auto& group = object.AddComponent<GUIGroup>();
  group.fadeDuration = 0.2f;
  return group;
}

// A trigger box of `size` standing on the ground at `at`, with its floor mark.
MissionTrigger& Volume(SceneObject& parent, std::string name, Vector3 at, float yaw, Vector3 size,
                       int layer, MissionTriggerType type, engine::LayerMask mask,
                       engine::Color mark) {
  SceneObject& volume = parent.GetScene().CreateObject(std::move(name), &parent.transform);
  volume.SetLayer(layer);
  // Callers give the point on the ground, and the box's centre goes up by half its height: a box 3
  // high at y 0 is centred at 1.5. The position is the scene's, not relative to the parent, whose
  // root may stand at the same spot.
  volume.transform.SetPositionAndRotation(at + Vector3{0, size.y / 2, 0}, Yaw(yaw));
  MissionTrigger& trigger = content::AddMissionVolume(volume, size, type, mask, mark);
  // Set on start and finish volumes alike; what tells them apart is the trigger type passed in.
  trigger.missionSuccess = true;
  trigger.speedTreshold = 0.1f;
  return trigger;
}

// An empty text id makes a label with no text of its own, for values set later such as the reward
// or the timer. Labels take no touches, so one lying over a button doesn't block it.
engine::Text& Label(SceneObject& parent, std::string name, const engine::RectLayout& layout,
                    std::string_view textId, int size) {
  engine::Text& text = content::AddLabel(parent, std::move(name), layout, textId, "", size);
  text.raycastTarget = false;
  return text;
}
// Adds an input action to the button, so it can be pressed without touching it. Buttons that must
// not answer to a key are made with the kit directly, as in Tutorial.
engine::Button& Button(const CityUiKit& kit, SceneObject& parent, std::string name,
                       const engine::RectLayout& layout, std::string_view textId,
                       std::string_view action) {
  engine::Button& button = kit.button(parent, std::move(name), layout, textId);
  button.Owner().AddComponent<engine::TouchEmulator>().action = std::string(action);
  return button;
}
// A card in the screen's centre that hides itself RESULT_SECONDS after it shows, unless it
// stays (it then holds a control the player must reach).
GUIGroup& ResultCard(const CityUiKit& kit, SceneObject& root, std::string name,
                     std::string_view titleId, bool stays) {
  engine::Image& card = kit.image(root, std::move(name),
                                  kit.anchored({0.5f, 0.5f}, {420, 150}, {0, 60}), PANEL_COLOR);
  card.raycastTarget = false;
  Label(card.Owner(), "Title", kit.anchored({0.5f, 1}, {400, 50}, {0, -40}), titleId, 34);
  GUIGroup& group = Group(card.Owner());
  if (stays) {
    return group;
  }
  // The countdown hangs on the card's object being enabled, so it starts again each time the card
  // is switched on. The cast picks the overload of Hide that takes a delay.
  card.Owner().AddComponent<ObjectEvents>().onEnabled.AddPersistentListener(
      Ref<GUIGroup>(&group), static_cast<void (GUIGroup::*)(float)>(&GUIGroup::Hide),
      CityMissionsSetup::RESULT_SECONDS);
  return group;
}

// Stores pointers to components under the root in the panel, so the panel must not outlive that
// root. It is also reached through the public FillPanel, so it must not rely on anything in
// Wiring.
void FillPanel(const CityUiKit& kit, SceneObject& root, MissionUI& panel, bool resultsStay) {
  engine::Image& enter =
      kit.image(root, "EnterDialog", kit.anchored({0.5f, 0}, {460, 170}, {0, 130}), PANEL_COLOR);
  panel.enterDialog = &Group(enter.Owner());
  panel.missionTitle =
      &Label(enter.Owner(), "MissionTitle", kit.anchored({0.5f, 1}, {440, 40}, {0, -28}), "", 30);
  // This layer and the locked one below both stretch over the whole dialog. They are separate
  // groups so that one can show while the other is hidden; together they would overlap.
  SceneObject& start = kit.element(enter.Owner(), "EnterUI", engine::RectLayout::Stretch());
  panel.enterUI = &Group(start);
  Label(start, "RewardCaption", kit.anchored({0.5f, 1}, {200, 30}, {-70, -70}),
        CityMissionsSetup::REWARD_TEXT, 24);
  panel.reward = &Label(start, "Reward", kit.anchored({0.5f, 1}, {160, 30}, {80, -70}), "", 26);
  Button(kit, start, "Start", kit.anchored({0.5f, 0}, {220, 56}, {0, 38}),
         CityMissionsSetup::START_TEXT, GameKeys::MISSION_START)
      .onClick.AddPersistentListener(Ref<MissionUI>(&panel), &MissionUI::OnStartMission);
  SceneObject& locked = kit.element(enter.Owner(), "EnterTimerUI", engine::RectLayout::Stretch());
  panel.enterTimerUI = &Group(locked);
  Label(locked, "Locked", kit.anchored({0.5f, 0.5f}, {300, 36}, {0, -5}),
        CityMissionsSetup::LOCKED_TEXT, 26);
  panel.lockTimerText =
      &Label(locked, "LockTimer", kit.anchored({0.5f, 0}, {300, 40}, {0, 35}), "", 30);

  engine::Image& bar =
      kit.image(root, "MainUI", kit.anchored({0, 1}, {240, 70}, {140, -45}), PANEL_COLOR);
  panel.mainUI = &Group(bar.Owner());
  Button(kit, bar.Owner(), "Leave", kit.anchored({0.5f, 0.5f}, {200, 52}, {}),
         CityMissionsSetup::LEAVE_TEXT, GameKeys::MISSION_LEAVE)
      .onClick.AddPersistentListener(Ref<MissionUI>(&panel), &MissionUI::OnExitMission);

  engine::Image& clock =
      kit.image(root, "TimerUI", kit.anchored({0.5f, 1}, {180, 56}, {0, -40}), PANEL_COLOR);
  clock.raycastTarget = false;
  panel.timerUI = &Group(clock.Owner());
  panel.timer = &Label(clock.Owner(), "Timer", engine::RectLayout::Stretch(), "", 36);
  // Switched off only after its group and label are stored; the pointers stay valid while the
  // object is inactive.
  clock.Owner().SetActive(false);
  // Red at the end, yellow in the last quarter, white with time to spare.
  panel.timerGradient = engine::Gradient({{engine::Color{1, 0.15f, 0.1f, 1}, 0},
                                          {engine::Color{1, 0.9f, 0.1f, 1}, 0.25f},
                                          {engine::Color::White(), 1}},
                                         {{1, 0}, {1, 1}});

  panel.finishUI =
      &ResultCard(kit, root, "FinishUI", CityMissionsSetup::COMPLETE_TEXT, resultsStay);
  // Sits on the finish card itself, so it appears and goes with it. The card has to be built
  // first, and the fail card has no such line.
  panel.finalReward = &Label(panel.finishUI->Owner(), "FinalReward",
                             kit.anchored({0.5f, 0}, {300, 40}, {0, 35}), "", 30);
  panel.failUI = &ResultCard(kit, root, "FailUI", CityMissionsSetup::FAILED_TEXT, resultsStay);
}

// Keeps references to the scene, options and kit instead of copies, so it must not live longer
// than the Wire call that makes it.
class Wiring {
 public:
  Wiring(engine::Scene& scene, const CityMissionsSetup::Options& options, const CityUiKit& ui)
      : scene_(scene), options_(options), ui_(ui) {}

  CityMissionsSetup::Result Run() {
    scene_.CreateObject("MissionManager").AddComponent<MissionManager>();
    // Comes before every mission: they copy this pointer, and Tutorial also needs the canvas root
    // that Panel stores.
    result_.panel = &Panel();
    AtmTheft();
    FreeTrailer();
    for (size_t i = 0; i < options_.cashMachines.size(); ++i) {
      // A null machine is skipped but still uses up its number, so the ids of the others don't
      // shift: machines A, null, C become missions 1 and 3.
      if (options_.cashMachines[i]) {
        CashMachine(*options_.cashMachines[i], static_cast<int>(i) + 1);
      }
    }
    return result_;
  }

 private:
  MissionUI& Panel() {
    SceneObject& root = ui_.canvas(scene_, "MissionCanvas");
    root.GetComponent<engine::Canvas>()->sortingOrder = PANEL_SORTING_ORDER;
    auto& panel = root.AddComponent<MissionUI>();
    // The city's result cards hold no control the player must reach, so they hide by themselves.
    FillPanel(ui_, root, panel, false);
    root_ = &root;
    return panel;
  }

  // A first-time card over the screen's centre: the mission's title, two lines of what to do,
  // Start (its first button: it hides the card, and the mission adds its start to it) and Close.
  // It also goes when the enter prompt does, so a player walking off is not left with it.
  SceneObject& Tutorial(std::string name, std::string_view titleId,
                        std::initializer_list<std::string_view> lineIds) {
    engine::Image& card = ui_.image(*root_, std::move(name),
                                    ui_.anchored({0.5f, 0.5f}, {620, 260}, {0, 40}), PANEL_COLOR);
    GUIGroup& group = Group(card.Owner());
    // Overrides the fade set by Group, for this card only.
    group.fade = false;
    Label(card.Owner(), "Title", ui_.anchored({0.5f, 1}, {600, 44}, {0, -36}), titleId, 32);
    // Lines run down from the card's top edge in steps of 34: two lines lie at -84 and -118. The
    // card is 260 high with buttons at its foot, so more lines need a taller card.
    float y = -84;
    for (std::string_view line : lineIds) {
      Label(card.Owner(), "Line", ui_.anchored({0.5f, 1}, {600, 32}, {0, y}), line, 22);
      y -= 34;
    }
    // Hide has two overloads; the cast picks the one without a delay for both buttons and the
    // dialog's listener.
    auto hide = static_cast<void (GUIGroup::*)()>(&GUIGroup::Hide);
    // The key stays with the prompt's Start, which starts the mission once the card was shown.
    ui_.button(card.Owner(), "Start", ui_.anchored({0.5f, 0}, {200, 56}, {-110, 44}),
               CityMissionsSetup::START_TEXT)
        .onClick.AddPersistentListener(Ref<GUIGroup>(&group), hide);
    ui_.button(card.Owner(), "Close", ui_.anchored({0.5f, 0}, {200, 56}, {110, 44}),
               CityMissionsSetup::CLOSE_TEXT)
        .onClick.AddPersistentListener(Ref<GUIGroup>(&group), hide);
    // The dialog is shared by all missions, so the events component is reused if it is there
    // already, and each tutorial adds its own listener to it.
    result_.panel->enterDialog->Owner()
        .GetOrAddComponent<ObjectEvents>()
        ->onDisabled.AddPersistentListener(Ref<GUIGroup>(&group), hide);
    return card.Owner();
  }

  void AtmTheft() {
    // The mission's id is also the name of its object.
    SceneObject& root = scene_.CreateObject(std::string(CityMissionsSetup::ATM_THEFT_ID));
    // The mission stands where it is offered, facing away from its trailer, so one standing
    // before it looks at the trailer.
    root.transform.SetPositionAndRotation(options_.theftStart.position,
                                          Yaw(options_.trailerPark.yaw));
    auto& mission = root.AddComponent<StealingATM>();
    mission.missionID = std::string(CityMissionsSetup::ATM_THEFT_ID);
    mission.missionName = std::string(CityMissionsSetup::ATM_THEFT_TITLE_TEXT);
    mission.type = Mission::Type::SIDE;
    mission.logs = true;
    mission.reward = 4000;
    mission.missionTime = 300;
    mission.startTimerAtStart = false;
    mission.successAtTimerEnd = false;
    mission.ui = result_.panel;
    mission.trailerTargetTextId = std::string(CityMissionsSetup::TRAILER_TARGET_TEXT);
    mission.atmTargetTextId = std::string(CityMissionsSetup::ATM_TARGET_TEXT);
    mission.destinationTargetTextId = std::string(CityMissionsSetup::DROP_OFF_TARGET_TEXT);
    result_.atmTheft = &mission;
    // Built after the panel, because it adds its card to the mission canvas and listens to the
    // enter dialog.
    mission.firstTimeTutorial = &Tutorial(
        "AtmTheftTutorial", CityMissionsSetup::ATM_THEFT_TITLE_TEXT,
        {CityMissionsSetup::ATM_THEFT_TUTORIAL_TEXT, CityMissionsSetup::ATM_THEFT_TUTORIAL_2_TEXT});

    // Accepts the walker as well as the player's car, so the theft is offered on foot and at the
    // wheel.
    MissionTrigger& start =
        Volume(root, "StartVolume", options_.theftStart.position, options_.theftStart.yaw,
               THEFT_START_SIZE, options_.missionZoneLayer, MissionTriggerType::START,
               options_.walker | options_.playerCar, START_RING_COLOR);
    // The marker leads the player to the offer while the volume stands.
    MarkerFitting::FitMarker(content::AddPart(start.Owner(), "Marker", {0, 2, 0}),
                             CityMissionsSetup::ATM_THEFT_TITLE_TEXT);

    // If the trailer's template is missing, the mission is still built but its trailer and cargo
    // container stay unset.
    if (SceneObject* trailer = PlaceTrailer(&root.transform, options_.trailerPark)) {
      trailer->SetName("Trailer");
      mission.trailer = trailer->GetComponent<Trailer>();
      // The stolen machine's container is the template's child of this name, so renaming it there
      // breaks the link.
      if (engine::Transform* bed = trailer->transform.Find("CargoPoint")) {
        mission.stealedAtmContainer = &bed->Owner();
      }
    }

    if (SceneObject* machine = options_.theftMachine) {
      // The machine joins the mission's objects, and the flag keeps it where it stands in the city
      // although the mission's root is elsewhere. From here on it is no longer a child of its
      // layout marker, so a search below that marker won't find it.
      machine->transform.SetParent(&root.transform, true);
      auto& atm = machine->AddComponent<InteractiveProp>();
      atm.time = 0.3f;
      mission.atm = &atm;
      // The offset is in the machine's own axes, so the thumb stays at its front however it is
      // turned. An unscaled machine at (100, 0, 30) facing +z gets its thumb at (100, 1.2, 30.45).
      SceneObject& spot = content::AddPart(*machine, "LoadThumb", {0, 1.2f, 0.45f});
      spot.SetLayer(options_.thumbLayer);
      auto& sphere = spot.AddComponent<engine::SphereCollider>();
      // A trigger, so the sphere can be detected on the thumb layer without blocking the walker or
      // a car.
      sphere.SetIsTrigger(true);
      sphere.SetRadius(LOAD_THUMB_RADIUS);
      auto& thumb = spot.AddComponent<ButtonThumb>();
      // Links the thumb to the prop the mission holds as its atm; both must be the same component.
      thumb.attachedObject = &atm;
      thumb.useCustomColor = true;
      thumb.customColor = LOAD_THUMB_COLOR;
    }

    // Accepts the car or the trailer but not the walker, so arriving on foot doesn't count.
    MissionTrigger& dropOff =
        Volume(root, "DropOff", options_.dropOff.position, options_.dropOff.yaw, DROP_OFF_SIZE,
               options_.missionZoneLayer, MissionTriggerType::FINISH,
               options_.playerCar | options_.trailer, DROP_OFF_COLOR);
    mission.endTrigger = &dropOff.Owner();
  }

  // Shared by the mission's trailer and the free one. A null parent leaves the copy outside any
  // mission, and a missing template gives null, which both callers check.
  SceneObject* PlaceTrailer(engine::Transform* parent, const CityMissionsSetup::Pose& at) {
    SceneObject* model = engine::TemplateLibrary::Get(options_.trailerTemplate);
    if (!model) {
      return nullptr;
    }
    SceneObject& trailer = engine::Instantiate(*model, parent);
    // The pose is a point on the ground; the trailer is lifted by the tow eye's height because its
    // origin lies at that level.
    trailer.transform.SetPositionAndRotation(at.position + Vector3{0, options_.towEyeHeight, 0},
                                             Yaw(at.yaw));
    return &trailer;
  }

  // The trailer is not put in the result, so its object name is the only handle this code leaves
  // to it.
  void FreeTrailer() {
    if (SceneObject* trailer = PlaceTrailer(nullptr, options_.freeTrailer)) {
      trailer->SetName("FreeTrailer");
    }
  }

  void CashMachine(SceneObject& machine, int index) {
    std::string id = engine::Format(CityMissionsSetup::CASH_MACHINE_ID, index);
    SceneObject& root = scene_.CreateObject(id);
    // The root copies the machine's pose but doesn't take the machine as a child, unlike the
    // theft.
    root.transform.SetPositionAndRotation(machine.transform.Position(),
                                          machine.transform.Rotation());
    auto& mission = root.AddComponent<Bankomat>();
    mission.missionID = id;
    mission.missionName = std::string(CityMissionsSetup::CASH_MACHINE_TITLE_TEXT);
    mission.type = Mission::Type::INSTANT;
    mission.logs = true;
    mission.ui = result_.panel;
    mission.playerLayer = options_.walker;
    // Puts the volume before the machine's face. With the machine at z 5 facing +z the centre is
    // at 6.6, and a box 2.5 deep reaches from 5.35 to 7.85, clear of the machine's centre.
    const Vector3 front = machine.transform.Position() + machine.transform.Forward() * 1.6f;
    // Only the turn about the vertical is taken, so the volume stays upright even if the machine
    // leans.
    const float yaw = machine.transform.EulerAngles().y;
    // Only the walker's layers count here, so driving up to the machine doesn't open its mission.
    Volume(root, "StartVolume", {front.x, machine.transform.Position().y, front.z}, yaw,
           CASH_START_SIZE, options_.missionZoneLayer, MissionTriggerType::START, options_.walker,
           START_RING_COLOR);
  }

  engine::Scene& scene_;
  const CityMissionsSetup::Options& options_;
  const CityUiKit& ui_;
  // Null until Panel has run; Tutorial dereferences it without a check.
  SceneObject* root_ = nullptr;
  CityMissionsSetup::Result result_;
};

}  // namespace

void CityMissionsSetup::FillPanel(const CityUiKit& ui, engine::SceneObject& root, MissionUI& panel,
                                  bool resultsStay) {
  // The qualifier matters: inside this member the plain name would find the member itself and call
  // it without end, instead of the function above.
  game::FillPanel(ui, root, panel, resultsStay);
}

CityMissionsSetup::Result CityMissionsSetup::Wire(engine::Scene& scene, const Options& options,
                                                  const CityUiKit& ui) {
  // The temporary lives until Run has returned, which covers the references it holds; the result
  // is handed back by value.
  return Wiring(scene, options, ui).Run();
}

}  // namespace game
