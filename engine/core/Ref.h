// Weak handle to a scene object, component or asset: reads as null once its target is
// destroyed. While a subtree is being cloned, every Ref copied into the clone is recorded, and
// afterwards Refs that point inside the original subtree are moved to the matching copy.
#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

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

class RefBase {
 public:
  virtual ~RefBase() {
    if (CloneContext* ctx = CloneContext::Active()) {
      ctx->Untrack(this);
    }
  }
  const Trackable* Target() const { return alive() ? target_ : nullptr; }

 protected:
  friend class CloneContext;
  RefBase() = default;
  RefBase(Trackable* target) : target_(target), token_(target ? target->Token() : nullptr) {}
  void Watch() {
    if (CloneContext* ctx = CloneContext::Active()) {
      ctx->Track(this);
    }
  }
  bool alive() const { return token_ && token_->alive; }
  virtual void Retarget(Trackable* target) = 0;

  Trackable* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(AsTrackable(target)), ptr_(target) {}
  Ref(T& target) : Ref(&target) {}
  Ref(const Ref& other) : RefBase(other), ptr_(other.ptr_) { Watch(); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) { Watch(); }
  Ref& operator=(const Ref& other) {
    target_ = other.target_;
    token_ = other.token_;
    ptr_ = other.ptr_;
    return *this;
  }
  Ref& operator=(std::nullptr_t) { return *this = Ref(); }

  T* Get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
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
  void Retarget(Trackable* target) override {
    T* typed = dynamic_cast<T*>(target);
    if (typed) {
      target_ = target;
      token_ = target->Token();
      ptr_ = typed;
    }
  }

  T* ptr_ = nullptr;
};

}  // namespace engine
