// Lets a keyboard or a game pad work an on-screen control by touching it: placed on a control,
// it holds an emulated touch on the control's centre while its button action is held (BUTTON),
// or on the control pushed toward its edge along its direction action (STICK, for a virtual
// joystick). The touch goes through the same input state and routing as a finger, in the
// frame the action changes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputSystem;

enum class TouchEmulationMode { BUTTON, STICK };

class TouchEmulator final : public Component {
 public:
  CITYDRIVE_COMPONENT(TouchEmulator)

  std::string action;
  TouchEmulationMode mode = TouchEmulationMode::BUTTON;
  // STICK: a full push reaches this fraction of half the control's width from its centre.
  float reach = 0.9f;

  bool IsTouching() const { return touching_; }
  int TouchId() const { return touchId_; }
  // Called by the UI once per frame in the input phase.
  void Emulate(InputSystem& input);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  int touchId_ = -1;
  bool touching_ = false;
  Vector2 last_;
};

}  // namespace engine
