// Delivers service callbacks (sign-in results, fetched settings) on the main thread. A backend
// takes the current engine's queue while it is on the main thread, may post to it from any
// thread, and the engine runs the posted calls at the start of its next frame, in posting order.
// A queue outlives its engine harmlessly: posts after the engine is gone are dropped.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class MainThreadDispatch final : public EngineSystem {
 public:
  // Thread-safe; drained only by the thread of its engine.
  class Queue {
   public:
    // Dropped (and false) once the queue is closed.
    bool Post(std::function<void()> call);
    // Runs the calls posted before this began; calls posted meanwhile wait for the next run.
    // A call that throws is logged and the rest still run. Returns how many ran.
    int RunPending();
    void Close();
    int PendingCount() const;

   private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
    bool closed_ = false;
  };

  MainThreadDispatch();
  ~MainThreadDispatch() override;
  MainThreadDispatch(const MainThreadDispatch&) = delete;
  MainThreadDispatch& operator=(const MainThreadDispatch&) = delete;

  void OnInput() override;
  const std::shared_ptr<Queue>& SharedQueue() const { return queue_; }

  // The current engine's queue, adding the system when missing; null when no engine is current.
  static std::shared_ptr<Queue> CurrentQueue();
  // Posts to the current engine's queue; with no engine current (tools) the call runs at once.
  static void Post(std::function<void()> call);

 private:
  std::shared_ptr<Queue> queue_;
};

}  // namespace engine
