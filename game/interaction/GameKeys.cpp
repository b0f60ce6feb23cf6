/*
 * Fills an action map with the game's default keys and pad buttons, two calls for an action that
 * has both.
 */
#include "game/interaction/GameKeys.h"

#include "engine/input/InputActions.h"

namespace game {

using engine::KeyCode;
using engine::PadButton;

void GameKeys::BindDefaults(engine::InputActions& actions) {
  // INTERACT stands for the whole set: once it is bound, a repeated call adds nothing, and no
  // other action here gets its default either.
  if (actions.FindButton(INTERACT) != nullptr) {
    return;
  }
  actions.BindButton(INTERACT, KeyCode::F);
  actions.BindButton(INTERACT, PadButton::Y);
  actions.BindButton(HORN, KeyCode::H);
  actions.BindButton(HORN, PadButton::LEFT_STICK);
  actions.BindButton(LIGHTS, KeyCode::L);
  actions.BindButton(LIGHTS, PadButton::DPAD_UP);
  actions.BindButton(LEFT_BLINKER, KeyCode::Z);
  actions.BindButton(RIGHT_BLINKER, KeyCode::X);
  actions.BindButton(HAZARD, KeyCode::V);
  actions.BindButton(HAZARD, PadButton::DPAD_DOWN);
  actions.BindButton(FIRE, KeyCode::R);
  actions.BindButton(FIRE, PadButton::X);
  actions.BindButton(MISSION_START, KeyCode::RETURN);
  actions.BindButton(MISSION_LEAVE, KeyCode::BACKSPACE);
}

}  // namespace game
