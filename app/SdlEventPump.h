// Turns the window system's events into engine input: keys, text, mouse (as touch 0, y flipped
// to the bottom-left origin), wheel, game pads, focus and drawable-size changes. Also reports
// what the window itself must act on: a quit request and the fullscreen key (F11, Alt+Enter).
#pragma once

union SDL_Event;

namespace engine {
class InputSystem;
}

namespace app {

class SdlEventPump {
 public:
  struct Requests {
    bool quit = false;
    bool toggleFullscreen = false;
    bool resized = false;
  };

  SdlEventPump();
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  // Drains every pending event into `input`. `drawableHeight` flips mouse y; `pixelScale` maps
  // window points to drawable pixels.
  Requests Pump(engine::InputSystem& input, int drawableHeight, float pixelScale);

 private:
  void Handle(const SDL_Event& event, engine::InputSystem& input, int drawableHeight,
              float pixelScale, Requests& requests);
  void OpenFirstPad(engine::InputSystem& input);

  void* pad_ = nullptr;  // SDL_GameController
  int padInstance_ = -1;
  bool textInput_ = false;
};

}  // namespace app
