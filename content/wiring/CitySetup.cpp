/*
 * Turns a built city scene into a playable one: it adds the walker, the car camera, the two HUDs,
 * the pause menu and the object that holds the game's shared components, and then picks the car
 * the player starts with. That shared object comes before them, because the buttons and start-up
 * events are bound to its components. What the scene already has, such as a car camera, a text
 * manager or a car's seat, is kept and only added when absent. The main menu gets a much smaller
 * set, just the timer and the pause.
 */
#include "content/wiring/CitySetup.h"

#include <vector>

#include "content/templates/CarBodyFitting.h"
#include "content/templates/CarSeatFitting.h"
#include "content/ui/HudLayout.h"
#include "content/ui/HudParts.h"
#include "engine/audio/AudioListener.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchEmulator.h"
#include "game/city/EnterExitKey.h"
#include "game/core/BackButton.h"
#include "game/core/GamePause.h"
#include "game/core/GameState.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEventsBehaviour.h"
#include "game/core/PlayerSeat.h"
#include "game/core/TimedEvents.h"
#include "game/interaction/CameraHolder.h"
#include "game/interaction/VirtualJoistick.h"
#include "game/ownership/CarStateHolder.h"
#include "game/population/WalkerObstacle.h"
#include "game/ui/TextLocalizationManager.h"
#include "kits/character/CharacterMotor.h"
#include "kits/character/LookController.h"
#include "kits/vehicle/DashboardInput.h"

