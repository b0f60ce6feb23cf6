/*
 * Translates queued SDL events into calls on the engine's InputSystem. Pump first brings SDL's
 * text input mode in line with what the engine wants, then passes each event to Handle, which
 * injects it or marks it in the Requests returned to the caller. At most one game pad is open at a
 * time: pad_ holds it, padInstance_ identifies its events, and button and axis events from other
 * pads are dropped. The free functions convert SDL's keys, buttons and axis values to the
 * engine's.
 */
#include "app/SdlEventPump.h"

#include <SDL2/SDL.h>

#include "engine/input/InputSystem.h"

namespace app {

namespace {

using engine::KeyCode;

// Works on scancodes, which name physical key positions, so the mapping doesn't change with the
// keyboard layout. The range cases add an offset and so need KeyCode's letters, digits 1 to 9 and
// F keys to be consecutive, as SDL's are: SDL_SCANCODE_C lies 2 after A and gives KeyCode::A + 2.
KeyCode ToKeyCode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::ALPHA_1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    // SDL puts 0 after 9, outside the range handled above.
    case SDL_SCANCODE_0:
      return KeyCode::ALPHA_0;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::ESCAPE;
    case SDL_SCANCODE_RETURN:
      return KeyCode::RETURN;
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::RETURN;
    case SDL_SCANCODE_SPACE:
      return KeyCode::SPACE;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::BACKSPACE;
    case SDL_SCANCODE_TAB:
      return KeyCode::TAB;
    case SDL_SCANCODE_DELETE:
      return KeyCode::DELETE;
    case SDL_SCANCODE_INSERT:
      return KeyCode::INSERT;
    case SDL_SCANCODE_HOME:
      return KeyCode::HOME;
    case SDL_SCANCODE_END:
      return KeyCode::END;
    case SDL_SCANCODE_PAGEUP:
      return KeyCode::PAGE_UP;
    case SDL_SCANCODE_PAGEDOWN:
      return KeyCode::PAGE_DOWN;
    case SDL_SCANCODE_UP:
      return KeyCode::UP_ARROW;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DOWN_ARROW;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LEFT_ARROW;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RIGHT_ARROW;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LEFT_SHIFT;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RIGHT_SHIFT;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LEFT_CONTROL;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RIGHT_CONTROL;
    case SDL_SCANCODE_LALT:
      return KeyCode::LEFT_ALT;
    case SDL_SCANCODE_RALT:
      return KeyCode::RIGHT_ALT;
    case SDL_SCANCODE_MINUS:
      return KeyCode::MINUS;
    case SDL_SCANCODE_EQUALS:
      return KeyCode::EQUALS;
    case SDL_SCANCODE_COMMA:
      return KeyCode::COMMA;
    case SDL_SCANCODE_PERIOD:
      return KeyCode::PERIOD;
    case SDL_SCANCODE_SLASH:
      return KeyCode::SLASH;
    case SDL_SCANCODE_SEMICOLON:
      return KeyCode::SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
      return KeyCode::QUOTE;
    case SDL_SCANCODE_LEFTBRACKET:
      return KeyCode::LEFT_BRACKET;
    case SDL_SCANCODE_RIGHTBRACKET:
      return KeyCode::RIGHT_BRACKET;
    case SDL_SCANCODE_BACKSLASH:
      return KeyCode::BACKSLASH;
    case SDL_SCANCODE_GRAVE:
      return KeyCode::BACKQUOTE;
    // Handle drops NONE, so keys without a mapping don't reach the engine.
    default:
      return KeyCode::NONE;
  }
}

engine::MouseButton ToMouseButton(Uint8 button, bool& known) {
  known = true;
  switch (button) {
    case SDL_BUTTON_LEFT:
      return engine::MouseButton::LEFT;
    case SDL_BUTTON_RIGHT:
      return engine::MouseButton::RIGHT;
    case SDL_BUTTON_MIDDLE:
      return engine::MouseButton::MIDDLE;
    default:
      // LEFT is a filler here: the caller must test known first, or a side button would count as a
      // left click.
      known = false;
      return engine::MouseButton::LEFT;
  }
}

