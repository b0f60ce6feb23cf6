// The process-wide instance of a service that code reads through: installed by the app,
// replaced by tests, and made by `makeDefault` on the first read while none is installed.
// Readers keep a shared pointer, so a later install never invalidates what they hold.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

template <class T>
class CurrentService {
 public:
  explicit CurrentService(std::function<std::shared_ptr<T>()> makeDefault)
      : makeDefault_(std::move(makeDefault)) {}

  std::shared_ptr<T> Get() {
    std::lock_guard lock(mutex_);
    if (!current_) {
      current_ = makeDefault_();
    }
    return current_;
  }
  // Null goes back to a fresh default on the next read.
  void Set(std::shared_ptr<T> service) {
    std::shared_ptr<T> previous;
    std::lock_guard lock(mutex_);
    previous = std::exchange(current_, std::move(service));
  }

 private:
  std::mutex mutex_;
  std::function<std::shared_ptr<T>()> makeDefault_;
  std::shared_ptr<T> current_;
};

}  // namespace engine
