/*
 * Stacks clone contexts per thread through previous_, and moves the Refs recorded during a clone
 * from originals to their copies.
 */
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

thread_local CloneContext* CloneContext::active_ = nullptr;

CloneContext::CloneContext() : previous_(active_) {
  active_ = this;
}

CloneContext::~CloneContext() {
  // Remap may already have restored previous_; active_ is then no longer ours to change.
  if (active_ == this) {
    active_ = previous_;
  }
}

Trackable* CloneContext::Lookup(const Trackable* original) const {
  auto it = map_.find(original);
  return it == map_.end() ? nullptr : it->second;
}

void CloneContext::Remap() {
  active_ = previous_;
  std::vector<RefBase*> refs(refs_.begin(), refs_.end());
  refs_.clear();
  for (RefBase* ref : refs) {
    if (Trackable* copy = Lookup(ref->target_)) {
      ref->Retarget(copy);
    }
  }
}

void RefBase::Retarget(Trackable* target) {
  void* typed = cast_ ? cast_(target) : nullptr;
  // When the cast yields null, the Ref stays on the original.
  if (typed) {
    target_ = target;
    token_ = target->Token();
    ptr_ = typed;
  }
}

}  // namespace engine
