/*
 * Turns the options into the city's car trade and its controls: wallet, garage and dealer places,
 * touch controls, both HUDs and the fuel stations. Wire makes one short-lived worker whose steps
 * run in a fixed order and pass things on through its members: the wallet feeds the HUDs' money
 * labels, and the interaction canvas and marker manager later receive the areas to keep clear.
 * HUDs are looked up, not created, and a missing one skips its step. Once wired, control flows
 * through persistent listeners, from a button, toggle or trigger zone to the HUD, station or
 * dialog that answers it.
 */
#include "content/wiring/CityCarsSetup.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "content/parts/UiParts.h"
#include "content/templates/ThumbFitting.h"
#include "content/ui/HudLayout.h"
#include "content/ui/HudParts.h"
#include "content/wiring/DealerFitting.h"
#include "content/wiring/MarkerFitting.h"
#include "content/wiring/MissionVolume.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchEmulator.h"
#include "game/core/GlobalEventsBehaviour.h"
#include "game/core/ObjectEvents.h"
#include "game/core/TriggerInvoker.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/DriverReach.h"
#include "game/interaction/FPSCanvas.h"
#include "game/interaction/GameKeys.h"
#include "game/interaction/PointerEventTrigger.h"
#include "game/ownership/CarManagerUI.h"
#include "game/ownership/GasPistol.h"
#include "game/ownership/GasStationPaymentDialog.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/TextLocalizableEntity.h"
#include "kits/vehicle/CarCamera.h"

