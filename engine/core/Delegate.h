// A plain multicast callback list, the shape of the game's own events (`onMoneyChanged`, the
// global bus). Add appends (a listener added twice is called twice); Remove drops the last
// occurrence of an equal listener (same object and member function). A raise calls the list as
// it was when the raise began. Unlike Event, a failure in a listener propagates to the raiser and
// the listeners after it are not called.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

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
    Append({[object, method](Args... a) { (object->*method)(a...); },
            ListenerKey::Of(object, method)});
  }
  // An anonymous listener; it can only be removed by RemoveAll.
  void Add(Callback callback) { Append({std::move(callback), {}}); }

  template <class T, class R, class... P>
  void Remove(T* object, R (T::*method)(P...)) {
    ListenerKey key = ListenerKey::Of(object, method);
    const List& current = *list_;
    for (size_t i = current.size(); i-- > 0;) {
      if (current[i].key == key) {
        auto next = std::make_shared<List>(current);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
      }
    }
  }
  void RemoveAll() { list_ = std::make_shared<List>(); }
  bool Empty() const { return list_->empty(); }
  int Count() const { return static_cast<int>(list_->size()); }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    for (const Entry& entry : *snapshot) {
      entry.callback(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Callback callback;
    ListenerKey key;
  };
  using List = std::vector<Entry>;

  // Lists are replaced, never changed in place, so a running raise keeps the list it read.
  void Append(Entry entry) {
    auto next = std::make_shared<List>(*list_);
    next->push_back(std::move(entry));
    list_ = std::move(next);
  }

  std::shared_ptr<const List> list_ = std::make_shared<List>();
};

}  // namespace engine
