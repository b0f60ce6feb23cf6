/*
 * Reads both dimensions from the current engine's InputSystem on each call, caching nothing.
 */
#include "engine/input/Screen.h"

#include "engine/input/InputSystem.h"

namespace engine {

int Screen::Width() {
  return InputSystem::Current().ScreenWidth();
}
int Screen::Height() {
  return InputSystem::Current().ScreenHeight();
}

}  // namespace engine