namespace game {

namespace {

using content::Yaw;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr engine::Color LABEL_COLOR{1, 1, 1, 1};
constexpr engine::Color BLINKER_COLOR{0.15f, 0.75f, 0.25f, 0.95f};
constexpr engine::Color HAZARD_COLOR{0.9f, 0.35f, 0.1f, 0.95f};
constexpr engine::Color BEAM_COLOR{0.2f, 0.45f, 0.95f, 0.95f};
constexpr engine::Color WARNING_COLOR{0.85f, 0.1f, 0.1f, 0.85f};
constexpr engine::Color DIALOG_COLOR{0, 0, 0, 0.7f};
constexpr engine::Color CAR_PLACE_COLOR{0.2f, 0.6f, 1.0f, 0.6f};
constexpr engine::Color PAY_PLACE_COLOR{0.2f, 1.0f, 0.4f, 0.6f};
// The car place beside a pump: the car's right side (where its fuel lid is) toward the pump.
constexpr Vector3 CAR_PLACE_OFFSET{-2.4f, 1, -0.8f};
// A box 2 high centred 1 above the pump's origin reaches from 0 to 2. The x and z sizes also shape
// the floor mark, so the painted area and the trigger stay equal when these change.
constexpr Vector3 CAR_PLACE_SIZE{3.2f, 2, 6};
constexpr Vector3 PAY_PLACE_SIZE{2.5f, 2.5f, 2.5f};
constexpr float HOSE_LENGTH = 4;
// Shared by the dealer's interface and the fuel station canvas, so both lie at the same level over
// the HUDs.
constexpr int DIALOG_SORTING_ORDER = 6;

// Returns the first T met, taking the roots in their order, or null when the scene has none. With
// several in a scene, the order of the roots decides which one is wired.
template <class T>
T* FindIn(const engine::Scene& scene) {
  T* found = nullptr;
  for (SceneObject* root : scene.Roots()) {
    root->VisitSubtree(true, [&found](const SceneObject& o) {
      found = o.GetComponent<T>();
      // Returning false ends the walk. It has to end at the first hit, because each visit
      // overwrites `found` and the next object without a T would set it back to null.
      return found == nullptr;
    });
    if (found) {
      return found;
    }
  }
  return nullptr;
}

SceneObject& Child(SceneObject& parent, std::string name, Vector3 local = {}) {
  SceneObject& child = parent.GetScene().CreateObject(std::move(name), &parent.transform);
  // The position is relative to the parent, so whatever is built this way on a pump or a pistol
  // moves and turns with it.
  child.transform.SetLocalPosition(local);
  return child;
}

// An empty textId marks a text that code fills in, such as the price: it gets no localising
// component. Any other id is stored on that component, and the text itself is left unset here.
engine::Text& Label(const CityUiKit& ui, SceneObject& parent, std::string name,
                    const engine::RectLayout& layout, std::string_view textId, int size) {
  SceneObject& object = ui.element(parent, std::move(name), layout);
  auto& text = object.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = LABEL_COLOR;
  text.alignment = engine::TextAnchor::MIDDLE_CENTER;
  // Labels take no pointer hits, so a press on a caption reaches the control or surface behind it.
  text.raycastTarget = false;
  if (!textId.empty()) {
    object.AddComponent<TextLocalizableEntity>().ID = std::string(textId);
  }
  return text;
}

// A round toggle with its symbol, lit while on, worked by `action` keys too.
engine::Toggle& Toggle(SceneObject& parent, std::string name, int fromRight, content::HudIcon icon,
                       engine::Color onColor, std::string_view action) {
  engine::Toggle& toggle = content::AddIconToggle(
      parent, std::move(name), content::hud::Layout(content::hud::ToggleAt(fromRight)), icon,
      onColor);
  toggle.Owner().AddComponent<engine::TouchEmulator>().action = std::string(action);
  return toggle;
}

// A transparent surface over the whole HUD, behind its controls, whose drags go to `look`.
PointerEventTrigger& DragSurface(const CityUiKit& ui, SceneObject& hud, engine::Image** image) {
  engine::Image& surface =
      ui.image(hud, "TouchSurface", engine::RectLayout::Stretch(), {1, 1, 1, 0});
  // Siblings are drawn in order and the last one is hit first. As the first sibling the surface
  // gets only the touches that no control takes; left at the end it would cover controls already
  // in the HUD and swallow their presses.
  surface.Owner().transform.SetAsFirstSibling();
  // The out pointer is optional: the car HUD keeps the image, the walking HUD passes null.
  if (image) {
    *image = &surface;
  }
  return surface.Owner().AddComponent<PointerEventTrigger>();
}

// The balance on a dark panel: the caption at its left, the amount at its right.
void MoneyLabel(SceneObject& hud, PlayerMoney& wallet) {
  engine::Image& panel =
      content::AddPanel(hud, "MoneyPanel", content::hud::Layout(content::hud::MONEY));
  // Both labels are fractions of the panel's width and must not meet. On a panel 200 wide the
  // caption is 90 wide around 50, from 5 to 95, and the amount is 100 wide around 200 - 54 = 146,
  // from 96 to 196.
  const Vector2 size = content::hud::MONEY.size;
  content::AddHudLabel(
      panel.Owner(), "MoneyCaption",
      content::Anchored({0, 0.5f}, {size.x * 0.45f, size.y - 8}, {size.x * 0.25f, 0}),
      CityCarsSetup::MONEY_TEXT, 20, engine::TextAnchor::MIDDLE_LEFT);
  engine::Text& amount = content::AddHudLabel(
      panel.Owner(), "Money",
      content::Anchored({1, 0.5f}, {size.x * 0.5f, size.y - 8}, {-size.x * 0.27f, 0}), "", 26,
      engine::TextAnchor::MIDDLE_RIGHT);
  // The amount has no text of its own and shows what the wallet last announced. Each HUD adds its
  // own call to the same wallet, so the two labels agree whichever HUD is up.
  wallet.onMoneyUpdate.AddPersistentCall<engine::Text>(
      &amount, [](engine::Text& text, std::string balance) { text.text = std::move(balance); });
}

// Showing a HUD brings the interaction controls up.
void RaiseInteractiveUi(SceneObject& hud, GlobalEventsBehaviour* bus) {
  // Without a bus in the scene the HUD still works and just raises nothing. ObjectEvents is
  // fetched before it is added, since the HUD may already carry one with listeners of its own.
  if (bus) {
    hud.GetOrAddComponent<ObjectEvents>()->onEnabled.AddPersistentListener(
        Ref<GlobalEventsBehaviour>(bus), &GlobalEventsBehaviour::SetInteractiveUIVisible, true);
  }
}

void FloorMark(SceneObject& place, Vector2 size, engine::Color color) {
  // Reads the place's height above its parent's origin, 1 for a car place and 1.25 for a payment
  // place, so the place must be positioned before its mark is added.
  content::AddFloorMark(place, size, color, place.transform.LocalPosition().y);
}

// Serves a single Run. It keeps references to the caller's options and kit, so both must outlive
// it, and it holds what one step leaves for later ones.
class Wiring {
 public:
  Wiring(engine::Scene& scene, const CityCarsSetup::Options& options, const CityUiKit& ui)
      : scene_(scene), options_(options), ui_(ui) {}

