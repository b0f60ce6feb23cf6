/*
 * Turns injected device events into one consistent input state per frame. The Inject methods only
 * append to queue_; the first EnsureFrame call of a new frame runs BeginFrame, which ages the old
 * state, applies the queue in order, computes the pinch and then notifies focus and pause
 * listeners. The left mouse button goes through the same touch code as fingers. touches_ and
 * touchStartOfFrame_ are parallel vectors and must be changed together. Named actions are looked
 * up at read time, so a changed binding counts at once.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// Merges several lambdas into one visitor by inheriting their call operators, so std::visit picks
// the handler by event type.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool IsOver(TouchPhase phase) {
  return phase == TouchPhase::ENDED || phase == TouchPhase::CANCELED;
}

}  // namespace

// Edges come from comparing with held, so a repeated down gives no second press. They stay set
// until NewFrame: a tap that starts and ends within one frame leaves pressed and released true and
// held false.
void InputSystem::ButtonState::Set(bool down) {
  if (down && !held) {
    pressed = true;
  }
  if (!down && held) {
    released = true;
  }
  held = down;
}

// Clears the edges but keeps held, since a key stays down until an event says otherwise.
// heldAtFrameStart lets ButtonHeldAtStart see the state before this frame's events.
void InputSystem::ButtonState::NewFrame() {
  heldAtFrameStart = held;
  pressed = false;
  released = false;
}

InputSystem::InputSystem() = default;

InputSystem& InputSystem::Current() {
  return Engine::Current().GetOrAddSystem<InputSystem>();
}

void InputSystem::InjectTouchDown(int id, Vector2 position) {
  queue_.push_back(TouchEvent{id, PointerAction::DOWN, position});
}
void InputSystem::InjectTouchMove(int id, Vector2 position) {
  queue_.push_back(TouchEvent{id, PointerAction::MOVE, position});
}
void InputSystem::InjectTouchUp(int id, Vector2 position) {
  queue_.push_back(TouchEvent{id, PointerAction::UP, position});
}
// Carries no position; ApplyTouch fills in the last known one.
void InputSystem::InjectTouchCancel(int id) {
  queue_.push_back(TouchEvent{id, PointerAction::CANCEL, {}});
}
void InputSystem::InjectMouseMove(Vector2 position) {
  queue_.push_back(MouseMoveEvent{position});
}
void InputSystem::InjectMouseButton(MouseButton button, bool down) {
  queue_.push_back(MouseButtonEvent{button, down});
}
void InputSystem::InjectMouseWheel(Vector2 notches) {
  queue_.push_back(WheelEvent{notches});
}
void InputSystem::InjectKey(KeyCode key, bool down) {
  queue_.push_back(KeyEvent{key, down});
}
void InputSystem::InjectPadConnected(bool connected) {
  queue_.push_back(PadConnectEvent{connected});
}
void InputSystem::InjectPadButton(PadButton button, bool down) {
  queue_.push_back(PadButtonEvent{button, down});
}
void InputSystem::InjectPadAxis(PadAxis axis, float value) {
  queue_.push_back(PadAxisEvent{axis, value});
}
void InputSystem::InjectText(std::string utf8) {
  queue_.push_back(TextEvent{std::move(utf8)});
}
void InputSystem::InjectFocus(bool focused) {
  queue_.push_back(FocusEvent{focused});
}
void InputSystem::InjectPause(bool paused) {
  queue_.push_back(PauseEvent{paused});
}
void InputSystem::InjectAcceleration(Vector3 g) {
  queue_.push_back(AccelerationEvent{g});
}

// Both sides are kept at 1 or more, so 0 by 0 is stored as 1 by 1.
void InputSystem::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

void InputSystem::EnsureFrame() {
  Engine* engine = Engine::TryCurrent();
  // Without an engine the number always differs from the last, so each call starts a new frame.
  int64_t frame = engine ? engine->Clock().frameCount : appliedFrame_ + 1;
  if (frame != appliedFrame_) {
    // Recorded before BeginFrame, so a listener that reads input during the same engine frame does
    // not start that frame again.
    appliedFrame_ = frame;
    BeginFrame();
  }
}

void InputSystem::BeginFrame() {
  // Touches that ended last frame are gone; the rest stand still until a sample moves them.
  for (size_t i = touches_.size(); i-- > 0;) {
    // Walking backwards keeps the indices still to be visited valid after an erase.
    if (IsOver(touches_[i].phase)) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchStartOfFrame_.erase(touchStartOfFrame_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = 0; i < touches_.size(); ++i) {
    touches_[i].phase = TouchPhase::STATIONARY;
    touches_[i].deltaPosition = {};
    // This is the baseline for the frame's deltas and for the pinch.
    touchStartOfFrame_[i] = touches_[i].position;
  }
  samples_.clear();
  for (ButtonState& s : keys_) {
    s.NewFrame();
  }
  for (ButtonState& s : pad_) {
    s.NewFrame();
  }
  for (ButtonState& s : mouse_) {
    s.NewFrame();
  }
  wheel_ = {};
  text_.clear();

  // Events may feed more (a focus listener injecting), so walk a taken queue.
  std::vector<Fed> queue = std::move(queue_);
  // A moved-from vector has no guaranteed content, so it is cleared; whatever listeners inject
  // from here on waits for the next frame.
  queue_.clear();
  std::vector<std::pair<bool, bool>> notices;  // (is focus, value)
  for (const Fed& fed : queue) {
    if (auto* f = std::get_if<FocusEvent>(&fed)) {
      // Only real changes are noted, so a repeated report of the same focus does not reach
      // listeners.
      if (f->focused != focused_) {
        focused_ = f->focused;
        notices.emplace_back(true, focused_);
      }
    } else if (auto* p = std::get_if<PauseEvent>(&fed)) {
      if (p->paused != paused_) {
        paused_ = p->paused;
        notices.emplace_back(false, paused_);
      }
    } else {
      Apply(fed);
    }
  }
  // Has to follow the events, as it reads this frame's wheel total and final touch positions.
  UpdatePinch();
  // Listeners run last and so see the whole frame applied. Focus lost and regained in one frame
  // calls them with false, then true, while focused_ already holds true.
  for (auto [isFocus, value] : notices) {
    (isFocus ? onFocusChanged : onPauseChanged).Invoke(value);
  }
}

void InputSystem::Apply(const Fed& fed) {
  std::visit(Overloaded{
                 [&](const TouchEvent& e) { ApplyTouch(e.id, e.action, e.position); },
                 [&](const MouseMoveEvent& e) {
                   mousePosition_ = e.position;
                   // With the left button up, a move is only a hover sample and creates no touch.
                   if (mouse_[Index(MouseButton::LEFT)].held) {
                     ApplyTouch(MOUSE_TOUCH_ID, PointerAction::MOVE, e.position);
                   } else {
                     samples_.push_back({MOUSE_TOUCH_ID, PointerAction::HOVER, e.position});
                   }
                 },
                 [&](const MouseButtonEvent& e) {
                   ButtonState& state = mouse_[Index(e.button)];
                   bool was = state.held;
                   state.Set(e.down);
                   // Only a real change of the left button makes a touch, placed at the last
                   // reported mouse position because the event carries none.
                   if (e.button == MouseButton::LEFT && was != e.down) {
                     ApplyTouch(MOUSE_TOUCH_ID, e.down ? PointerAction::DOWN : PointerAction::UP,
                                mousePosition_);
                   }
                 },
                 [&](const WheelEvent& e) { wheel_ += e.notches; },
                 [&](const KeyEvent& e) {
                   // These two values are ignored, so they never read as held.
                   if (e.key != KeyCode::NONE && e.key != KeyCode::COUNT) {
                     keys_[Index(e.key)].Set(e.down);
                   }
                 },
                 [&](const PadConnectEvent& e) {
                   padConnected_ = e.connected;
                   // Unplugging sends no button-up events, so held buttons are released here,
                   // giving normal release edges, and the axes return to zero.
                   if (!e.connected) {
                     for (ButtonState& s : pad_) {
                       s.Set(false);
                     }
                     axes_.fill(0);
                   }
                 },
                 [&](const PadButtonEvent& e) {
                   if (e.button != PadButton::COUNT) {
                     pad_[Index(e.button)].Set(e.down);
                   }
                 },
                 [&](const PadAxisEvent& e) {
                   if (e.axis != PadAxis::COUNT) {
                     bool trigger =
                         e.axis == PadAxis::TRIGGER_LEFT || e.axis == PadAxis::TRIGGER_RIGHT;
                     // Triggers are limited to 0 to 1 and sticks to -1 to 1, so a trigger value of
                     // -0.5 is stored as 0.
                     axes_[Index(e.axis)] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
                   }
                 },
                 [&](const TextEvent& e) { text_ += e.text; },
                 [&](const AccelerationEvent& e) {
                   hasAcceleration_ = true;
                   acceleration_ = e.g;
                 },
                 [&](const FocusEvent&) {},
                 [&](const PauseEvent&) {},
             },
             fed);
}

// Bypasses the queue, so the touch changes at once within the running frame.
void InputSystem::EmulateTouch(int id, PointerAction action, Vector2 position) {
  ApplyTouch(id, action, position);
}

void InputSystem::ApplyTouch(int id, PointerAction action, Vector2 position) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [id](const Touch& t) { return t.fingerId == id; });
  // Taken before any erase invalidates the iterator, to address the same entry in
  // touchStartOfFrame_. It equals the size when the finger is unknown and is not used then.
  size_t index = static_cast<size_t>(it - touches_.begin());
  switch (action) {
    case PointerAction::DOWN:
      if (it != touches_.end() && !IsOver(it->phase)) {
        // A second down without an up: the first press is over.
        samples_.push_back({id, PointerAction::CANCEL, it->position});
      }
      // Drops the old entry even if it ended earlier this frame, which keeps one entry per finger
      // id; its end remains in samples_.
      if (it != touches_.end()) {
        touches_.erase(it);
        touchStartOfFrame_.erase(touchStartOfFrame_.begin() + static_cast<std::ptrdiff_t>(index));
      }
      touches_.push_back({id, position, {}, TouchPhase::BEGAN});
      touchStartOfFrame_.push_back(position);
      break;
    case PointerAction::MOVE:
      // A move without a live press is dropped and leaves no sample.
      if (it == touches_.end() || IsOver(it->phase)) {
        return;
      }
      it->position = position;
      // Measured from the start of the frame, not from the previous move: 10 to 12 to 15 gives 5.
      it->deltaPosition = position - touchStartOfFrame_[index];
      // BEGAN outlasts moves in the same frame, so readers still see that the touch is new.
      if (it->phase != TouchPhase::BEGAN) {
        it->phase = TouchPhase::MOVED;
      }
      break;
    case PointerAction::UP:
    case PointerAction::CANCEL:
      if (it == touches_.end() || IsOver(it->phase)) {
        return;
      }
      if (action == PointerAction::UP) {
        it->position = position;
        it->deltaPosition = position - touchStartOfFrame_[index];
      } else {
        // The passed position means nothing for a cancel, so the sample gets the touch's last one.
        position = it->position;
      }
      it->phase = action == PointerAction::UP ? TouchPhase::ENDED : TouchPhase::CANCELED;
      break;
    case PointerAction::HOVER:
      break;
  }
  // Each accepted step is kept in order. A down and up within one frame leave only ENDED in
  // touches_, but both appear here.
  samples_.push_back({id, action, position});
}

// Adds the wheel's share to the relative change in distance between two fingers. Fingers 100 apart
// that move to 110 add 0.1.
void InputSystem::UpdatePinch() {
  pinch_ = wheel_.y * WHEEL_PINCH_STEP;
  // The first two touches that were down before this frame and are still down.
  const Touch* pair[2] = {nullptr, nullptr};
  Vector2 before[2];
  int found = 0;
  for (size_t i = 0; i < touches_.size() && found < 2; ++i) {
    // A touch that began this frame has no earlier position to compare with, and one that ended no
    // longer takes part.
    if (touches_[i].phase != TouchPhase::BEGAN && !IsOver(touches_[i].phase)) {
      pair[found] = &touches_[i];
      before[found] = touchStartOfFrame_[i];
      ++found;
    }
  }
  if (found == 2) {
    float was = Vector2::Distance(before[0], before[1]);
    float now = Vector2::Distance(pair[0]->position, pair[1]->position);
    // Nearly coincident fingers are skipped, as dividing by a tiny distance would give a huge or
    // infinite jump.
    if (was > 1.0f) {
      pinch_ += (now - was) / was;
    }
  }
}

// Also finds a touch that ended this frame. The pointer refers into touches_, so it must not be
// kept past the next change to that vector.
const Touch* InputSystem::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) {
      return &t;
    }
  }
  return nullptr;
}

bool InputSystem::BackKeyReleased() const {
  return GetKeyUp(KeyCode::ESCAPE) || GetPadButtonUp(PadButton::BACK);
}

// Returns the stored axes as they are; the dead zone is applied in GetDirection.
Vector2 InputSystem::GetPadStick(PadStick stick) const {
  return stick == PadStick::LEFT
             ? Vector2{GetPadAxis(PadAxis::LEFT_X), GetPadAxis(PadAxis::LEFT_Y)}
             : Vector2{GetPadAxis(PadAxis::RIGHT_X), GetPadAxis(PadAxis::RIGHT_Y)};
}

bool InputSystem::GetButton(std::string_view action) const {
  const InputActions::ButtonBinding* b = actions_.FindButton(action);
  if (!b) {
    return false;
  }
  return std::any_of(b->keys.begin(), b->keys.end(), [&](KeyCode k) { return GetKey(k); }) ||
         std::any_of(b->padButtons.begin(), b->padButtons.end(),
                     [&](PadButton p) { return GetPadButton(p); });
}

bool InputSystem::ButtonHeldAtStart(const InputActions::ButtonBinding& b) const {
  return std::any_of(b.keys.begin(), b.keys.end(),
                     [&](KeyCode k) { return keys_[Index(k)].heldAtFrameStart; }) ||
         std::any_of(b.padButtons.begin(), b.padButtons.end(),
                     [&](PadButton p) { return pad_[Index(p)].heldAtFrameStart; });
}

bool InputSystem::GetButtonDown(std::string_view action) const {
  const InputActions::ButtonBinding* b = actions_.FindButton(action);
  // The action counts as one button: pressing Space while Return is already held gives "submit" no
  // second down.
  if (!b || ButtonHeldAtStart(*b)) {
    return false;
  }
  return std::any_of(b->keys.begin(), b->keys.end(), [&](KeyCode k) { return GetKeyDown(k); }) ||
         std::any_of(b->padButtons.begin(), b->padButtons.end(),
                     [&](PadButton p) { return GetPadButtonDown(p); });
}

bool InputSystem::GetButtonUp(std::string_view action) const {
  const InputActions::ButtonBinding* b = actions_.FindButton(action);
  // Releasing one key is no release of the action while another bound control is still held.
  if (!b || GetButton(action)) {
    return false;
  }
  return std::any_of(b->keys.begin(), b->keys.end(), [&](KeyCode k) { return GetKeyUp(k); }) ||
         std::any_of(b->padButtons.begin(), b->padButtons.end(),
                     [&](PadButton p) { return GetPadButtonUp(p); });
}

Vector2 InputSystem::GetDirection(std::string_view action) const {
  const InputActions::DirectionBinding* d = actions_.FindDirection(action);
  if (!d) {
    return {};
  }
  Vector2 sum;
  for (const InputActions::KeyQuad& q : d->keys) {
    // Opposite keys cancel out. W and the up arrow together give y = 2, which the final clamp
    // brings back to 1.
    sum.x += (GetKey(q.right) ? 1.0f : 0.0f) - (GetKey(q.left) ? 1.0f : 0.0f);
    sum.y += (GetKey(q.up) ? 1.0f : 0.0f) - (GetKey(q.down) ? 1.0f : 0.0f);
  }
  for (PadStick stick : d->sticks) {
    Vector2 v = GetPadStick(stick);
    float length = v.Length();
    // Also keeps the division by length below away from zero. A length of 0.6 becomes (0.6 - 0.2)
    // / 0.8 = 0.5.
    if (length > InputActions::STICK_DEAD_ZONE) {
      // Rescaled so the edge of the dead zone reads as zero, not as a jump to 0.2.
      float scaled = (std::min(length, 1.0f) - InputActions::STICK_DEAD_ZONE) /
                     (1.0f - InputActions::STICK_DEAD_ZONE);
      sum += v / length * scaled;
    }
  }
  return Vector2::ClampLength(sum, 1.0f);
}

Vector3 InputSystem::Acceleration() const {
  // Once a sample has arrived, the stored value is used from then on, and the "move" action no
  // longer stands in for it.
  if (hasAcceleration_) {
    return acceleration_;
  }
  // A phone held level in landscape reads gravity along -y; leaning it right adds +x.
  float x = std::clamp(GetDirection("move").x, -1.0f, 1.0f);
  // y is chosen so the vector has length 1, as gravity would: x = 0.6 gives y = -0.8. The clamp on
  // x keeps the root's argument from going negative.
  return {x, -std::sqrt(1.0f - x * x), 0};
}

}  // namespace engine
