// Reads of the current engine's input state for game code: Input::GetKey(KeyCode::Q),
// Input::Touches(), Input::BackKeyReleased(). Each read is of the frame that is running; see
// InputSystem for how state is fed and when it changes.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input/GamePad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
 public:
  static const std::vector<Touch>& Touches() { return System().Touches(); }
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  static bool GetKey(KeyCode key) { return System().GetKey(key); }
  static bool GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
  static bool GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
  static bool BackKeyReleased() { return System().BackKeyReleased(); }
  static bool GetButton(std::string_view action) { return System().GetButton(action); }
  static bool GetButtonDown(std::string_view action) { return System().GetButtonDown(action); }
  static bool GetButtonUp(std::string_view action) { return System().GetButtonUp(action); }
  static Vector2 GetDirection(std::string_view action) { return System().GetDirection(action); }
  static Vector2 MousePosition() { return System().MousePosition(); }
  static float PinchDelta() { return System().PinchDelta(); }
  static Vector3 Acceleration() { return System().Acceleration(); }
  static bool HasFocus() { return System().HasFocus(); }
  // The on-screen keyboard is showing (a text field is being edited).
  static bool IsKeyboardVisible() { return System().TextInputActive(); }

 private:
  static InputSystem& System();
};

}  // namespace engine