  // The order carries the dependencies. The HUD steps read bus_ and dereference the wallet, and
  // the walking HUD's hint button needs canvas_ from Interaction. KeepOffHuds comes after both HUD
  // steps, since it can collect only controls that exist by then, and it needs markers_ as well.
  CityCarsSetup::Result Run() {
    GameKeys::BindDefaults(engine::InputSystem::Current().Actions());
    bus_ = FindIn<GlobalEventsBehaviour>(scene_);
    Wallet();
    Garage();
    Interaction();
    markers_ = &MarkerFitting::FitManager(scene_);
    DealerMarker();
    WalkingHud();
    CarHud();
    KeepOffHuds();
    GasStations();
    return result_;
  }

 private:
  // The scene's wallet, or a new one; either way with the coin sound.
  void Wallet() {
    PlayerMoney* wallet = FindIn<PlayerMoney>(scene_);
    if (!wallet) {
      wallet = &scene_.CreateObject("Wallet").AddComponent<PlayerMoney>();
      // The starting sum goes only to a wallet made here; one that the scene brings keeps its own.
      wallet->defaultMoney = options_.defaultMoney;
    }
    // A wallet that already has an audio source keeps it as it is, clip included.
    if (!wallet->Owner().GetComponent<engine::AudioSource>()) {
      auto& coin = wallet->Owner().AddComponent<engine::AudioSource>();
      coin.clip = engine::ClipSynth::Coin();
      // Otherwise the coin would ring as soon as the scene starts.
      coin.playOnAwake = false;
    }
    result_.wallet = wallet;
  }

  void Garage() {
    DealerFitting::FitInterface(scene_, static_cast<int>(options_.dealerPlaces.size()),
                                DIALOG_SORTING_ORDER);
    SceneObject& root = scene_.CreateObject("CarManager");
    // Garage and dealer places are numbered separately, each from 0 in the order of the options.
    // Two garage poses and one dealer pose give GarageSpawnPlace_0, GarageSpawnPlace_1 and
    // DealerSpawnPlace_0.
    for (size_t i = 0; i < options_.garagePlaces.size(); ++i) {
      const CityCarsSetup::Pose& pose = options_.garagePlaces[i];
      SceneObject& place = Child(root, "GarageSpawnPlace_" + std::to_string(i));
      place.transform.SetPositionAndRotation(pose.position, Yaw(pose.yaw));
      place.AddComponent<GarageSpawnPlace>();
    }
    for (size_t i = 0; i < options_.dealerPlaces.size(); ++i) {
      const CityCarsSetup::Pose& pose = options_.dealerPlaces[i];
      SceneObject& place = Child(root, "DealerSpawnPlace_" + std::to_string(i));
      place.transform.SetPositionAndRotation(pose.position, Yaw(pose.yaw));
      place.AddComponent<DealerSpawnPlace>();
      // Only dealer places are fitted further, with a zone layer and the walker; a garage place is
      // just a pose with its component.
      DealerFitting::FitPlace(place, options_.placeZoneLayer, options_.walker);
    }
    // Added after the loops, so every spawn place already hangs below the root when the manager
    // arrives.
    auto& manager = root.AddComponent<CarManager>();
    manager.deliveryBlockers = options_.deliveryBlockers;
    manager.notEnoughMoneyTitleId = std::string(CityCarsSetup::NOT_ENOUGH_MONEY_TITLE_TEXT);
    manager.notEnoughMoneyTextId = std::string(CityCarsSetup::NOT_ENOUGH_MONEY_TEXT);
    result_.carManager = &manager;
  }

  // A marker over the middle of the dealer's row of cars.
  void DealerMarker() {
    // Besides sparing an empty dealer its marker, this guards the division by the number of places
    // below.
    if (options_.dealerPlaces.empty()) {
      return;
    }
    Vector3 middle;
    for (const CityCarsSetup::Pose& pose : options_.dealerPlaces) {
      middle = middle + pose.position;
    }
    // The mean of the positions: places at x = 10 and x = 20 sum to 30, and 30 * 0.5 puts the
    // marker at 15. It is then raised by 4 so that it hangs above the cars.
    middle = middle * (1.0f / static_cast<float>(options_.dealerPlaces.size()));
    SceneObject& mark = scene_.CreateObject("DealerMarker");
    mark.transform.SetPosition(middle + Vector3{0, 4, 0});
    MarkerFitting::FitMarker(mark, CityCarsSetup::DEALER_PLACE_TEXT);
  }

