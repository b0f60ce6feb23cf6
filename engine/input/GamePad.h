// The controls of a game pad in the controller layer's standard layout. The enumerators follow
// that layer's numbering, so the app converts its button and axis numbers by a plain cast.
// Stick axes run from -1 to 1 with y positive up; triggers run from 0 to 1.
#pragma once

namespace engine {

enum class PadButton {
  A,
  B,
  X,
  Y,
  BACK,
  GUIDE,
  START,
  LEFT_STICK,
  RIGHT_STICK,
  LEFT_SHOULDER,
  RIGHT_SHOULDER,
  DPAD_UP,
  DPAD_DOWN,
  DPAD_LEFT,
  DPAD_RIGHT,
  COUNT
};

enum class PadAxis { LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT, COUNT };

enum class PadStick { LEFT, RIGHT };

}  // namespace engine