// SDL's stick axes run -32768..32767 with y down; the engine's run -1..1 with y up.
float AxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
  float v = raw / 32767.0f;
  // -32768 / 32767 is slightly below -1, so a fully pushed stick needs the clamp.
  v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
  return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

}  // namespace

SdlEventPump::SdlEventPump() {
  // SDL reports pads that are already plugged in as added events, so they are opened from Handle.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlEventPump::~SdlEventPump() {
  if (pad_) {
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEventPump::OpenFirstPad(engine::InputSystem& input) {
  // The !pad_ test makes this do nothing while a pad is open, so a second pad doesn't replace the
  // first.
  for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
    if (SDL_IsGameController(i)) {
      pad_ = SDL_GameControllerOpen(i);
      // Device indices shift as pads come and go; button, axis and removal events carry the
      // instance id, so that is what is kept.
      padInstance_ = SDL_JoystickInstanceID(
          SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad_)));
      input.InjectPadConnected(pad_ != nullptr);
    }
  }
}

SdlEventPump::Requests SdlEventPump::Pump(engine::InputSystem& input, int drawableHeight,
                                          float pixelScale) {
  // SDL is called on a change, not on each pump.
  if (input.TextInputActive() != textInput_) {
    textInput_ = input.TextInputActive();
    textInput_ ? SDL_StartTextInput() : SDL_StopTextInput();
  }
  Requests requests;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event, input, drawableHeight, pixelScale, requests);
  }
  return requests;
}

void SdlEventPump::Handle(const SDL_Event& e, engine::InputSystem& input, int drawableHeight,
                          float pixelScale, Requests& requests) {
  auto toScreen = [&](int x, int y) {
    // SDL measures y downwards in window points: with scale 2 and drawable height 1440, y = 100
    // becomes 1440 - 200 = 1240.
    return engine::Vector2{x * pixelScale, static_cast<float>(drawableHeight) - y * pixelScale};
  };
  switch (e.type) {
    case SDL_QUIT:
      requests.quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        requests.resized = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        input.InjectFocus(true);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.InjectFocus(false);
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        input.InjectPause(true);
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
        input.InjectPause(false);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      SDL_Scancode code = e.key.keysym.scancode;
      // Repeats are left out, else holding F11 would flip the mode over and over. The key press
      // itself still goes on to the engine below.
      if (down && !e.key.repeat &&
          (code == SDL_SCANCODE_F11 ||
           (code == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        requests.toggleFullscreen = true;
      }
      // A held key thus reaches the engine as one press and one release.
      if (e.key.repeat) {
        break;
      }
      if (KeyCode key = ToKeyCode(code); key != KeyCode::NONE) {
        input.InjectKey(key, down);
      }
      break;
    }
    case SDL_TEXTINPUT:
      input.InjectText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      input.InjectMouseMove(toScreen(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool known = false;
      engine::MouseButton button = ToMouseButton(e.button.button, known);
      if (known) {
        // The position goes first, so the click lands where the button event happened even if no
        // motion event came before it.
        input.InjectMouseMove(toScreen(e.button.x, e.button.y));
        input.InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      input.InjectMouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenFirstPad(input);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && e.cdevice.which == padInstance_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
        pad_ = nullptr;
        padInstance_ = -1;
        input.InjectPadConnected(false);
        // Another pad that is still plugged in takes over at once.
        OpenFirstPad(input);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which == padInstance_ &&
          e.cbutton.button < static_cast<int>(engine::PadButton::COUNT)) {
        // The number is cast unchanged, so PadButton must keep SDL's order; SDL buttons from COUNT
        // upwards are ignored.
        input.InjectPadButton(static_cast<engine::PadButton>(e.cbutton.button),
                              e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which == padInstance_ &&
          e.caxis.axis < static_cast<int>(engine::PadAxis::COUNT)) {
        auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        float value = AxisValue(axis, e.caxis.value);
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
          // Triggers rest at 0 and have no negative half, unlike the sticks.
          value = value < 0 ? 0 : value;
        }
        input.InjectPadAxis(static_cast<engine::PadAxis>(e.caxis.axis), value);
      }
      break;
    default:
      break;
  }
}

}  // namespace app