  void Interaction() {
    // Fitted whether or not the scene has a walker or a camera, because later steps use canvas_
    // without a null check.
    canvas_ = &ThumbFitting::FitCanvas(scene_);
    if (FPSInputController* walker = FindIn<FPSInputController>(scene_)) {
      ThumbFitting::FitScanner(walker->Owner(), ThumbFitting::WALKER_SCAN_RADIUS,
                               engine::LayerMask::Of(options_.playerCarLayer))
          .interactiveLayer = options_.walkerThumbs;
    }
    // The seated driver reaches the cabin (horn, radio, hazard, the doors) from the camera rig,
    // which rides on the car, while the car stands.
    if (kits::CarCamera* camera = FindIn<kits::CarCamera>(scene_)) {
      // The driver scans two fifths of the cabin radius, so a cabin radius of 5 would give 2. The
      // driver's own thumb mask is set next, which keeps what is reachable from the seat apart
      // from what is reachable on foot.
      PlayerBehaviour& driver = ThumbFitting::FitScanner(
          camera->Owner(), ThumbFitting::CABIN_SCAN_RADIUS * 0.4f, engine::LayerMask::Nothing());
      driver.interactiveLayer = options_.driverThumbs;
      // This component is given both the scanner and the camera rig, which it needs to tie the
      // driver's reach to the car's state.
      auto& reach = camera->Owner().AddComponent<DriverReach>();
      reach.scanner = &driver;
      reach.camera = camera;
    }
  }

  void WalkingHud() {
    FPSCanvas* hud = FindIn<FPSCanvas>(scene_);
    if (!hud) {
      return;
    }
    SceneObject& root = hud->Owner();
    DragSurface(ui_, root, nullptr)
        .onDrag.AddPersistentListener(Ref<FPSCanvas>(hud), &FPSCanvas::OnDrag);
    engine::Button& enter = ui_.button(root, "EnterCar", content::hud::Layout(content::hud::ENTER),
                                       CityCarsSetup::ENTER_TEXT);
    enter.onClick.AddPersistentListener(Ref<FPSCanvas>(hud), &FPSCanvas::OnEnterCarButtonPressed);
    // The button starts inactive, with its listener already bound, and the HUD holds the pointer
    // through which it can be shown. The car HUD's exit button is set up the same way.
    enter.Owner().SetActive(false);
    hud->carEnterButton = &enter;
    engine::Button& hint = content::AddIconButton(
        root, "Hint", content::hud::Layout(content::hud::HINT), content::HudIcon::HINT);
    // The listener goes to the shared interaction canvas and not to this HUD, which is why
    // Interaction has to run earlier.
    hint.onClick.AddPersistentListener(Ref<InteractiveCanvas>(canvas_),
                                       &InteractiveCanvas::HighlightInteractiveElements);
    MoneyLabel(root, *result_.wallet);
    RaiseInteractiveUi(root, bus_);
  }

