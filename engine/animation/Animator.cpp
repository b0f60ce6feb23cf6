/*
 * Plays a controller's states on an object and the objects below it. Each Update binds clips to
 * objects if needed, enters the default state or tests transitions, advances the clocks, then
 * mixes offsets from rest and writes them to the transforms. bindings_ holds each animated object
 * once with its rest pose, and every pose buffer uses the same indices. A transition plays two
 * states side by side, while a fade mixes from a frozen pose in fadeFrom_; both can run at once.
 * State behaviours are called in the middle of this and may change what is playing.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// The two children of a 1D blend that mix at `value`, and the second one's weight.
struct BlendPair {
  // A null second means the first clip plays alone; a null first means the blend has no children.
  const AnimationClip* first = nullptr;
  const AnimationClip* second = nullptr;
  float weight = 0;
};

// Children must be in ascending threshold order. With thresholds 0, 2 and 6, a value of 3 picks
// the second and third child with weight (3 - 2) / (6 - 2) = 0.25. Values outside the range play
// the nearest end child alone.
BlendPair PairAt(const AnimatorMotion& motion, float value) {
  const auto& children = motion.blend;
  if (children.empty()) {
    return {};
  }
  if (value <= children.front().threshold || children.size() == 1) {
    return {children.front().clip.get(), nullptr, 0};
  }
  if (value >= children.back().threshold) {
    return {children.back().clip.get(), nullptr, 0};
  }
  size_t i = 1;
  // The loop needs no bounds check, because the value is known to be below the last threshold.
  while (children[i].threshold < value) {
    ++i;
  }
  const auto& low = children[i - 1];
  const auto& high = children[i];
  float span = high.threshold - low.threshold;
  float weight = span > 0 ? (value - low.threshold) / span : 1.0f;
  return {low.clip.get(), high.clip.get(), weight};
}

void Reset(std::vector<BonePose>& pose, size_t size) {
  pose.assign(size, BonePose{});
}

}  // namespace

// ---- parameters ----

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // values_ runs parallel to the controller's parameters: Find, Holds and Take index both with the
  // same number.
  values_.clear();
  if (controller_) {
    for (const AnimatorParameter& p : controller_->Parameters()) {
      values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
  }
  // With nothing playing, the next Update enters the new controller's default state. The old
  // states get no exit call.
  current_ = next_ = {};
  fadeSeconds_ = 0;
  bound_ = false;
}

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) {
  // The const overload does the lookup; without as_const this function would call itself.
  return const_cast<Value*>(std::as_const(*this).Find(name, type));
}

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  if (!controller_) {
    return nullptr;
  }
  int index = controller_->FindParameter(name);
  // A name of another type counts as not found, so setters ignore a mismatch and getters return
  // zero or false.
  if (index < 0 || controller_->Parameters()[static_cast<size_t>(index)].type != type) {
    return nullptr;
  }
  return &values_[static_cast<size_t>(index)];
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::FLOAT)) {
    v->f = value;
  }
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::INT)) {
    v->i = value;
  }
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Find(name, AnimatorParameterType::BOOL)) {
    v->b = value;
  }
}

// A trigger stays set until a transition that tests it is taken or ResetTrigger clears it. SetBool
// and GetBool do not reach triggers.
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::TRIGGER)) {
    v->b = true;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::TRIGGER)) {
    v->b = false;
  }
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::FLOAT);
  return v ? v->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::INT);
  return v ? v->i : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::BOOL);
  return v ? v->b : false;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  const HumanoidRig* rig = Owner().GetComponent<HumanoidRig>();
  return rig ? rig->Bone(bone) : nullptr;
}

// ---- binding ----

void Animator::Rebind() {
  if (controller_) {
    // False makes the transforms as they stand now the new rest pose, whereas the binding done by
    // Update and Play keeps the rest poses already known.
    Bind(false);
  }
}

// Walks every clip of every state, gives each distinct object one entry in bindings_, and records
// per clip which entry each track drives. Needs a controller.
void Animator::Bind(bool keepKnownRest) {
  std::vector<Binding> previous = std::move(bindings_);
  bindings_.clear();
  trackBindings_.clear();
  std::set<std::string> missing;
  auto bindClip = [&](const AnimationClip* clip) {
    // A clip used by several states is bound once.
    if (!clip || trackBindings_.contains(clip)) {
      return;
    }
    std::vector<int>& indices = trackBindings_[clip];
    for (const ClipTrack& track : clip->Tracks()) {
      SceneObject* object = Resolve(track.target);
      if (!object) {
        if (missing.insert(track.target).second) {
          Log::Warning("Animator on '" + Owner().Name() + "': clip '" + clip->Name() +
                       "' animates '" + track.target +
                       "', which is not below it; that track is skipped");
        }
        // The -1 keeps this list in step with the clip's tracks, which SampleClip walks by the
        // same index.
        indices.push_back(-1);
        continue;
      }
      auto same = [object](const Binding& b) { return b.object.Get() == object; };
      auto found = std::find_if(bindings_.begin(), bindings_.end(), same);
      if (found == bindings_.end()) {
        Binding binding{Ref<SceneObject>(object),
                        {object->transform.LocalPosition(), object->transform.LocalRotation()}};
        auto known = std::find_if(previous.begin(), previous.end(), same);
        // An object bound before may now stand in an animated pose. Taking that as rest would
        // count the offset twice: a bone resting at height 1 and raised by 0.2 would get 1.2 as
        // its rest.
        if (keepKnownRest && known != previous.end()) {
          binding.rest = known->rest;
        }
        bindings_.push_back(std::move(binding));
        found = bindings_.end() - 1;
      }
      indices.push_back(static_cast<int>(found - bindings_.begin()));
    }
  };
  for (const AnimatorState& state : controller_->States()) {
    bindClip(state.motion.clip.get());
    for (const auto& child : state.motion.blend) {
      bindClip(child.clip.get());
    }
  }
  // fadeFrom_ is indexed like bindings_, so a fade cannot go on when the number of bindings has
  // changed.
  if (fadeFrom_.size() != bindings_.size()) {
    fadeSeconds_ = 0;
  }
  bound_ = true;
}

SceneObject* Animator::Resolve(const std::string& target) const {
  if (target.empty()) {
    return &Owner();
  }
  // A bone name falls through to the child path search when there is no rig or the rig lacks that
  // bone.
  if (auto bone = HumanBoneFromName(target)) {
    if (Transform* t = GetBoneTransform(*bone)) {
      return &t->Owner();
    }
  }
  Transform* t = OwnerTransform().Find(target);
  return t ? &t->Owner() : nullptr;
}

const std::vector<int>& Animator::TrackBindings(const AnimationClip& clip) const {
  // An unbound clip gets an empty list, so sampling it changes nothing.
  static const std::vector<int> NONE;
  auto it = trackBindings_.find(&clip);
  return it == trackBindings_.end() ? NONE : it->second;
}

// ---- state machine ----

void Animator::OnEnabled() {
  // Only a component that was itself switched off blends back in, starting from wherever the
  // transforms have been left meanwhile.
  if (switchedOff_ && bound_ && enableBlendSeconds_ > 0) {
    ReadPose(fadeFrom_);
    fadeElapsed_ = 0;
    fadeSeconds_ = enableBlendSeconds_;
  }
  switchedOff_ = false;
}

void Animator::OnDisabled() {
  // An object put away (a pooled person) comes back in its animated pose, not from the last.
  switchedOff_ = !Enabled();
  // Enabled() still being true here means the object went away rather than the component, so a
  // fade in progress is dropped.
  if (!switchedOff_) {
    fadeSeconds_ = 0;
  }
}

void Animator::OnLateFrame() {
  Update(Time::DeltaTime());
}

void Animator::Update(float seconds) {
  if (!controller_ || controller_->States().empty()) {
    return;
  }
  // Behaviours may replace the controller while it is being walked.
  std::shared_ptr<const AnimatorController> keep = controller_;
  if (!bound_) {
    Bind(true);
  }
  // The first Update only enters the default state; its transitions are first tested on the next
  // one.
  if (current_.state < 0) {
    Enter(controller_->DefaultState(), 0);
  } else {
    EvaluateTransitions();
  }
  // Behaviours called by Enter or a transition may have replaced the controller, which leaves no
  // state to advance.
  if (!controller_ || current_.state < 0) {
    return;
  }
  // The speed scales transitions and fades as well as the states' clocks.
  Advance(seconds * speed_);
  ComputePose(pose_);
  WritePose(pose_);
}

void Animator::Play(std::string_view stateName, float blendSeconds) {
  if (!controller_) {
    return;
  }
  // An unknown name is logged and leaves the current state playing.
  int state = controller_->FindState(stateName);
  if (state < 0) {
    Log::Warning("Animator on '" + Owner().Name() + "': controller '" + controller_->Name() +
                 "' has no state '" + std::string(stateName) + "'");
    return;
  }
  if (!bound_) {
    Bind(true);
  }
  Enter(state, blendSeconds);
}

void Animator::Enter(int state, float blendSeconds) {
  // The pose is read from the transforms before anything changes, so the fade starts from what is
  // on screen, including a half finished transition.
  if (blendSeconds > 0 && bound_ && current_.state >= 0) {
    ReadPose(fadeFrom_);
    fadeElapsed_ = 0;
    fadeSeconds_ = blendSeconds;
  }
  // Copies are kept because the slots are overwritten before the exit calls; behaviours that ask
  // for the current state then already see the new one. Both exits come before the enter call.
  Playing left = current_;
  Playing heading = next_;
  current_ = {state, 0};
  next_ = {};
  transitionElapsed_ = transitionSeconds_ = 0;
  Exit(left);
  Exit(heading);
  Notify(current_, true);
}

void Animator::EvaluateTransitions() {
  const int heading = IsInTransition() ? next_.state : current_.state;
  for (const AnimatorTransition& t : controller_->AnyStateTransitions()) {
    // Any-state transitions come first and may interrupt a running one. Skipping the state already
    // headed for stops a condition that stays true from restarting it every frame.
    if (t.destination != heading && Holds(t)) {
      Take(t);
      return;
    }
  }
  // The current state's own transitions wait until a running one has finished.
  if (IsInTransition()) {
    return;
  }
  for (const AnimatorTransition& t :
       controller_->States()[static_cast<size_t>(current_.state)].transitions) {
    if (Holds(t)) {
      Take(t);
      return;
    }
  }
}

bool Animator::Holds(const AnimatorTransition& transition) const {
  // The time is not wrapped, so for a looping state an exit time of 0.9 holds back only the first
  // play-through: at 1.2 the test passes. With no conditions, the exit time alone decides.
  if (transition.hasExitTime && current_.normalizedTime < transition.exitTime) {
    return false;
  }
  for (const AnimatorCondition& c : transition.conditions) {
    int index = controller_->FindParameter(c.parameter);
    if (index < 0) {
      return false;
    }
    const AnimatorParameter& p = controller_->Parameters()[static_cast<size_t>(index)];
    const Value& v = values_[static_cast<size_t>(index)];
    // IF and IF_NOT work only on bools and triggers, the other modes only on numbers. A mismatch
    // fails even for IF_NOT and NOT_EQUAL.
    bool flag = p.type == AnimatorParameterType::BOOL || p.type == AnimatorParameterType::TRIGGER;
    float number = p.type == AnimatorParameterType::INT ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::IF:
        holds = flag && v.b;
        break;
      case ConditionMode::IF_NOT:
        holds = flag && !v.b;
        break;
      case ConditionMode::GREATER:
        holds = !flag && number > c.threshold;
        break;
      case ConditionMode::LESS:
        holds = !flag && number < c.threshold;
        break;
      case ConditionMode::EQUALS:
        // The match is exact and integers are compared as floats, so this mode suits integers
        // better than computed floats.
        holds = !flag && number == c.threshold;
        break;
      case ConditionMode::NOT_EQUAL:
        holds = !flag && number != c.threshold;
        break;
    }
    if (!holds) {
      return false;
    }
  }
  return true;
}

void Animator::Take(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.conditions) {
    int index = controller_->FindParameter(c.parameter);
    // The index needs no check, since Holds has already rejected transitions with unknown
    // parameters.
    if (controller_->Parameters()[static_cast<size_t>(index)].type ==
        AnimatorParameterType::TRIGGER) {
      values_[static_cast<size_t>(index)].b = false;
    }
  }
  // Only two states can play side by side, so an interruption enters its destination at once and
  // fades from a frozen pose. A blend of zero or less is a plain cut.
  if (transition.blendSeconds <= 0 || IsInTransition()) {
    // Cutting into a running transition fades from the pose it had reached.
    Enter(transition.destination, IsInTransition() ? transition.blendSeconds : 0);
    return;
  }
  // The old state keeps playing beside the new one. The new state is told it was entered now; the
  // old one gets its exit call when Advance completes the transition.
  next_ = {transition.destination, 0};
  transitionElapsed_ = 0;
  transitionSeconds_ = transition.blendSeconds;
  Notify(next_, true);
}

void Animator::Advance(float seconds) {
  auto advance = [&](Playing& p) {
    const AnimatorState& state = controller_->States()[static_cast<size_t>(p.state)];
    // Time is counted in play-throughs: 0.1 seconds at speed 2 on a clip of 0.5 seconds adds 0.4.
    p.normalizedTime += seconds * StateSpeed(state) / MotionLength(state);
  };
  advance(current_);
  if (IsInTransition()) {
    advance(next_);
    transitionElapsed_ += seconds;
    if (transitionElapsed_ >= transitionSeconds_) {
      Playing left = current_;
      // The promoted state keeps the time it gathered during the transition, so its motion does
      // not jump.
      current_ = next_;
      next_ = {};
      Exit(left);
    }
  }
  if (fadeSeconds_ > 0) {
    fadeElapsed_ += seconds;
    if (fadeElapsed_ >= fadeSeconds_) {
      fadeSeconds_ = 0;
    }
  }
}

void Animator::Exit(const Playing& playing) {
  if (playing.state >= 0) {
    Notify(playing, false);
  }
}

void Animator::Notify(const Playing& playing, bool entered) {
  // A behaviour may replace the controller, so this function holds its own reference, and the info
  // and the behaviour list are copied before the first call.
  std::shared_ptr<const AnimatorController> keep = controller_;
  AnimatorStateInfo info = Info(playing);
  auto behaviours = keep->States()[static_cast<size_t>(playing.state)].behaviours;
  for (const auto& behaviour : behaviours) {
    if (entered) {
      behaviour->OnStateEnter(*this, info);
    } else {
      behaviour->OnStateExit(*this, info);
    }
  }
}

// ---- state info ----

float Animator::MotionLength(const AnimatorState& state) const {
  const AnimatorMotion& motion = state.motion;
  if (motion.clip) {
    return motion.clip->Length();
  }
  BlendPair pair = PairAt(motion, GetFloat(motion.parameter));
  if (!pair.first) {
    // A state with no clip still needs a length that Advance can divide by.
    return 1.0f;
  }
  if (!pair.second) {
    return pair.first->Length();
  }
  // Clips of 1.0 and 0.6 seconds at weight 0.25 give 0.9, so both children share one normalized
  // time and stay in step while the weight changes.
  return Mathf::Lerp(pair.first->Length(), pair.second->Length(), pair.weight);
}

float Animator::StateSpeed(const AnimatorState& state) const {
  // The parameter multiplies the state's speed. A name that is not a float parameter reads as 0
  // and stops the state's clock.
  return state.speedParameter.empty() ? state.speed : state.speed * GetFloat(state.speedParameter);
}

AnimatorStateInfo Animator::Info(const Playing& playing) const {
  // An empty slot gives a default info, which is what GetNextStateInfo returns outside a
  // transition.
  if (!controller_ || playing.state < 0) {
    return {};
  }
  const AnimatorState& state = controller_->States()[static_cast<size_t>(playing.state)];
  return {playing.state, state.name, playing.normalizedTime, MotionLength(state)};
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
  return Info(next_);
}

// ---- poses ----

void Animator::SampleClip(const AnimationClip& clip, float normalizedTime,
                          std::vector<BonePose>& out) const {
  const float seconds = clip.TimeAt(normalizedTime);
  const std::vector<int>& indices = TrackBindings(clip);
  const std::vector<ClipTrack>& tracks = clip.Tracks();
  // Tracks are written straight into their bound entries, so out must already have the size of
  // bindings_. Objects this clip does not animate keep what out held.
  for (size_t k = 0; k < tracks.size() && k < indices.size(); ++k) {
    if (indices[k] >= 0) {
      out[static_cast<size_t>(indices[k])] = AnimationClip::Sample(tracks[k], seconds);
    }
  }
}

// The two buffers must be different vectors: scratch holds the second child's pose while it is
// mixed into out.
void Animator::SampleState(const Playing& playing, std::vector<BonePose>& out,
                           std::vector<BonePose>& scratch) const {
  Reset(out, bindings_.size());
  const AnimatorMotion& motion = controller_->States()[static_cast<size_t>(playing.state)].motion;
  if (motion.clip) {
    SampleClip(*motion.clip, playing.normalizedTime, out);
    return;
  }
  BlendPair pair = PairAt(motion, GetFloat(motion.parameter));
  if (pair.first) {
    SampleClip(*pair.first, playing.normalizedTime, out);
  }
  if (pair.second && pair.weight > 0) {
    Reset(scratch, bindings_.size());
    SampleClip(*pair.second, playing.normalizedTime, scratch);
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = BonePose::Blend(out[i], scratch[i], pair.weight);
    }
  }
}

void Animator::ComputePose(std::vector<BonePose>& out) {
  SampleState(current_, out, scratchB_);
  if (IsInTransition()) {
    // scratchB_ is free again once the current state is sampled, so it serves both calls, while
    // scratchA_ keeps the next state's pose for the mix.
    SampleState(next_, scratchA_, scratchB_);
    float weight = transitionSeconds_ > 0 ? transitionElapsed_ / transitionSeconds_ : 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = BonePose::Blend(out[i], scratchA_[i], weight);
    }
  }
  // The fade is applied last, over the transition's result. Its weight runs from 0, the frozen
  // pose alone, towards 1.
  if (fadeSeconds_ > 0 && fadeFrom_.size() == out.size()) {
    float weight = fadeElapsed_ / fadeSeconds_;
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = BonePose::Blend(fadeFrom_[i], out[i], weight);
    }
  }
}

void Animator::ReadPose(std::vector<BonePose>& out) const {
  Reset(out, bindings_.size());
  for (size_t i = 0; i < bindings_.size(); ++i) {
    // An object that no longer exists keeps the default offset, so the indices still match
    // bindings_.
    if (SceneObject* object = bindings_[i].object.Get()) {
      const Transform& t = object->transform;
      out[i] = BonePose::OffsetOf(bindings_[i].rest, {t.LocalPosition(), t.LocalRotation()});
    }
  }
}

void Animator::WritePose(const std::vector<BonePose>& offsets) {
  for (size_t i = 0; i < bindings_.size() && i < offsets.size(); ++i) {
    if (SceneObject* object = bindings_[i].object.Get()) {
      // The pose is built from rest each time, not from the current transform, so offsets do not
      // pile up from frame to frame.
      BonePose pose = BonePose::Apply(bindings_[i].rest, offsets[i]);
      object->transform.SetLocalPosition(pose.position);
      object->transform.SetLocalRotation(pose.rotation);
    }
  }
}

}  // namespace engine
