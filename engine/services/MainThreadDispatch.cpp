/*
 * Carries closures from any thread to the engine's thread through a vector guarded by a mutex. The
 * static Post finds the queue through CurrentQueue and appends to it, and OnInput drains it. The
 * destructor only closes the queue: backends that still share it can go on calling Post, which
 * then returns false.
 */
#include "engine/services/MainThreadDispatch.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

bool MainThreadDispatch::Queue::Post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  if (closed_) {
    return false;
  }
  calls_.push_back(std::move(call));
  return true;
}

int MainThreadDispatch::Queue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    // The lock covers only the swap. A running call may therefore Post again without deadlocking
    // on the non-recursive mutex.
    std::lock_guard lock(mutex_);
    batch.swap(calls_);
  }
  for (auto& call : batch) {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error(std::string("services: a main-thread callback failed: ") + e.what());
    } catch (...) {
      Log::Error("services: a main-thread callback failed with an unknown error");
    }
  }
  return static_cast<int>(batch.size());
}

void MainThreadDispatch::Queue::Close() {
  // Declared before the lock so that it is destroyed after it, as locals go in reverse order.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  // What the dropped calls captured is released here, outside the lock, not by a later holder.
  dropped.swap(calls_);
}

int MainThreadDispatch::Queue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(calls_.size());
}

MainThreadDispatch::MainThreadDispatch() : queue_(std::make_shared<Queue>()) {}

MainThreadDispatch::~MainThreadDispatch() {
  queue_->Close();
}

void MainThreadDispatch::OnInput() {
  queue_->RunPending();
}

std::shared_ptr<MainThreadDispatch::Queue> MainThreadDispatch::CurrentQueue() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    return nullptr;
  }
  return engine->GetOrAddSystem<MainThreadDispatch>().SharedQueue();
}

void MainThreadDispatch::Post(std::function<void()> call) {
  if (auto queue = CurrentQueue()) {
    queue->Post(std::move(call));
    return;
  }
  call();
}

}  // namespace engine
