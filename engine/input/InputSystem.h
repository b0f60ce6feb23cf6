// The input state of one engine: touches (the mouse is touch 0), keys, the game pad, the mouse
// wheel, tilt, application focus and pause, typed text and whether text input (the on-screen
// keyboard) is active. The app (from window events) and tests feed it through Inject*; what is
// fed is queued and becomes visible at the start of the next frame, in the order it was fed, so
// a press and a release fed together still count as one press in that frame.
#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/input/GamePad.h"
#include "engine/input/InputActions.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class MouseButton { LEFT, RIGHT, MIDDLE, COUNT };

class InputSystem final : public EngineSystem {
 public:
  // The mouse's left button stands in for this touch.
  static constexpr int MOUSE_TOUCH_ID = 0;
  // Touches made by on-screen control emulation (keyboard, pad) use ids from here on.
  static constexpr int EMULATED_TOUCH_ID = 1000;
  // One wheel notch as a pinch delta.
  static constexpr float WHEEL_PINCH_STEP = 0.1f;
  static constexpr int DEFAULT_SCREEN_WIDTH = 1280;
  static constexpr int DEFAULT_SCREEN_HEIGHT = 720;

  InputSystem();

  // The current engine's input system, added on first use.
  static InputSystem& Current();

  // Feeding. Touch ids are the app's finger ids (use ids other than MOUSE_TOUCH_ID).
  void InjectTouchDown(int id, Vector2 position);
  void InjectTouchMove(int id, Vector2 position);
  void InjectTouchUp(int id, Vector2 position);
  void InjectTouchCancel(int id);
  void InjectMouseMove(Vector2 position);
  void InjectMouseButton(MouseButton button, bool down);
  // Wheel notches; y positive away from the user.
  void InjectMouseWheel(Vector2 notches);
  void InjectKey(KeyCode key, bool down);
  void InjectPadConnected(bool connected);
  void InjectPadButton(PadButton button, bool down);
  void InjectPadAxis(PadAxis axis, float value);
  // UTF-8 text typed (a composed character or a pasted run).
  void InjectText(std::string utf8);
  void InjectFocus(bool focused);
  void InjectPause(bool paused);
  // Gravity-including acceleration in g, device axes; once fed, it replaces the desktop stand-in.
  void InjectAcceleration(Vector3 g);
  // Takes effect at once: layout reads it.
  void SetScreenSize(int width, int height);

  // Applies what was fed. The engine calls it at the start of each frame; any reader that runs
  // in the input phase may call EnsureFrame first, which does it once per frame.
  void OnInput() override { EnsureFrame(); }
  void EnsureFrame();
  void BeginFrame();

  // Touches present this frame, in the order they began.
  const std::vector<Touch>& Touches() const { return touches_; }
  const Touch* FindTouch(int fingerId) const;
  // Every pointer change of this frame in order (what UI routing consumes).
  const std::vector<PointerSample>& PointerSamples() const { return samples_; }
  // Emulated touches change the frame that is running (the UI routes them in the same frame).
  void EmulateTouch(int id, PointerAction action, Vector2 position);

  bool GetKey(KeyCode key) const { return keys_[Index(key)].held; }
  bool GetKeyDown(KeyCode key) const { return keys_[Index(key)].pressed; }
  bool GetKeyUp(KeyCode key) const { return keys_[Index(key)].released; }
  // Escape (the phone's back key) or the pad's back button released this frame.
  bool BackKeyReleased() const;

  bool PadConnected() const { return padConnected_; }
  bool GetPadButton(PadButton b) const { return pad_[Index(b)].held; }
  bool GetPadButtonDown(PadButton b) const { return pad_[Index(b)].pressed; }
  bool GetPadButtonUp(PadButton b) const { return pad_[Index(b)].released; }
  float GetPadAxis(PadAxis axis) const { return axes_[static_cast<int>(axis)]; }
  Vector2 GetPadStick(PadStick stick) const;

