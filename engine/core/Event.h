// An event with listeners. Persistent listeners are authored by scene and template builders
// (they survive RemoveAllListeners and are remapped when their target is cloned); run-time
// listeners are added by code. A raise calls the persistent ones, then the run-time ones in the
// order added, over the list as it was when the raise began. Listeners bound as (object,
// member function) compare equal, so an equal listener removes the one that subscribed; a bound
// run-time listener is dropped once its object is destroyed.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"

namespace engine {

void ReportListenerFailure(std::string_view what);

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  // Copies keep persistent listeners only (what a builder authored), as clones of components do.
  Event(const Event& other) : persistent_(other.persistent_) {}
  Event& operator=(const Event& other) {
    persistent_ = other.persistent_;
    runtime_.Clear();
    return *this;
  }

  // Run-time listeners.
  void AddListener(Callback callback) { runtime_.Add(std::move(callback)); }
  template <class T, class R, class... P>
  void AddListener(T* object, R (T::*method)(P...)) {
    runtime_.Add(object, method);
  }
  // Drops every run-time listener equal to (object, method).
  template <class T, class R, class... P>
  void RemoveListener(T* object, R (T::*method)(P...)) {
    runtime_.Remove(object, method, false);
  }
  // Removes the run-time listeners only; authored ones stay.
  void RemoveAllListeners() { runtime_.Clear(); }
  int RuntimeListenerCount() const { return runtime_.Count(); }

  // Persistent listeners: call target->method with the event's own arguments, with no
  // argument, or with a fixed authored argument. Skipped while the target is destroyed.
  template <class T, class R, class... P>
  void AddPersistentListener(Ref<T> target, R (T::*method)(P...)) {
    if constexpr (sizeof...(P) == 0) {
      persistent_.push_back({Ref<Trackable>(target.Get()),
                             [method](Trackable& t, Args...) { (static_cast<T&>(t).*method)(); }});
    } else {
      persistent_.push_back({Ref<Trackable>(target.Get()), [method](Trackable& t, Args... a) {
                               (static_cast<T&>(t).*method)(a...);
                             }});
    }
  }
  template <class T, class R, class P, class V>
  void AddPersistentListener(Ref<T> target, R (T::*method)(P), V fixedArgument) {
    // A captured Ref argument is copied with the listener, so cloning remaps it too.
    persistent_.push_back(
        {Ref<Trackable>(target.Get()), [method, fixedArgument](Trackable& t, Args...) {
           if constexpr (std::is_base_of_v<RefBase, V>) {
             (static_cast<T&>(t).*method)(fixedArgument.Get());
           } else {
             (static_cast<T&>(t).*method)(fixedArgument);
           }
         }});
  }
  // A built-in target fed by the event's arguments, e.g. a scene object's set-active.
  template <class T>
  void AddPersistentCall(Ref<T> target, std::function<void(T&, Args...)> call) {
    persistent_.push_back({Ref<Trackable>(target.Get()),
                           [call](Trackable& t, Args... a) { call(static_cast<T&>(t), a...); }});
  }
  int PersistentListenerCount() const { return static_cast<int>(persistent_.size()); }
  bool HasListeners() const { return !persistent_.empty() || runtime_.AnyAlive(); }

  void Invoke(Args... args) const {
    std::vector<Persistent> persistent = persistent_;
    auto runtime = runtime_.Snapshot();
    for (const Persistent& p : persistent) {
      Trackable* target = const_cast<Trackable*>(p.target.Get());
      if (target) {
        Call([&] { p.call(*target, args...); });
      }
    }
    for (const auto& l : *runtime) {
      if (l.Alive()) {
        Call([&] { l.callback(args...); });
      }
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Persistent {
    Ref<Trackable> target;
    std::function<void(Trackable&, Args...)> call;
  };

  template <class F>
  static void Call(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportListenerFailure(e.what());
    } catch (...) {
      ReportListenerFailure("unknown failure");
    }
  }

  std::vector<Persistent> persistent_;
  ListenerList<Args...> runtime_;
};

}  // namespace engine
