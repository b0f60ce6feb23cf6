// The game's process-wide state in one place: the bus's and the game's static events' listener
// lists, the scene-wide popup and settings panel, the markers' text manager and the values one
// scene leaves for the next. It is kept by the current engine, so it lasts as long as the game's
// engine (every scene load included) while each engine, such as each test's headless world, has
// its own; with no engine current, one kept for that case serves. Reset starts it over.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/EngineSystem.h"

namespace game {

class ProcessState final : public engine::EngineSystem {
 public:
  // The current engine's state (made on first use).
  static ProcessState& Current();
  // Forgets every value of the current state: the events lose their listeners, the instances
  // are gone and the transaction is empty.
  static void Reset();

  // The value kept under `key`, default-made on first use; one type per key.
  template <class T>
  T& Value(const void* key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      it = values_.emplace(key, std::make_shared<T>()).first;
    }
    return *static_cast<T*>(it->second.get());
  }

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> values_;
};

// A process-wide value of type T: a static handle whose value lives in the current ProcessState.
template <class T>
class ProcessWide {
 public:
  ProcessWide() = default;
  ProcessWide(const ProcessWide&) = delete;
  ProcessWide& operator=(const ProcessWide&) = delete;

  T& Get() const { return ProcessState::Current().Value<T>(this); }
  T* operator->() const { return &Get(); }
};

// A process-wide Delegate, with Delegate's calls: the bus and the game's static events.
template <class... Args>
class ProcessWideDelegate {
 public:
  using Callback = typename engine::Delegate<Args...>::Callback;

  template <class T, class R, class... P>
  void Add(T* object, R (T::*method)(P...)) {
    value_.Get().Add(object, method);
  }
  void Add(Callback callback) { value_.Get().Add(std::move(callback)); }
  template <class T, class R, class... P>
  void Remove(T* object, R (T::*method)(P...)) {
    value_.Get().Remove(object, method);
  }
  void RemoveAll() { value_.Get().RemoveAll(); }
  bool Empty() const { return value_.Get().Empty(); }
  int Count() const { return value_.Get().Count(); }
  void Invoke(Args... args) const { value_.Get().Invoke(args...); }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  ProcessWide<engine::Delegate<Args...>> value_;
};

}  // namespace game