namespace game {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;

// The still camera the city is built with gives way to the walker's and the car's.
constexpr const char* STILL_CAMERA = "Main Camera";
// Above the mission panels, which are sorted at 6, so the open menu covers them.
constexpr int PAUSE_CANVAS_ORDER = 10;
// Metres beyond the walker's body that pedestrians keep clear of.
constexpr float WALKER_CLEARANCE = 0.15f;
constexpr engine::Color JOYSTICK_BASE_COLOR{1, 1, 1, 0.55f};
constexpr engine::Color KNOB_COLOR{1, 1, 1, 0.75f};
constexpr engine::Color PANEL_COLOR{0, 0, 0, 0.6f};
constexpr engine::Color GAUGE_COLOR{0.1f, 0.1f, 0.12f, 0.7f};

// Returns a snapshot of the objects under each root, so callers can add objects or components
// while they loop, as PlayerCars does. The scene is taken as const but the objects come back
// writable, hence the const_cast.
std::vector<SceneObject*> ObjectsOf(const engine::Scene& scene) {
  std::vector<SceneObject*> objects;
  for (SceneObject* root : scene.Roots()) {
    root->VisitSubtree(true, [&](const SceneObject& o) {
      objects.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
  }
  return objects;
}

// First match in scene order, or null. Each call walks the scene again, which is fine for set-up
// but costly in a per-frame path.
template <class T>
T* FindInScene(const engine::Scene& scene) {
  for (SceneObject* object : ObjectsOf(scene)) {
    if (T* found = object->GetComponent<T>()) {
      return found;
    }
  }
  return nullptr;
}

// The HUD's pause button, which the back key presses too.
void PauseButton(SceneObject& hud, GamePause& pause) {
  engine::Button& button = content::AddIconButton(
      hud, "Pause", content::hud::Layout(content::hud::PAUSE), content::HudIcon::PAUSE);
  button.onClick.AddPersistentListener(Ref<GamePause>(&pause), &GamePause::SetPause, true);
  button.Owner().AddComponent<BackButton>();
}

class Wiring {
 public:
  Wiring(engine::Scene& scene, const CitySetup::Options& options, const CityUiKit& ui)
      : scene_(scene), options_(options), ui_(ui) {}

  // The steps depend on their order: the pointers to the seat, controller, bus and pause have to
  // be set before the HUD, menu and car steps that use them.
  GameController& Run() {
    if (SceneObject* still = scene_.FindObject(STILL_CAMERA)) {
      still->SetActive(false);
    }
    // The panels' labels come from the text tables.
    if (FindInScene<TextLocalizationManager>(scene_) == nullptr) {
      scene_.CreateObject("Localization").AddComponent<TextLocalizationManager>();
    }
    SceneObject& game = scene_.CreateObject("Game");
    seat_ = &game.AddComponent<PlayerSeat>();
    controller_ = &game.AddComponent<GameController>();
    game.AddComponent<EnterExitKey>();
    bus_ = &game.AddComponent<GlobalEventsBehaviour>();
    game.AddComponent<GameTimer>();
    pause_ = &game.AddComponent<GamePause>();
    // Once every component of the scene has started: the stored settings reach the cars, and
    // the interaction canvas (listening by then) is told to show.
    auto& atStart = game.AddComponent<TimedEvents>();
    atStart.duration = 0;
    atStart.onFinish.AddPersistentListener(Ref<GameController>(controller_),
                                           &GameController::OnUpdateGameSettings);
    atStart.onFinish.AddPersistentListener(Ref<GlobalEventsBehaviour>(bus_),
                                           &GlobalEventsBehaviour::SetInteractiveUIVisible, true);
    // New settings reach the cars when the settings panel closes.
    if (GameSettings* settings = FindInScene<GameSettings>(scene_)) {
      settings->onClose.AddPersistentListener(Ref<GameController>(controller_),
                                              &GameController::OnUpdateGameSettings);
    }
    Walker();
    CarCamera();
    WalkingHud();
    CarHud();
    PausePanel();
    PlayerCars();
    return *controller_;
  }

 private:
  void Walker() {
    SceneObject& walker = scene_.CreateObject("Player");
    walker.SetTag("Player");
    walker.SetLayer(options_.playerLayer);
    walker.transform.SetPositionAndRotation(
        options_.playerStart, engine::Quaternion::Euler(0, options_.playerStartYaw, 0));
    auto& motor = walker.AddComponent<kits::CharacterMotor>();
    motor.groundLayers = options_.walkerGround;
    // Pedestrians step round the walker on the pavement, standing or walking, rather than
    // pushing into him.
    auto& obstacle = walker.AddComponent<engine::NavMeshObstacle>();
    obstacle.SetShape(engine::NavObstacleShape::CAPSULE);
    // The size is read from the motor just added, so a change of its defaults carries over here.
    // It is copied once: resizing the motor later does not resize the obstacle.
    obstacle.SetRadius(motor.radius + WALKER_CLEARANCE);
    obstacle.SetHeight(motor.height);
    // The walker's origin is at his feet, so the capsule is lifted by half its height.
    obstacle.SetCenter({0, motor.height / 2, 0});
    // Starts off, so pedestrians take no notice of it until it is enabled while the game runs.
    obstacle.SetEnabled(false);
    walker.AddComponent<WalkerObstacle>().areaMask = options_.walkerObstacleAreas;
    walker.AddComponent<kits::LookController>();
    walker.AddComponent<FPSInputController>();
    walker.AddComponent<engine::AudioListener>();
  }

  void CarCamera() {
    kits::CarCamera* camera = FindInScene<kits::CarCamera>(scene_);
    // Reuses the scene's camera if there is one, else makes it, so the CameraHolder below always
    // gets a real one.
    if (camera == nullptr) {
      camera = &scene_.CreateObject("CarCamera").AddComponent<kits::CarCamera>();
    }
    if (camera->Owner().GetComponent<engine::AudioListener>() == nullptr) {
      camera->Owner().AddComponent<engine::AudioListener>();
    }
    scene_.CreateObject("CameraHolder").AddComponent<CameraHolder>().camera = camera;
  }

  void WalkingHud() {
    SceneObject& hud = ui_.canvas(scene_, "WalkingHud");
    auto& canvas = hud.AddComponent<FPSCanvas>();
    SceneObject& stick = ui_.element(hud, "Joystick", engine::RectLayout::Stretch());
    auto& joystick = stick.AddComponent<VirtualJoistick>();
    // A round base with a round knob.
    engine::Image& base =
        ui_.image(stick, "Base", content::hud::Layout(content::hud::JOYSTICK), JOYSTICK_BASE_COLOR);
    base.sprite = content::HudSprite(content::HudIcon::RING);
    engine::Image& knob =
        ui_.image(base.Owner(), "Knob", content::hud::Layout(content::hud::KNOB_SIZE), KNOB_COLOR);
    knob.sprite = content::HudSprite(content::HudIcon::DISC);
    knob.raycastTarget = false;
    joystick.joistick = base.Owner().GetComponent<engine::RectTransform>();
    joystick.thumb = knob.Owner().GetComponent<engine::RectTransform>();
    joystick.onPositionUpdate.AddPersistentListener(Ref<FPSCanvas>(&canvas), &FPSCanvas::OnMove);
    // Keys act as a touch on the stick, so keyboard movement takes the same path as a finger:
    // joystick, onPositionUpdate, FPSCanvas::OnMove.
    auto& keys = base.Owner().AddComponent<engine::TouchEmulator>();
    keys.action = "move";
    keys.mode = engine::TouchEmulationMode::STICK;
    PauseButton(hud, *pause_);
  }

  void CarHud() {
    SceneObject& hud = ui_.canvas(scene_, "CarHud");
    hud.AddComponent<CarCanvas>();
    // Stretched over the whole canvas and created before the gauge images, which therefore lie on
    // top of it. They are taken out of raycasts so that they do not block touches meant for the
    // dashboard.
    ui_.element(hud, "Dashboard", engine::RectLayout::Stretch())
        .AddComponent<kits::DashboardInput>();
    // The fuel gauge, labelled by the pump's symbol.
    engine::Image& fuelIcon = ui_.image(
        hud, "FuelIcon", content::hud::Layout(content::hud::FUEL_ICON), content::HUD_SYMBOL_COLOR);
    fuelIcon.sprite = content::HudSprite(content::HudIcon::FUEL);
    fuelIcon.raycastTarget = false;
    engine::Image& gauge =
        ui_.image(hud, "FuelGauge", content::hud::Layout(content::hud::FUEL_GAUGE), GAUGE_COLOR);
    gauge.raycastTarget = false;
    engine::Image& fill =
        ui_.image(gauge.Owner(), "Fill", engine::RectLayout::Stretch(), engine::Color::White());
    fill.raycastTarget = false;
    CarBodyFitting::FitFuelGauge(gauge.Owner(), fill, nullptr);
    PauseButton(hud, *pause_);
  }

  void PausePanel() {
    SceneObject& canvas = ui_.canvas(scene_, "PauseMenu");
    canvas.GetComponent<engine::Canvas>()->sortingOrder = PAUSE_CANVAS_ORDER;
    // Covers the screen and keeps taking touches, so the HUD underneath cannot be pressed while
    // the menu is open.
    engine::Image& panel =
        ui_.image(canvas, "PausePanel", engine::RectLayout::Stretch(), PANEL_COLOR);
    pause_->pauseUI = panel.Owner().GetComponent<engine::RectTransform>();
    const Vector2 size{320, 72};
    engine::Button& resume =
        ui_.button(panel.Owner(), "Resume", ui_.anchored({0.5f, 0.5f}, size, {0, 100}),
                   CitySetup::RESUME_TEXT);
    resume.onClick.AddPersistentListener(Ref<GamePause>(pause_), &GamePause::SetPause, false);
    // The back key also presses the HUD's pause button, so one key both opens and closes the menu.
    resume.Owner().AddComponent<BackButton>();
    engine::Button& restart =
        ui_.button(panel.Owner(), "Restart", ui_.anchored({0.5f, 0.5f}, size, {0, 0}),
                   CitySetup::RESTART_TEXT);
    restart.onClick.AddPersistentListener(Ref<GlobalEventsBehaviour>(bus_),
                                          &GlobalEventsBehaviour::OnRestartPressed);
    engine::Button& menu =
        ui_.button(panel.Owner(), "MainMenu", ui_.anchored({0.5f, 0.5f}, size, {0, -100}),
                   CitySetup::MAIN_MENU_TEXT);
    menu.onClick.AddPersistentListener(Ref<GlobalEventsBehaviour>(bus_),
                                       &GlobalEventsBehaviour::SwitchScene,
                                       CitySetup::MAIN_MENU_SCENE);
  }

  // The current car: the stored default car when it stands here, else the first player car.
  void PlayerCars() {
    const std::string defaultCar = GameState::DefaultCar();
    for (SceneObject* object : ObjectsOf(scene_)) {
      // Both tests are needed: parts of a car can share its layer without being a car, and a
      // controller on another layer belongs to a car that is not the player's.
      if (object->Layer() != options_.playerCarLayer ||
          object->GetComponent<kits::CarController>() == nullptr) {
        continue;
      }
      // Fits a seat only where there is none, so a car that came with one is not fitted twice.
      if (object->GetComponent<EnterExitCar>() == nullptr) {
        CarSeatFitting::FitSeat(*object);
      }
      const CarStateHolder* holder = object->GetComponent<CarStateHolder>();
      // The stored id must be non-empty, otherwise a car whose own id is empty would count as the
      // default when nothing is stored.
      const bool isDefault = holder != nullptr && holder->state && !defaultCar.empty() &&
                             holder->state->id == defaultCar;
      // The first car found is a fallback, and the default replaces it whenever it turns up. With
      // cars A, B, C and B as the default, A is taken, B replaces it and C changes nothing. With
      // no default present A stays; with no player car at all this step leaves the seat as it was.
      if (!seat_->car || isDefault) {
        seat_->car = object;
      }
    }
  }

  engine::Scene& scene_;
  const CitySetup::Options& options_;
  const CityUiKit& ui_;
  // This and the three pointers below are null until Run sets them; the scene owns the components.
  PlayerSeat* seat_ = nullptr;
  GameController* controller_ = nullptr;
  GlobalEventsBehaviour* bus_ = nullptr;
  GamePause* pause_ = nullptr;
};

}  // namespace

void CitySetup::WireMainMenu(engine::Scene& scene) {
  SceneObject& game = scene.CreateObject("Game");
  game.AddComponent<GameTimer>();
  game.AddComponent<GamePause>();
}

GameController& CitySetup::Wire(engine::Scene& scene, const Options& options, const CityUiKit& ui) {
  return Wiring(scene, options, ui).Run();
}

}  // namespace game
