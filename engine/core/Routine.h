// Routines: C++20 coroutines that a component runs over several frames. A `Routine` is a
// shareable handle to one coroutine state; starting it (Component::StartRoutine) runs its body
// at once up to its first wait. Each `co_await` names what the routine waits for. A stopped
// routine keeps its state: starting the same Routine again continues after its last wait.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace engine {

// What a routine can wait for.
struct WaitFrame {};
struct WaitSeconds {
  float seconds = 0;  // game time: frozen at time scale 0
};
struct WaitRealSeconds {
  float seconds = 0;  // unscaled time
};
struct WaitPhysicsStep {};
struct WaitEndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

// Names a running routine (or a finished or stopped one: then it refers to nothing).
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine;
struct WaitRoutine {
  RoutineHandle handle;
};
struct WaitNested;  // co_await of a Routine: runs it on the same host to its end

using RoutineWait = std::variant<std::monostate, WaitFrame, WaitSeconds, WaitRealSeconds,
                                 WaitPhysicsStep, WaitEndOfFrame, WaitUntil, WaitWhile, WaitRoutine,
                                 std::shared_ptr<struct RoutineState>>;

struct RoutineState {
  std::coroutine_handle<> handle;
  RoutineWait pending;  // set by each co_await, read by the runner that resumed it
  std::exception_ptr failure;
  bool done = false;
  bool running = false;  // inside a resume: a second runner must not resume it re-entrantly
  ~RoutineState() {
    if (handle) {
      handle.destroy();
    }
  }
};

class Routine {
 public:
  struct promise_type {
    std::weak_ptr<RoutineState> state;

    Routine get_return_object() {
      auto s = std::make_shared<RoutineState>();
      s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      state = s;
      return Routine(std::move(s));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      if (auto s = state.lock()) {
        s->done = true;
        s->pending = std::monostate{};
      }
      return {};
    }
    void return_void() {}
    void unhandled_exception() {
      if (auto s = state.lock()) {
        s->failure = std::current_exception();
      }
    }

    template <class W>
    auto await_transform(W wait) {
      struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
      };
      if (auto s = state.lock()) {
        if constexpr (std::is_same_v<W, Routine>) {
          s->pending = wait.state_;
        } else {
          s->pending = std::move(wait);
        }
      }
      return Awaiter{};
    }
  };

  Routine() = default;
  bool Valid() const { return state_ != nullptr; }
  bool Done() const { return !state_ || state_->done; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

 private:
  explicit Routine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<RoutineState> state_;
};

}  // namespace engine
