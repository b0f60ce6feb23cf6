// Named actions over keys and pad controls, so the game asks for "horn" or "move" and a
// keyboard, a pad (and on-screen controls fed by them) all answer. A button action is held while
// any bound key or pad button is; a direction action sums its key quads and sticks (sticks with a
// radial dead zone) and is clamped to length 1. Unknown action names read as released / zero.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputActions {
 public:
  struct KeyQuad {
    KeyCode up, down, left, right;
  };
  struct ButtonBinding {
    std::vector<KeyCode> keys;
    std::vector<PadButton> padButtons;
  };
  struct DirectionBinding {
    std::vector<KeyQuad> keys;
    std::vector<PadStick> sticks;
  };

  static constexpr float STICK_DEAD_ZONE = 0.2f;

  // "move" (WASD, arrows, left stick), "look" (right stick), "submit" (Return, Space, pad A),
  // "cancel" (Escape, pad B).
  static InputActions Defaults();

  void BindButton(std::string_view action, KeyCode key);
  void BindButton(std::string_view action, PadButton button);
  void BindDirection(std::string_view action, KeyQuad keys);
  void BindDirection(std::string_view action, PadStick stick);
  void Unbind(std::string_view action);

  const ButtonBinding* FindButton(std::string_view action) const;
  const DirectionBinding* FindDirection(std::string_view action) const;

 private:
  std::map<std::string, ButtonBinding, std::less<>> buttons_;
  std::map<std::string, DirectionBinding, std::less<>> directions_;
};

}  // namespace engine