  Vector2 MousePosition() const { return mousePosition_; }
  bool GetMouseButton(MouseButton b) const { return mouse_[Index(b)].held; }
  bool GetMouseButtonDown(MouseButton b) const { return mouse_[Index(b)].pressed; }
  bool GetMouseButtonUp(MouseButton b) const { return mouse_[Index(b)].released; }
  Vector2 MouseWheel() const { return wheel_; }

  // Named actions (see InputActions).
  InputActions& Actions() { return actions_; }
  bool GetButton(std::string_view action) const;
  bool GetButtonDown(std::string_view action) const;
  bool GetButtonUp(std::string_view action) const;
  Vector2 GetDirection(std::string_view action) const;

  // Zoom change this frame: the relative change of the distance between the first two touches,
  // plus WHEEL_PINCH_STEP per wheel notch. Positive zooms in.
  float PinchDelta() const { return pinch_; }
  // Fed acceleration, or on a desktop the "move" action's x as a sideways tilt.
  Vector3 Acceleration() const;

  bool HasFocus() const { return focused_; }
  bool IsPaused() const { return paused_; }
  Event<bool> onFocusChanged;
  Event<bool> onPauseChanged;

  // Text typed this frame.
  const std::string& TextThisFrame() const { return text_; }
  // True while a text field is being edited: the on-screen keyboard is showing.
  bool TextInputActive() const { return textInputActive_; }
  void SetTextInputActive(bool active) { textInputActive_ = active; }

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

 private:
  struct ButtonState {
    bool held = false;
    bool heldAtFrameStart = false;
    bool pressed = false;
    bool released = false;
    void Set(bool down);
    void NewFrame();
  };
  struct TouchEvent {
    int id;
    PointerAction action;
    Vector2 position;
  };
  struct MouseMoveEvent {
    Vector2 position;
  };
  struct MouseButtonEvent {
    MouseButton button;
    bool down;
  };
  struct WheelEvent {
    Vector2 notches;
  };
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  struct PadConnectEvent {
    bool connected;
  };
  struct PadButtonEvent {
    PadButton button;
    bool down;
  };
  struct PadAxisEvent {
    PadAxis axis;
    float value;
  };
  struct TextEvent {
    std::string text;
  };
  struct FocusEvent {
    bool focused;
  };
  struct PauseEvent {
    bool paused;
  };
  struct AccelerationEvent {
    Vector3 g;
  };
  using Fed = std::variant<TouchEvent, MouseMoveEvent, MouseButtonEvent, WheelEvent, KeyEvent,
                           PadConnectEvent, PadButtonEvent, PadAxisEvent, TextEvent, FocusEvent,
                           PauseEvent, AccelerationEvent>;

  template <class E>
  static int Index(E e) {
    return static_cast<int>(e);
  }
  void Apply(const Fed& fed);
  void ApplyTouch(int id, PointerAction action, Vector2 position);
  void UpdatePinch();
  bool ButtonHeldAtStart(const InputActions::ButtonBinding& binding) const;

  std::vector<Fed> queue_;
  int64_t appliedFrame_ = -1;

  std::vector<Touch> touches_;
  std::vector<Vector2> touchStartOfFrame_;  // parallel to touches_
  std::vector<PointerSample> samples_;
  std::array<ButtonState, static_cast<int>(KeyCode::COUNT)> keys_{};
  std::array<ButtonState, static_cast<int>(PadButton::COUNT)> pad_{};
  std::array<float, static_cast<int>(PadAxis::COUNT)> axes_{};
  std::array<ButtonState, static_cast<int>(MouseButton::COUNT)> mouse_{};
  bool padConnected_ = false;
  Vector2 mousePosition_;
  Vector2 wheel_;
  float pinch_ = 0;
  bool hasAcceleration_ = false;
  Vector3 acceleration_;
  bool focused_ = true;
  bool paused_ = false;
  std::string text_;
  bool textInputActive_ = false;
  int screenWidth_ = DEFAULT_SCREEN_WIDTH;
  int screenHeight_ = DEFAULT_SCREEN_HEIGHT;
  InputActions actions_ = InputActions::Defaults();
};

}  // namespace engine
