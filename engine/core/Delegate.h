// A plain multicast callback list, the shape of the game's own events (`onMoneyChanged`, the
// global bus). Add appends (a listener added twice is called twice); Remove drops the last
// occurrence of an equal listener (same object and member function). A listener bound to an
// object is dropped once that object is destroyed. A raise calls the list as it was when the
// raise began. Unlike Event, a failure in a listener propagates to the raiser and the listeners
// after it are not called.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/ListenerList.h"

namespace engine {

template <class... Args>
class Delegate {
 public:
  using Callback = std::function<void(Args...)>;

  Delegate() = default;
  // Listeners belong to the instance they subscribed to: a copy (a cloned component's event)
  // starts with none.
  Delegate(const Delegate&) {}
  Delegate& operator=(const Delegate&) { return *this; }

  template <class T, class R, class... P>
  void Add(T* object, R (T::*method)(P...)) {
    listeners_.Add(object, method);
  }
  // An anonymous listener; it can only be removed by RemoveAll.
  void Add(Callback callback) { listeners_.Add(std::move(callback)); }

  template <class T, class R, class... P>
  void Remove(T* object, R (T::*method)(P...)) {
    listeners_.Remove(object, method, true);
  }
  void RemoveAll() { listeners_.Clear(); }
  bool Empty() const { return Count() == 0; }
  int Count() const { return listeners_.Count(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_.Snapshot();
    for (const auto& listener : *snapshot) {
      if (listener.Alive()) {
        listener.callback(args...);
      }
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  ListenerList<Args...> listeners_;
};

}  // namespace engine
