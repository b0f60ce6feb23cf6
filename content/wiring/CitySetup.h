// The game's own objects of a city scene, wired while the scene is built (before it is live):
// the city controller with the enter-exit key, the bus behaviour, the clock, the pause with its
// panel, the walker at the player start, the car camera with its holder, the walking HUD (with
// the joystick, worked by the "move" keys through a touch emulator) and the car HUD (with the
// dashboard and the fuel gauge). The UI's look comes from the content's UI kit, so the city's
// panels match its menus. The stored settings are applied once everything has started and again
// whenever a settings panel of the scene closes. The current car is the player's car of the stored
// default id, else the first one; a player car whose template has no seat gets one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/city/GameController.h"

namespace game {

// How the city's panels are made, as the content makes its menus.
struct CityUiKit {
  // A rect of a size whose pivot sits at a position from an anchor point (parent fractions).
  std::function<engine::RectLayout(engine::Vector2 anchor, engine::Vector2 size,
                                   engine::Vector2 position)>
      anchored;
  std::function<engine::SceneObject&(engine::Scene&, std::string name)> canvas;
  std::function<engine::SceneObject&(engine::SceneObject& parent, std::string name,
                                     const engine::RectLayout&)>
      element;
  std::function<engine::Image&(engine::SceneObject& parent, std::string name,
                               const engine::RectLayout&, engine::Color)>
      image;
  // A button labelled from the text table by `textId`.
  std::function<engine::Button&(engine::SceneObject& parent, std::string name,
                                const engine::RectLayout&, std::string_view textId)>
      button;
};

class CitySetup {
 public:
  struct Options {
    engine::Vector3 playerStart;
    float playerStartYaw = 0;
    int playerLayer = 0;
    // Navigation areas on which pedestrians step round the walker.
    uint32_t walkerObstacleAreas = 0;
    // What the walker stands on and bumps into.
    engine::LayerMask walkerGround = engine::LayerMask::Everything();
    // The layer of the player's own cars.
    int playerCarLayer = 0;
  };

  // Text ids of the pause panel and the HUD buttons.
  static constexpr std::string_view PAUSE_TEXT = "ui_pause";
  static constexpr std::string_view RESUME_TEXT = "ui_resume";
  static constexpr std::string_view RESTART_TEXT = "ui_restart";
  static constexpr std::string_view MAIN_MENU_TEXT = "ui_main_menu";
  // Build index of the main menu.
  static constexpr int MAIN_MENU_SCENE = 0;

  static GameController& Wire(engine::Scene& scene, const Options& options, const CityUiKit& ui);
  // The main menu's clock and pause: the first launch is dated on the very first run, and a
  // city left while paused does not leave time stopped and the sound low in the menu.
  static void WireMainMenu(engine::Scene& scene);
};

}  // namespace game
