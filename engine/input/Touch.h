// One finger (or the mouse, as touch 0) on the screen as a frame sees it, and the raw pointer
// samples of a frame in the order they happened. Positions are screen pixels, origin bottom-left.
// A touch that ended or was cancelled is listed for the frame it ended in, then dropped.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement since the previous frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::BEGAN;
};

// What happened to a pointer; HOVER is a mouse move with no button held.
enum class PointerAction { DOWN, MOVE, UP, CANCEL, HOVER };

struct PointerSample {
  int pointerId = 0;
  PointerAction action = PointerAction::DOWN;
  Vector2 position;
};

}  // namespace engine
