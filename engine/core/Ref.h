// Weak handle to a scene object, component or asset: reads as null once its target is
// destroyed. While a subtree is being cloned, every Ref copied or assigned into the clone is
// recorded, and afterwards Refs that point inside the original subtree are moved to the matching
// copy. A Ref<T> can be declared, copied, assigned and destroyed while T is only forward-declared;
// only making one from a T* needs the complete type.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Check.h"
#include "engine/core/Trackable.h"

namespace engine {

class RefBase;

// Active while a subtree is cloned (see Instantiate): maps originals to copies.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* Active() { return active_; }
  void Map(const Trackable* original, Trackable* copy) { map_[original] = copy; }
  Trackable* Lookup(const Trackable* original) const;
  void Track(RefBase* ref) { refs_.insert(ref); }
  void Untrack(RefBase* ref) { refs_.erase(ref); }
  // Points every recorded Ref whose target was cloned at the clone. Ends the context's watch.
  void Remap();

 private:
  static thread_local CloneContext* active_;
  CloneContext* previous_;
  std::unordered_map<const Trackable*, Trackable*> map_;
  std::unordered_set<RefBase*> refs_;
};

// The untyped state of a Ref. The typed pointer is kept as void* beside a cast that was made
// where T was complete, so neither copying nor retargeting needs T's definition.
class RefBase {
 public:
  const Trackable* Target() const { return alive() ? target_ : nullptr; }

 protected:
  friend class CloneContext;
  // Converts a target to the Ref's own type (null when it is not one).
  using Cast = void* (*)(Trackable*);

  RefBase() = default;
  RefBase(Trackable* target, void* typed, Cast cast)
      : target_(target), token_(target ? target->Token() : nullptr), ptr_(typed), cast_(cast) {}
  RefBase(const RefBase& other) = default;
  RefBase& operator=(const RefBase& other) = default;
  ~RefBase() {
    if (CloneContext* ctx = CloneContext::Active()) {
      ctx->Untrack(this);
    }
  }
  void Watch() {
    if (CloneContext* ctx = CloneContext::Active()) {
      ctx->Track(this);
    }
  }
  bool alive() const { return token_ && token_->alive; }
  void* typed() const { return alive() ? ptr_ : nullptr; }
  // A live token always comes with a typed pointer, so one test serves the read and the check.
  void* followed() const {
    if (!CITYDRIVE_CHECK(alive(), "a reference to a destroyed or unset object was followed")) {
      return nullptr;
    }
    return ptr_;
  }
  void Retarget(Trackable* target);

 private:
  Trackable* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
  void* ptr_ = nullptr;
  Cast cast_ = nullptr;
};

template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(AsTrackable(target), ToVoid(target), &CastTo) {}
  Ref(T& target) : Ref(&target) {}
  Ref(const Ref& other) : RefBase(other) { Watch(); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) { Watch(); }
  // Assigned while a subtree is cloned (a copy made from a field list), it is remapped too.
  Ref& operator=(const Ref& other) {
    RefBase::operator=(other);
    Watch();
    return *this;
  }
  Ref& operator=(std::nullptr_t) { return *this = Ref(); }
  ~Ref() = default;

  T* Get() const { return static_cast<T*>(typed()); }
  // Following a handle whose target is gone is a broken invariant, not a null to test.
  T* operator->() const { return static_cast<T*>(followed()); }
  T& operator*() const { return *static_cast<T*>(followed()); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  static Trackable* AsTrackable(T* target) {
    if constexpr (std::is_base_of_v<Trackable, T>) {
      return target;
    } else {
      return dynamic_cast<Trackable*>(target);
    }
  }
  static void* ToVoid(T* target) { return const_cast<std::remove_cv_t<T>*>(target); }
  static void* CastTo(Trackable* target) { return ToVoid(dynamic_cast<T*>(target)); }
};

}  // namespace engine
