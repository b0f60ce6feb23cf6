/*
 * Stores which keys and pad controls answer to each action name. Buttons and directions live in
 * separate maps, so one name may exist in both; the state of the controls is not consulted here.
 */
#include "engine/input/InputActions.h"

namespace engine {

InputActions InputActions::Defaults() {
  InputActions actions;
  // Repeated calls with one name add alternatives to it and do not replace earlier ones.
  actions.BindDirection("move", {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D});
  actions.BindDirection(
      "move", {KeyCode::UP_ARROW, KeyCode::DOWN_ARROW, KeyCode::LEFT_ARROW, KeyCode::RIGHT_ARROW});
  actions.BindDirection("move", PadStick::LEFT);
  actions.BindDirection("look", PadStick::RIGHT);
  actions.BindButton("submit", KeyCode::RETURN);
  actions.BindButton("submit", KeyCode::SPACE);
  actions.BindButton("submit", PadButton::A);
  actions.BindButton("cancel", KeyCode::ESCAPE);
  actions.BindButton("cancel", PadButton::B);
  return actions;
}

void InputActions::BindButton(std::string_view action, KeyCode key) {
  buttons_[std::string(action)].keys.push_back(key);
}

void InputActions::BindButton(std::string_view action, PadButton button) {
  buttons_[std::string(action)].padButtons.push_back(button);
}

// Duplicates are kept, and since directions are summed, a quad bound twice counts twice before the
// clamp.
void InputActions::BindDirection(std::string_view action, KeyQuad keys) {
  directions_[std::string(action)].keys.push_back(keys);
}

void InputActions::BindDirection(std::string_view action, PadStick stick) {
  directions_[std::string(action)].sticks.push_back(stick);
}

// Removes the name from both maps; an unknown name changes nothing.
void InputActions::Unbind(std::string_view action) {
  if (auto it = buttons_.find(action); it != buttons_.end()) {
    buttons_.erase(it);
  }
  if (auto it = directions_.find(action); it != directions_.end()) {
    directions_.erase(it);
  }
}

// The pointer stays valid while other actions are added, as map nodes do not move, but not after
// Unbind of this action.
const InputActions::ButtonBinding* InputActions::FindButton(std::string_view action) const {
  auto it = buttons_.find(action);
  return it == buttons_.end() ? nullptr : &it->second;
}

const InputActions::DirectionBinding* InputActions::FindDirection(std::string_view action) const {
  auto it = directions_.find(action);
  return it == directions_.end() ? nullptr : &it->second;
}

}  // namespace engine
