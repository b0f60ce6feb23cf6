/*
 * Brings the input system up to the running frame before use.
 */
#include "engine/input/Input.h"

namespace engine {

InputSystem& Input::System() {
  InputSystem& system = InputSystem::Current();
  system.EnsureFrame();
  return system;
}

}  // namespace engine