  void CarHud() {
    CarCanvas* hud = FindIn<CarCanvas>(scene_);
    if (!hud) {
      return;
    }
    SceneObject& root = hud->Owner();
    engine::Image* surface = nullptr;
    DragSurface(ui_, root, &surface)
        .onDrag.AddPersistentListener(Ref<CarCanvas>(hud), &CarCanvas::OnDrag);
    // DragSurface has filled this pointer by now; the listener is bound to the surface itself and
    // does not depend on it.
    hud->touchImage = surface;
    engine::Button& exit = ui_.button(root, "ExitCar", content::hud::Layout(content::hud::EXIT),
                                      CityCarsSetup::EXIT_TEXT);
    exit.onClick.AddPersistentListener(Ref<CarCanvas>(hud), &CarCanvas::OnExitCarButtonPressed);
    exit.Owner().SetActive(false);
    hud->carExitButton = &exit;
    // Speed and distance on a dark panel, so they read over white road marks too.
    engine::Image& readout =
        content::AddPanel(root, "SpeedPanel", content::hud::Layout(content::hud::SPEED_PANEL));
    hud->speedText = &content::AddHudLabel(
        readout.Owner(), "Speed", content::Anchored({0.5f, 1}, {180, 56}, {0, -34}), "", 48);
    content::AddHudLabel(readout.Owner(), "SpeedUnit",
                         content::Anchored({0.5f, 0.5f}, {180, 20}, {0, -10}),
                         CityCarsSetup::SPEED_UNIT_TEXT, 16);
    hud->odometerText = &content::AddHudLabel(
        readout.Owner(), "Odometer", content::Anchored({0.5f, 0}, {180, 28}, {0, 20}), "", 22);

    // Makes one toggle and ties its value to one request of the HUD, so the method receives true
    // on switching on and false on switching off. Slots count from the right: 3 is the leftmost
    // toggle and 0 the rightmost.
    auto toggle = [&](const char* name, int fromRight, content::HudIcon icon, engine::Color lit,
                      std::string_view action,
                      void (CarCanvas::*request)(bool)) -> engine::Toggle& {
      engine::Toggle& t = Toggle(root, name, fromRight, icon, lit, action);
      t.onValueChanged.AddPersistentListener(Ref<CarCanvas>(hud), request);
      return t;
    };
    hud->leftToggle = &toggle("LeftBlinker", 3, content::HudIcon::BLINKER_LEFT, BLINKER_COLOR,
                              GameKeys::LEFT_BLINKER, &CarCanvas::OnLeftBlinkerEnabled);
    // The returned toggle is dropped here: the HUD gets no pointer to the hazard switch, and the
    // listener is their only link made in this step.
    toggle("Hazard", 2, content::HudIcon::HAZARD, HAZARD_COLOR, GameKeys::HAZARD,
           &CarCanvas::OnEmergencyEnabled);
    hud->rightToggle = &toggle("RightBlinker", 1, content::HudIcon::BLINKER_RIGHT, BLINKER_COLOR,
                               GameKeys::RIGHT_BLINKER, &CarCanvas::OnRightBlinkerEnabled);
    hud->lightsToggle = &toggle("Lights", 0, content::HudIcon::HIGH_BEAM, BEAM_COLOR,
                                GameKeys::LIGHTS, &CarCanvas::OnLightsEnabled);

    engine::Button& horn = content::AddIconButton(
        root, "Horn", content::hud::Layout(content::hud::HORN), content::HudIcon::HORN);
    // The horn follows press and release instead of a click: the same method gets true on down and
    // false on up, so it can sound for as long as the button is held.
    auto& press = horn.Owner().AddComponent<PointerEventTrigger>();
    press.onDown.AddPersistentListener(Ref<CarCanvas>(hud), &CarCanvas::OnHornEnabled, true);
    press.onUp.AddPersistentListener(Ref<CarCanvas>(hud), &CarCanvas::OnHornEnabled, false);
    horn.Owner().AddComponent<engine::TouchEmulator>().action = std::string(GameKeys::HORN);

    engine::Image& warning = ui_.image(
        root, "DoorWarning", content::hud::Layout(content::hud::DOOR_WARNING), WARNING_COLOR);
    // The warning lies over the HUD, so it lets touches through to what is behind it.
    warning.raycastTarget = false;
    // Taking 16 by 6 off the panel's size leaves a margin of 8 at each side and 3 above and below
    // the words.
    engine::Text& warningText = content::AddHudLabel(
        warning.Owner(), "Text",
        content::Anchored({0.5f, 0.5f}, content::hud::DOOR_WARNING.size - Vector2{16, 6}, {}),
        CityCarsSetup::DOOR_OPEN_TEXT, 24);
    warningText.outlineWidth = 0;
    auto& group = warning.Owner().AddComponent<GUIGroup>();
    group.fadeDuration = 0.2f;
    // Switched off only after its text and fade group are in place; the HUD receives the group,
    // not the image, to bring it up with a 0.2 fade.
    warning.Owner().SetActive(false);
    hud->openedDoorIndicator = &group;

    MoneyLabel(root, *result_.wallet);
    RaiseInteractiveUi(root, bus_);
  }

  // Markers and interaction controls never cover a HUD's controls.
  void KeepOffHuds() {
    // Either HUD may be absent, so its slot holds null and is skipped in the loop.
    for (SceneObject* hud :
         {FindIn<FPSCanvas>(scene_) ? &FindIn<FPSCanvas>(scene_)->Owner() : nullptr,
          FindIn<CarCanvas>(scene_) ? &FindIn<CarCanvas>(scene_)->Owner() : nullptr}) {
      if (!hud) {
        continue;
      }
      // Every control goes into both lists, one for the markers and one for the interaction
      // controls. The lists are filled once, so a control added to a HUD after this step is not in
      // them.
      for (const engine::Ref<engine::RectTransform>& control : content::HudControls(*hud)) {
        markers_->keepOut.push_back(control);
        canvas_->keepOut.push_back(control);
      }
    }
  }

