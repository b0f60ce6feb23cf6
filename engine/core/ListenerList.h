// The listener list shared by Delegate and by Event's run-time listeners. A listener bound to an
// object and a member function is dropped, never called, once that object is destroyed, so a
// subscriber that forgets to unsubscribe leaves nothing dangling. Bound listeners compare equal
// by (object, member function). The list is replaced, never changed in place, so a raise walks
// the list as it was when it began.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Trackable.h"

namespace engine {

// Identity of a listener bound to an object and a member function.
struct ListenerKey {
  const void* object = nullptr;
  char method[sizeof(void(Trackable::*)()) * 2] = {};
  bool bound = false;

  template <class T, class M>
  static ListenerKey Of(const T* object, M method) {
    static_assert(sizeof(M) <= sizeof(ListenerKey::method));
    ListenerKey key;
    key.object = object;
    std::memcpy(key.method, &method, sizeof(M));
    key.bound = true;
    return key;
  }
  bool operator==(const ListenerKey& other) const {
    return bound && other.bound && object == other.object &&
           std::memcmp(method, other.method, sizeof(method)) == 0;
  }
};

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  struct Listener {
    Callback callback;
    ListenerKey key;
    std::shared_ptr<LifeToken> life;  // the bound object's; null for an anonymous listener

    bool Alive() const { return !life || life->alive; }
  };
  using List = std::vector<Listener>;

  template <class T, class R, class... P>
  void Add(T* object, R (T::*method)(P...)) {
    static_assert(std::is_base_of_v<Trackable, T>,
                  "a listener bound to an object needs a Trackable object (its life token lets "
                  "the list drop it); bind a callback otherwise");
    Append({[object, method](Args... a) { (object->*method)(a...); },
            ListenerKey::Of(object, method), object->Token()});
  }
  void Add(Callback callback) { Append({std::move(callback), {}, nullptr}); }

  // Drops the last equal listener (lastOnly) or every equal one.
  template <class T, class R, class... P>
  void Remove(T* object, R (T::*method)(P...), bool lastOnly) {
    ListenerKey key = ListenerKey::Of(object, method);
    List next = Live();
    for (size_t i = next.size(); i-- > 0;) {
      if (next[i].key == key) {
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
        if (lastOnly) {
          break;
        }
      }
    }
    list_ = std::make_shared<const List>(std::move(next));
  }
  void Clear() { list_ = std::make_shared<const List>(); }
  int Count() const { return static_cast<int>(Snapshot()->size()); }
  // Count() > 0, without replacing the list: cheap enough to ask of every renderer every frame.
  bool AnyAlive() const {
    for (const Listener& l : *list_) {
      if (l.Alive()) {
        return true;
      }
    }
    return false;
  }

  // The list to walk for one raise. A listener found dead is dropped here, before anything is
  // called; one that dies during the raise is skipped by `Alive`.
  std::shared_ptr<const List> Snapshot() const {
    for (const Listener& l : *list_) {
      if (!l.Alive()) {
        list_ = std::make_shared<const List>(Live());
        break;
      }
    }
    return list_;
  }

 private:
  List Live() const {
    List live;
    live.reserve(list_->size());
    for (const Listener& l : *list_) {
      if (l.Alive()) {
        live.push_back(l);
      }
    }
    return live;
  }
  void Append(Listener listener) {
    List next = Live();
    next.push_back(std::move(listener));
    list_ = std::make_shared<const List>(std::move(next));
  }

  // Dropping the dead changes no listener that can still be called, so even a const raise may.
  mutable std::shared_ptr<const List> list_ = std::make_shared<const List>();
};

}  // namespace engine