  void GasStations() {
    // Without pumps there is no marker, counter, cashier or dialog canvas either, and the result's
    // station list stays empty.
    if (options_.gasPumps.empty()) {
      return;
    }
    SceneObject& stationMark = scene_.CreateObject("GasStationMarker");
    stationMark.transform.SetPosition(options_.gasStation.position + Vector3{0, 3, 0});
    MarkerFitting::FitMarker(stationMark, CityCarsSetup::GAS_STATION_PLACE_TEXT);
    SceneObject& counter = scene_.CreateObject("GasCounter");
    counter.transform.SetPositionAndRotation(options_.gasCounter.position,
                                             Yaw(options_.gasCounter.yaw));
    // A template that is not found leaves the counter without a figure, and the rest of the
    // station is still built.
    if (SceneObject* cashier = engine::TemplateLibrary::Get(options_.cashierTemplate)) {
      SceneObject& figure = engine::Instantiate(*cashier, &counter.transform);
      // The figure stands 1.5 behind the counter's origin. The cashier markers use the same -1.5
      // at a height of 2.2, so they hang above it; move them together.
      figure.transform.SetLocalPosition({0, 0, -1.5f});
      // Clears any turn the template carries, so the figure faces the way the counter does.
      figure.transform.SetLocalRotation(engine::Quaternion::Identity());
    }
    SceneObject& ui = ui_.canvas(scene_, "GasStationUI");
    // Over the HUDs, whose drag surfaces cover the screen.
    ui.GetComponent<engine::Canvas>()->sortingOrder = DIALOG_SORTING_ORDER;
    for (size_t i = 0; i < options_.gasPumps.size(); ++i) {
      // An empty slot is skipped but still uses up its number: pumps A, none, C give
      // PaymentPlace_0 and PaymentPlace_2, while the station list has two entries. An index in
      // that list is therefore not always a pump's index in the options.
      if (SceneObject* pump = options_.gasPumps[i]) {
        result_.stations.push_back(Station(*pump, counter, ui, static_cast<int>(i)));
      }
    }
  }

  GasStation* Station(SceneObject& pump, SceneObject& counter, SceneObject& ui, int index) {
    // The pistol is looked up by its path in the pump's hierarchy, so renaming a node there breaks
    // the link. The check comes before anything is created, so a pump without a pistol gets no
    // half-built station, and null is returned for it.
    engine::Transform* pistolTransform = pump.transform.Find("Holster/Pistol");
    if (!pistolTransform) {
      return nullptr;
    }
    SceneObject& pistol = pistolTransform->Owner();
    // The station is a child of the pump with no offset, so the places and the hose below are laid
    // out in the pump's own space.
    SceneObject& root = Child(pump, "Station");
    auto& station = root.AddComponent<GasStation>();
    station.pistol = &pistol;
    station.titleTextId = std::string(CityCarsSetup::GAS_TITLE_TEXT);
    station.openGasTankTextId = std::string(CityCarsSetup::GAS_OPEN_TANK_TEXT);
    station.notEnoughMoneyTextId = std::string(CityCarsSetup::NOT_ENOUGH_MONEY_TEXT);
    station.putPistolTargetTextId = std::string(CityCarsSetup::PUT_PISTOL_TEXT);
    station.getPistolTargetTextId = std::string(CityCarsSetup::GET_PISTOL_TEXT);

    // The pump's pistol: its touch control, its hose and its marker.
    SceneObject& thumbObject = Child(pistol, "PistolThumb");
    // The touch control sits on a child with a layer of its own, so the layer masks can pick it
    // out while the pistol keeps its layer.
    thumbObject.SetLayer(options_.thumbLayer);
    auto& sphere = thumbObject.AddComponent<engine::SphereCollider>();
    // As a trigger the sphere can be detected without pushing anything, which matters because it
    // travels with the pistol.
    sphere.SetIsTrigger(true);
    sphere.SetRadius(ThumbFitting::PART_THUMB_RADIUS);
    auto& thumb = thumbObject.AddComponent<ButtonThumb>();
    thumb.useCustomColor = true;
    thumb.customColor = {1, 0.8f, 0.2f, 1};
    thumb.buttonSprite = content::HudSprite(content::HudIcon::NOZZLE, true);
    thumb.onClick.AddPersistentListener(Ref<GasStation>(&station), &GasStation::OnPistolClick);
    station.pistolThumb = &thumb;
    // Either lookup may give null when a model lacks its anchor; Hose then does nothing and the
    // station goes on without one.
    Hose(root, pump.transform.Find("HoseAnchor"), pistol.transform.Find("HoseAnchor"));
    // A child of the pistol, half a unit above it, so the marker follows wherever the pistol is
    // carried.
    station.pistolTarget = &MarkerFitting::FitMarker(Child(pistol, "PistolMarker", {0, 0.5f, 0}),
                                                     CityCarsSetup::PUT_PISTOL_TEXT, false);
    station.gasPistolThrowed = &ThrownPistol(root, pistol);

    // The car place in front of the pump and the payment place at the counter.
    SceneObject& carPlace = Child(root, "CarPlace", CAR_PLACE_OFFSET);
    carPlace.SetLayer(options_.placeZoneLayer);
    auto& carBox = carPlace.AddComponent<engine::BoxCollider>();
    carBox.SetIsTrigger(true);
    carBox.SetSize(CAR_PLACE_SIZE);
    auto& carTrigger = carPlace.AddComponent<TriggerInvoker>();
    carTrigger.type = TriggerInvoker::Type::LAYER;
    // Cars are recognised by their layer, while the payment place goes by the \"Player\" tag.
    // Changing the layer of the player's car without this option would leave the station blind to
    // it.
    carTrigger.mask = engine::LayerMask::Of(options_.playerCarLayer);
    // Enter and exit call one method with a fixed true or false, so the station learns of arrival
    // and departure in the same place.
    carTrigger.enter.AddPersistentListener(Ref<GasStation>(&station), &GasStation::OnCarInPlace,
                                           true);
    carTrigger.exit.AddPersistentListener(Ref<GasStation>(&station), &GasStation::OnCarInPlace,
                                          false);
    FloorMark(carPlace, {CAR_PLACE_SIZE.x, CAR_PLACE_SIZE.z}, CAR_PLACE_COLOR);
    station.carPlaceCollider = &carBox;
    // Looked up in the place's subtree, so it must come after FloorMark, which adds the mark that
    // is to be found.
    station.carPlaceIndicator = carPlace.GetComponentInChildren<engine::MeshRenderer>();

    // All pumps' payment places share one spot at the counter, at half the box height so that it
    // reaches from 0 to 2.5. Each has its own trigger and reports only to its own station, so a
    // player who steps in is announced to every station at once.
    SceneObject& payPlace = Child(counter, "PaymentPlace_" + std::to_string(index), {0, 1.25f, 1});
    payPlace.SetLayer(options_.placeZoneLayer);
    auto& payBox = payPlace.AddComponent<engine::BoxCollider>();
    payBox.SetIsTrigger(true);
    payBox.SetSize(PAY_PLACE_SIZE);
    auto& payTrigger = payPlace.AddComponent<TriggerInvoker>();
    payTrigger.type = TriggerInvoker::Type::TAG;
    payTrigger.tagName = "Player";
    payTrigger.enter.AddPersistentListener(Ref<GasStation>(&station),
                                           &GasStation::OnPlayerInPaymentPlace, true);
    payTrigger.exit.AddPersistentListener(Ref<GasStation>(&station),
                                          &GasStation::OnPlayerInPaymentPlace, false);
    FloorMark(payPlace, {PAY_PLACE_SIZE.x, PAY_PLACE_SIZE.z}, PAY_PLACE_COLOR);
    station.paymentPlaceCollider = &payBox;
    station.paymentPlaceIndicator = payPlace.GetComponentInChildren<engine::MeshRenderer>();
    station.girlTarget = &MarkerFitting::FitMarker(
        Child(counter, "CashierMarker_" + std::to_string(index), {0, 2.2f, -1.5f}),
        CityCarsSetup::PAY_HERE_TEXT);

    // The station gets its own dialog on the canvas that all stations share.
    station.paymentDialog = &Dialog(ui, index);
    return &station;
  }

  void Hose(SceneObject& station, engine::Transform* from, engine::Transform* to) {
    // Both ends are needed, so a single missing anchor means no hose at all rather than one
    // hanging loose.
    if (!from || !to) {
      return;
    }
    auto& rope = Child(station, "Hose").AddComponent<kits::Rope>();
    rope.startAnchor = &from->Owner();
    rope.endAnchor = &to->Owner();
    // Ten segments over a length of 4 make each about 0.4 long; a longer hose with the same count
    // bends more coarsely.
    rope.segmentCount = 10;
    // Long enough to reach a car's filler; it must not shove the car it is carried to.
    rope.length = HOSE_LENGTH;
    rope.segmentColliders = false;
    // It lies on the ground and along the car, never through them.
    rope.blockers = options_.hoseBlockers;
    rope.material = engine::Material::Colored({0.08f, 0.08f, 0.08f, 1}, "Hose");
  }

  // A copy of the pump pistol that can fall: hidden until a car drives off with the pistol.
  SceneObject& ThrownPistol(SceneObject& station, SceneObject& pistol) {
    SceneObject& thrown = Child(station, "ThrownPistol");
    // Only direct children that have a mesh renderer of their own are copied, which takes the
    // visible parts and leaves out helpers such as PistolThumb. The copy therefore brings no
    // second control that would call the pump's station.
    for (engine::Transform* part : pistol.transform.Children()) {
      if (part->Owner().GetComponent<engine::MeshRenderer>()) {
        engine::SceneObject& copy = engine::Instantiate(part->Owner(), &thrown.transform);
        // The copy hangs under a new parent, so its place relative to the pistol is set again to
        // keep the shape together.
        copy.transform.SetLocalPosition(part->LocalPosition());
      }
    }
    // Kinematic at first, so gravity does not move it until the body is released.
    thrown.AddComponent<engine::RigidBody>().SetIsKinematic(true);
    thrown.AddComponent<engine::BoxCollider>().SetSize({0.06f, 0.16f, 0.25f});
    auto& gasPistol = thrown.AddComponent<GasPistol>();
    SceneObject& spot = Child(thrown, "ThrownPistolThumb");
    spot.SetLayer(options_.thumbLayer);
    auto& sphere = spot.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(ThumbFitting::PART_THUMB_RADIUS);
    auto& thumb = spot.AddComponent<ButtonThumb>();
    // Unlike the thumb on the pump's pistol, this one has no click listener here: it is attached
    // to the GasPistol, whose interaction event is bound to Hide, so picking the fallen pistol up
    // makes it vanish.
    thumb.attachedObject = &gasPistol;
    thumb.buttonSprite = content::HudSprite(content::HudIcon::NOZZLE, true);
    gasPistol.onInteract.AddPersistentListener(Ref<GasPistol>(&gasPistol), &GasPistol::Hide);
    // Each time the object is enabled again it is reset first, so a second drive-off does not
    // start from where the last fall ended.
    thrown.AddComponent<ObjectEvents>().onEnabled.AddPersistentListener(Ref<GasPistol>(&gasPistol),
                                                                        &GasPistol::Reset);
    return thrown;
  }

  GasStationPaymentDialog& Dialog(SceneObject& ui, int index) {
    // All dialogs lie at the centre of the shared canvas, one over another, and differ only in the
    // number in their name.
    engine::Image& panel = ui_.image(ui, "PaymentDialog_" + std::to_string(index),
                                     ui_.anchored({0.5f, 0.5f}, {420, 220}, {0, 0}), DIALOG_COLOR);
    Label(ui_, panel.Owner(), "Title", ui_.anchored({0.5f, 1}, {400, 40}, {0, -35}),
          CityCarsSetup::GAS_TITLE_TEXT, 28);
    // Captioned as the dealer's price is, so the number reads as what the tank costs.
    Label(ui_, panel.Owner(), "PriceCaption", ui_.anchored({0.5f, 0.5f}, {400, 28}, {0, 42}),
          CityCarsSetup::GAS_PRICE_TEXT, 20);
    // The empty id keeps this text out of localisation, and the dialog gets the pointer to write
    // the sum.
    engine::Text& price =
        Label(ui_, panel.Owner(), "Price", ui_.anchored({0.5f, 0.5f}, {400, 40}, {0, 6}), "", 30);
    // Measured from the centre of the panel, which is 220 high, the button's middle is at -110 +
    // 50 = -60 and it spans -92 to -28. The price spans -14 to 26 and its caption 28 to 56, so the
    // three stay apart.
    engine::Button& pay = ui_.button(
        panel.Owner(), "Pay", ui_.anchored({0.5f, 0}, {240, 64}, {0, 50}), CityCarsSetup::PAY_TEXT);
    auto& dialog = panel.Owner().AddComponent<GasStationPaymentDialog>();
    dialog.priceText = &price;
    dialog.group = &panel.Owner().AddComponent<GUIGroup>();
    pay.onClick.AddPersistentListener(Ref<GasStationPaymentDialog>(&dialog),
                                      &GasStationPaymentDialog::OnButtonClick);
    // Hidden only after the price, the group and the button are linked, so whatever opens it finds
    // it complete.
    panel.Owner().SetActive(false);
    return dialog;
  }

  engine::Scene& scene_;
  const CityCarsSetup::Options& options_;
  const CityUiKit& ui_;
  // Stays null when the scene has no bus, and RaiseInteractiveUi checks for that. The two pointers
  // below are set in Run before their first use and are not checked.
  GlobalEventsBehaviour* bus_ = nullptr;
  InteractiveCanvas* canvas_ = nullptr;
  CameraTargetManager* markers_ = nullptr;
  CityCarsSetup::Result result_;
};

}  // namespace

CityCarsSetup::Result CityCarsSetup::Wire(engine::Scene& scene, const Options& options,
                                          const CityUiKit& ui) {
  // The worker is a temporary and is gone when this returns. No listener refers to it, only to the
  // components it made or found, and the result is handed back by value.
  return Wiring(scene, options, ui).Run();
}

}  // namespace game
