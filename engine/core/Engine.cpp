/*
 * Drives the whole game loop: each frame advances the clock, then runs start hooks, input, physics
 * steps, per-frame hooks, routines, delayed calls, rendering and finally the queued destruction.
 * Components enter through Activate, which gives each a slot in live_ and an index in the per-hook
 * lists that the passes walk; Retire empties the slot again. Hooks may create, disable, destroy or
 * start routines in the middle of a pass, so removal is mostly a mark or a null slot, and the real
 * clean-up waits for a point in the frame where no pass is walking the list. Hook and routine
 * failures go through HookCaller, so one failing component does not end the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace engine {

// One engine per thread can be current. Engines nest: each remembers the one before it and puts it
// back when destroyed, so they must be destroyed in the reverse order of construction.
thread_local Engine* Engine::current_ = nullptr;

namespace {
// Slack for comparing accumulated times, so that rounding does not push a step or a due wait into
// the next frame.
constexpr double TIME_EPSILON = 1e-6;
// Bounds the chain of start hooks that activate further components within one call; what is left
// in the queue waits for the next call.
constexpr int MAX_START_ROUNDS = 8;
}  // namespace

// Calls one per-step hook on the components that are enabled and started. The list holds indices
// into live_, and both may grow while hooks run, so entries are reached by index rather than by
// iterator.
template <class F>
void Engine::ForEachLive(uint8_t hook, F&& call) {
  // The bit position of the hook picks its list: PHYSICS_STEP_HOOK is 4, which has two trailing
  // zeros, so it uses hookUsers_[2].
  std::vector<size_t>& users = hookUsers_[static_cast<size_t>(std::countr_zero(hook))];
  // Components made by the hooks wait for the next pass, as they always have.
  const size_t count = users.size();
  size_t dropped = 0;
  for (size_t k = 0; k < count; ++k) {
    Component* c = live_[users[k]];
    // The slot is null once the component is retired. The unused bit is set when the default hook
    // body runs, so a component that does not override the hook is called once and skipped from
    // then on.
    if (!c || (c->unusedHooks_ & hook)) {
      ++dropped;
    } else if (c->enabledState_ && c->started_) {
      HookCaller::GuardHook(c, [&] { call(*c); });
    }
  }
  // Sweeping costs a full walk, so it waits until over a quarter of the list is dead: with 100
  // entries, 25 dropped leave it alone and 26 trigger it. Erasing here is possible because the
  // loop above has ended.
  if (dropped * 4 > users.size()) {
    std::erase_if(users, [&](size_t i) { return !live_[i] || (live_[i]->unusedHooks_ & hook); });
  }
}

// Rebuilds the hook lists from live_ after its indices have changed. It dereferences each slot, so
// the null slots must already be gone. Walking live_ in order keeps creation order in each list.
void Engine::IndexHookUsers() {
  // UI_PASS_HOOK is 8, or 1 << 3, so this holds with four lists. A new hook bit needs HOOK_KINDS
  // raised with it, or ForEachLive would index past the lists.
  static_assert(Component::UI_PASS_HOOK == 1u << (HOOK_KINDS - 1), "one list per hook bit");
  for (size_t kind = 0; kind < HOOK_KINDS; ++kind) {
    const auto hook = static_cast<uint8_t>(1u << kind);
    std::vector<size_t>& users = hookUsers_[kind];
    users.clear();
    for (size_t i = 0; i < live_.size(); ++i) {
      if (!(live_[i]->unusedHooks_ & hook)) {
        users.push_back(i);
      }
    }
  }
}

Engine::Engine()
    : survivingScene_(std::make_unique<Scene>("Surviving", -1)),
      templateStore_(std::make_unique<Scene>("Templates", -1)) {
  previous_ = current_;
  current_ = this;
  survivingScene_->live_ = true;
}

// Closes scenes while this engine is still current, so hooks that run during teardown can reach it
// through Current(). Scenes go newest first, then the surviving scene; runners and systems outlast
// the objects' last hooks.
Engine::~Engine() {
  while (!scenes_.empty()) {
    CloseScene(*scenes_.back());
  }
  CloseScene(*survivingScene_);
  runners_.clear();
  systems_.clear();
  current_ = previous_;
}

Engine& Engine::Current() {
  CITYDRIVE_CHECK(current_, "no engine is current");
  return *current_;
}

Engine* Engine::TryCurrent() {
  return current_;
}

// The frame, step by step.
void Engine::Frame(float realSeconds) {
  AdvanceClock(realSeconds);
  // Runs again after the physics steps, so components activated by input or physics get their
  // start hook before this frame's OnFrame. Those activated later in the frame start in the next
  // one.
  RunPendingStarts();
  RunInput();
  RunPhysicsSteps();
  RunPendingStarts();
  CallFrameHooks();
  ResumeRoutines(Phase::FRAME);
  RunDelayedCalls();
  CallLateFrameHooks();
  CallUiPass();
  Render();
  ResumeRoutines(Phase::END_OF_FRAME);
  // Comes after rendering and the end-of-frame routines, so an object passed to Destroy during the
  // frame still exists for them.
  DestroyPending();
  RunEndOfFrameSystems();
  for (const auto& observer : observers_) {
    observer();
  }
}

void Engine::Step(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) {
    Frame(frameSeconds);
  }
}

// Game time is capped per frame and scaled, while real time is neither. With timeScale 0, gameTime
// and the physics accumulator stand still but realTime goes on, so WaitRealSeconds still ends
// during a pause.
void Engine::AdvanceClock(float realSeconds) {
  realSeconds = std::max(realSeconds, 0.0f);
  ++time_.frameCount;
  time_.unscaledDeltaTime = realSeconds;
  time_.realTime += realSeconds;
  time_.deltaTime = std::min(realSeconds, TimeState::MAX_FRAME_SECONDS) * time_.timeScale;
  time_.gameTime += time_.deltaTime;
  time_.physicsAccumulator += time_.deltaTime;
}

void Engine::RunPendingStarts() {
  for (int round = 0; round < MAX_START_ROUNDS && !pendingStart_.empty(); ++round) {
    // The queue is swapped out because OnStart may activate components, which append to
    // pendingStart_; the next round picks those up.
    std::vector<Ref<Component>> pending;
    pending.swap(pendingStart_);
    for (const Ref<Component>& ref : pending) {
      Component* c = ref.Get();
      // A component disabled before its start is dropped here, and UpdateEnabledState queues it
      // again when it is re-enabled. Being toggled off and on can queue it twice; started_ makes
      // the second entry do nothing.
      if (c && c->enabledState_ && !c->started_ && !c->IsDestroying()) {
        if (!CITYDRIVE_CHECK(c->created_, "start hook due before the created hook")) {
          continue;
        }
        // Set before the call, so a start hook that throws is not retried and the component still
        // receives its per-step hooks.
        c->started_ = true;
        HookCaller::Guard(c, "OnStart", [c] { c->OnStart(); });
      }
    }
  }
}

void Engine::RunInput() {
  // The size is read again on each turn, so a system added during the pass is called in it too.
  for (size_t i = 0; i < systems_.size(); ++i) {
    systems_[i]->OnInput();
  }
}

// Spends the accumulated game time in fixed steps and carries the rest over. With 0.05 s saved up
// and a step of 0.02 s it runs two steps and keeps 0.01 s. The step must be positive for the loop
// to end.
void Engine::RunPhysicsSteps() {
  const double step = time_.fixedDeltaTime;
  while (time_.physicsAccumulator + TIME_EPSILON >= step) {
    time_.physicsAccumulator -= step;
    RunPhysicsStep();
  }
  // The epsilon can let a step run slightly early and leave a tiny negative remainder, which is
  // cleared here.
  time_.physicsAccumulator = std::max(time_.physicsAccumulator, 0.0);
}

void Engine::RunPhysicsStep() {
  // Counted before the hooks, so a routine that begins waiting for a physics step during step 7
  // carries mark 7 and resumes in step 8.
  ++physicsStepCount_;
  time_.inPhysicsStep = true;
  ForEachLive(Component::PHYSICS_STEP_HOOK, [](Component& c) { c.OnPhysicsStep(); });
  ResumeRoutines(Phase::PHYSICS_STEP);
  for (size_t i = 0; i < systems_.size(); ++i) {
    systems_[i]->OnPhysicsStep(time_.fixedDeltaTime);
  }
  time_.inPhysicsStep = false;
}

void Engine::CallFrameHooks() {
  ForEachLive(Component::FRAME_HOOK, [](Component& c) { c.OnFrame(); });
}

void Engine::CallLateFrameHooks() {
  ForEachLive(Component::LATE_FRAME_HOOK, [](Component& c) { c.OnLateFrame(); });
}

void Engine::CallUiPass() {
  ForEachLive(Component::UI_PASS_HOOK, [](Component& c) { c.OnUiPass(); });
}

void Engine::Render() {
  for (size_t i = 0; i < systems_.size(); ++i) {
    systems_[i]->OnRender();
  }
}

void Engine::RunEndOfFrameSystems() {
  // Stopped runners are freed here and not where they stop, because ResumeRoutines and Advance
  // hold pointers to runners while routine code runs.
  std::erase_if(runners_, [](const std::unique_ptr<Runner>& r) { return r->stopped; });
  for (size_t i = 0; i < systems_.size(); ++i) {
    systems_[i]->OnEndOfFrame();
  }
}

// Scenes and objects.

Scene& Engine::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
  Scene& scene = *scenes_.back();
  // The first scene becomes the active one, which CreateObject and Clone rely on when they have to
  // make a scene themselves.
  if (!activeScene_) {
    activeScene_ = &scene;
  }
  return scene;
}

// Brings a prepared scene to life once; a second call does nothing, and the template store is
// refused. The load time is set before any hook can read it, and the whole scene is activated as
// one batch.
void Engine::MakeLive(Scene& scene) {
  if (scene.live_ || &scene == templateStore_.get()) {
    return;
  }
  scene.live_ = true;
  time_.sceneLoadGameTime = time_.gameTime;
  std::vector<Component*> components;
  for (SceneObject* root : std::vector<SceneObject*>(scene.Roots())) {
    CollectSubtree(*root, components, false);
  }
  Activate(std::move(components));
}

// Destroys the scene's objects at once, without waiting for the end of the frame. The root list is
// copied because DestroyNow changes it. The surviving scene and the template store are emptied but
// kept.
void Engine::CloseScene(Scene& scene) {
  for (SceneObject* root : std::vector<SceneObject*>(scene.Roots())) {
    DestroyNow(*root);
  }
  if (&scene == survivingScene_.get() || &scene == templateStore_.get()) {
    return;
  }
  // Worked out before the erase, which frees the scene. The oldest remaining scene then becomes
  // active, or none.
  bool wasActive = activeScene_ == &scene;
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
  if (wasActive) {
    activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
  }
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& scene : scenes_) {
    if (scene->live_) {
      out.push_back(scene.get());
    }
  }
  out.push_back(survivingScene_.get());
  return out;
}

// Moves a root object to the surviving scene, so closing its former scene no longer destroys it. A
// child is refused with a warning, and a repeated call has no effect.
void Engine::KeepAcrossLoads(SceneObject& object) {
  if (object.transform.Parent()) {
    Log::Warning("Only root objects can be kept across loads: '" + object.Name() +
                 "' has a parent");
    return;
  }
  if (&object.GetScene() != survivingScene_.get()) {
    object.MoveToScene(*survivingScene_);
  }
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  if (parent) {
    return parent->Owner().GetScene().CreateObject(std::move(name), parent);
  }
  if (!activeScene_) {
    MakeLive(CreateScene("Untitled"));
  }
  return activeScene_->CreateObject(std::move(name));
}

SceneObject* Engine::FindObject(std::string_view name) const {
  SceneObject* found = nullptr;
  VisitLoaded(false, [&](const SceneObject& o) {
    if (o.Name() == name) {
      found = const_cast<SceneObject*>(&o);
      return false;
    }
    return true;
  });
  return found;
}

// Lifecycle.

void Engine::CollectSubtree(SceneObject& root, std::vector<Component*>& out, bool activeOnly) {
  root.VisitSubtree(!activeOnly, [&](const SceneObject& o) {
    for (const auto& c : o.Components()) {
      out.push_back(c.get());
    }
    return true;
  });
}

// Brings a subtree's components in line with its current activity, in both directions. Inactive
// objects are included, since those that have just become inactive need their disabled hook.
void Engine::RefreshActivity(SceneObject& root) {
  std::vector<Component*> components;
  CollectSubtree(root, components, false);
  Activate(std::move(components));
}

// On an inactive object nothing happens yet; the component is created when a later activation
// reaches it.
void Engine::AttachComponent(SceneObject& object, Component& component) {
  if (object.ActiveInHierarchy()) {
    Activate({&component});
  }
}

// Works in two passes, so every OnCreated due in the batch has run before the batch's first
// OnEnabled. An enabled hook can therefore rely on its neighbours having set themselves up.
// Activity is tested afresh for each component, because an earlier hook may have switched an
// object off.
void Engine::Activate(std::vector<Component*> components) {
  for (Component* c : components) {
    if (!c->created_ && !c->destroying_ && c->owner_->ActiveInHierarchy()) {
      if (!CITYDRIVE_CHECK(c->liveIndex_ == SIZE_MAX, "a component is live before it is created")) {
        continue;
      }
      // Set before the hook, so an activation that the hook itself causes does not create the
      // component twice.
      c->created_ = true;
      c->liveIndex_ = live_.size();
      live_.push_back(c);
      // Whether a hook is overridden is not known yet, so the component joins each list; the
      // default bodies take it out after their first call.
      for (std::vector<size_t>& users : hookUsers_) {
        users.push_back(c->liveIndex_);
      }
      HookCaller::Guard(c, "OnCreated", [c] { c->OnCreated(); });
    }
  }
  for (Component* c : components) {
    UpdateEnabledState(*c);
  }
}

// Compares the state a component should have with the one it has and calls a hook only on a
// change, so repeated calls do no harm. retiring_ keeps a component that is being torn down from
// coming back.
void Engine::UpdateEnabledState(Component& c) {
  bool should = c.enabled_ && c.created_ && !c.retiring_ && c.liveIndex_ != SIZE_MAX &&
                c.owner_->ActiveInHierarchy();
  if (should == c.enabledState_) {
    return;
  }
  // Recorded before the hook, so a hook that toggles the component again is compared with the new
  // state.
  c.enabledState_ = should;
  if (should) {
    if (!c.started_) {
      pendingStart_.emplace_back(&c);
    }
    HookCaller::Guard(&c, "OnEnabled", [&c] { c.OnEnabled(); });
  } else {
    Disable(c);
  }
}

void Engine::Destroy(SceneObject& object) {
  if (object.destroying_) {
    return;
  }
  // The mark makes a second Destroy a no-op. The object stays usable until DestroyPending frees
  // it.
  object.destroying_ = true;
  pendingDestroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroying_) {
    return;
  }
  component.destroying_ = true;
  pendingDestroyComponents_.emplace_back(&component);
}

void Engine::DestroyPending() {
  // Disabled and destroyed hooks may queue more destruction, so this repeats until both queues are
  // empty. Refs are tested because a queued child may already have gone with its parent.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(pendingDestroyComponents_);
    for (const Ref<Component>& c : components) {
      if (c) {
        DestroyNow(*c);
      }
    }
    std::vector<Ref<SceneObject>> objects;
    objects.swap(pendingDestroyObjects_);
    for (const Ref<SceneObject>& o : objects) {
      if (o) {
        DestroyNow(*o);
      }
    }
  }
  if (live_.size() > 64) {
    size_t alive = std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; });
    // Compacts live_ when under half its slots are in use: of 100 slots, 49 in use compact and 50
    // do not. The order is kept, but indices shift, so liveIndex_ and the hook lists are rewritten
    // together. Doing this during a ForEachLive pass would break the indices it is walking.
    if (alive * 2 < live_.size()) {
      std::erase(live_, nullptr);
      for (size_t i = 0; i < live_.size(); ++i) {
        live_[i]->liveIndex_ = i;
      }
      IndexHookUsers();
    }
  }
}

void Engine::Disable(Component& c) {
  // Cleared first, so OnDisabled cannot start a routine on this host, and the running routines are
  // stopped before the hook sees the component.
  c.enabledState_ = false;
  StopRoutines(c);
  HookCaller::Guard(&c, "OnDisabled", [&c] { c.OnDisabled(); });
}

void Engine::Retire(Component& c) {
  if (!CITYDRIVE_CHECK(!c.enabledState_, "destroyed hook due before the disabled hook")) {
    Disable(c);
  }
  // A component whose object was never active had no OnCreated, so it gets no OnDestroyed either.
  if (c.created_) {
    HookCaller::Guard(&c, "OnDestroyed", [&c] { c.OnDestroyed(); });
  }
  if (c.liveIndex_ != SIZE_MAX && c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
    // The slot is emptied rather than erased, because the hook lists hold indices into live_.
    live_[c.liveIndex_] = nullptr;
  }
  c.liveIndex_ = SIZE_MAX;
}

void Engine::DestroyNow(Component& c) {
  c.destroying_ = true;
  c.retiring_ = true;
  if (c.enabledState_) {
    Disable(c);
  }
  Retire(c);
  c.owner_->RemoveComponent(&c);
}

// Tears down a whole subtree, inactive objects included, in three stages: mark, run hooks, free.
// No object is freed until all the hooks have run, so a hook may still look at its parent or
// children.
void Engine::DestroyNow(SceneObject& root) {
  std::vector<SceneObject*> subtree;
  root.VisitSubtree(true, [&](const SceneObject& o) {
    subtree.push_back(const_cast<SceneObject*>(&o));
    return true;
  });
  for (SceneObject* o : subtree) {
    o->destroying_ = true;
    for (const auto& c : o->Components()) {
      // Marked across the subtree before the first hook, so a hook on one object cannot re-enable
      // a component on another.
      c->retiring_ = true;
    }
  }
  // Children first; each object's components disabled, then destroyed.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    std::vector<Component*> components;
    for (const auto& c : o->Components()) {
      components.push_back(c.get());
    }
    for (Component* c : components) {
      c->destroying_ = true;
      if (c->enabledState_) {
        Disable(*c);
      }
    }
    for (Component* c : components) {
      Retire(*c);
    }
  }
  // Unlink the root, then free the subtree children first.
  if (Transform* parent = root.transform.Parent()) {
    std::erase(parent->children_, &root.transform);
    root.transform.parent_ = nullptr;
    root.transform.MarkStale();
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    // The children were freed in earlier turns, so this list holds stale pointers and is emptied
    // before the object itself goes.
    o->transform.children_.clear();
    std::unique_ptr<SceneObject> owned = o->scene_->Release(o);
  }
}

// Routines.

RoutineHandle Engine::Start(Component& host, const std::shared_ptr<RoutineState>& state) {
  if (!CITYDRIVE_CHECK(host.enabledState_, "a routine starts on a disabled or inactive host") ||
      state->done) {
    return {};
  }
  auto runner = std::make_unique<Runner>();
  runner->id = nextRunnerId_++;
  runner->state = state;
  runner->host = &host;
  runner->hostRef = Ref<Component>(&host);
  Runner& ref = *runner;
  runners_.push_back(std::move(runner));
  if (state->running) {
    // Started from inside its own body: the new runner takes over from the next frame.
    ref.wait = WaitFrame{};
    ref.frameMark = time_.frameCount;
  } else {
    Advance(ref);
  }
  return {ref.id};
}

// Runs the body to its next wait and records when that wait ends. It loops only when a nested
// routine finishes at once, and returns false when the routine is over.
bool Engine::Advance(Runner& runner) {
  for (;;) {
    std::shared_ptr<RoutineState> state = runner.state;
    if (state->done || state->running) {
      runner.stopped = runner.stopped || state->done;
      return !runner.stopped;
    }
    // Cleared before resuming, so a suspension that sets no wait is seen below as empty and
    // becomes a wait for the next frame.
    state->pending = std::monostate{};
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->failure) {
      std::exception_ptr failure = state->failure;
      state->failure = nullptr;
      HookCaller::Guard(runner.hostRef.Get(), "routine", [&] { std::rethrow_exception(failure); });
      runner.stopped = true;
    }
    // The body may also have stopped its own runner while it ran. Waiters continue in each of
    // these cases, a failure included.
    if (runner.stopped || state->done) {
      runner.stopped = true;
      ResumeWaitersOf(runner.id);
      return false;
    }
    runner.wait = state->pending;
    runner.frameMark = time_.frameCount;
    runner.stepMark = physicsStepCount_;
    runner.waitingOn = 0;
    if (auto* s = std::get_if<WaitSeconds>(&runner.wait)) {
      runner.target = time_.gameTime + s->seconds;
    } else if (auto* r = std::get_if<WaitRealSeconds>(&runner.wait)) {
      runner.target = time_.realTime + r->seconds;
    } else if (auto* w = std::get_if<WaitRoutine>(&runner.wait)) {
      runner.waitingOn = w->handle.id;
    } else if (auto* nested = std::get_if<std::shared_ptr<RoutineState>>(&runner.wait)) {
      // The nested routine becomes a runner of its own on the same host, and this one waits on its
      // id.
      Component* host = runner.hostRef.Get();
      RoutineHandle child = host ? Start(*host, *nested) : RoutineHandle{};
      runner.waitingOn = child.id;
      if (!IsRunning(child.id)) {
        continue;  // the nested routine ran to its end at once
      }
    } else if (std::holds_alternative<std::monostate>(runner.wait)) {
      runner.wait = WaitFrame{};
    }
    return true;
  }
}

// A wait on another routine can end in any phase. Other waits, except those for physics and the
// end of the frame, end in the frame phase of a later frame, so WaitSeconds of 0 still takes one
// frame.
bool Engine::WaitSatisfied(Runner& r, Phase phase) {
  if (r.waitingOn != 0) {
    return !IsRunning(r.waitingOn);
  }
  const bool laterFrame = time_.frameCount > r.frameMark;
  return std::visit(
      [&](const auto& wait) -> bool {
        using W = std::decay_t<decltype(wait)>;
        if constexpr (std::is_same_v<W, WaitPhysicsStep>) {
          return phase == Phase::PHYSICS_STEP && physicsStepCount_ > r.stepMark;
        } else if constexpr (std::is_same_v<W, WaitEndOfFrame>) {
          // Needs no later frame, so a wait begun in OnFrame ends in the same frame.
          return phase == Phase::END_OF_FRAME;
        } else if (phase != Phase::FRAME || !laterFrame) {
          return false;
        } else if constexpr (std::is_same_v<W, WaitSeconds>) {
          return time_.gameTime + TIME_EPSILON >= r.target;
        } else if constexpr (std::is_same_v<W, WaitRealSeconds>) {
          return time_.realTime + TIME_EPSILON >= r.target;
        } else if constexpr (std::is_same_v<W, WaitUntil>) {
          return !wait.condition || wait.condition();
        } else if constexpr (std::is_same_v<W, WaitWhile>) {
          return !wait.condition || !wait.condition();
        } else {
          return true;
        }
      },
      r.wait);
}

void Engine::ResumeRoutines(Phase phase) {
  // Runners added during the pass are left for the next one; they have already run to their first
  // wait in Start.
  const size_t count = runners_.size();
  for (size_t i = 0; i < count; ++i) {
    Runner* r = runners_[i].get();
    if (r->stopped) {
      continue;
    }
    if (!r->hostRef) {
      r->stopped = true;
      continue;
    }
    // Disabling a host stops its routines, so a routine still going has an enabled host.
    if (!CITYDRIVE_CHECK(r->hostRef->enabledState_ && r->host == r->hostRef.Get(),
                         "a routine outlived its host's disabling")) {
      r->stopped = true;
      continue;
    }
    bool ready = false;
    // The wait may call a condition supplied by game code. If it throws, ready stays false and the
    // condition is tried again in a later pass.
    HookCaller::Guard(r->hostRef.Get(), "routine wait", [&] { ready = WaitSatisfied(*r, phase); });
    if (ready) {
      Advance(*r);
    }
  }
}

void Engine::ResumeWaitersOf(uint64_t id) {
  // A routine waiting on this one continues in the same pass, as if the wait had returned.
  for (size_t i = 0; i < runners_.size(); ++i) {
    Runner* r = runners_[i].get();
    if (!r->stopped && r->waitingOn == id && r->hostRef) {
      Advance(*r);
    }
  }
}

void Engine::StopRunner(Runner& runner) {
  // Only marks the runner, since this may be called from inside the routine's own body.
  runner.stopped = true;
}

void Engine::StopRoutines(Component& host) {
  for (auto& r : runners_) {
    if (r->host == &host) {
      StopRunner(*r);
    }
  }
}

void Engine::StopRoutine(Component& host, uint64_t id) {
  for (auto& r : runners_) {
    if (r->id == id && r->host == &host) {
      StopRunner(*r);
    }
  }
}

void Engine::StopRoutine(Component& host, const std::shared_ptr<RoutineState>& state) {
  for (auto& r : runners_) {
    if (r->state == state && r->host == &host) {
      StopRunner(*r);
    }
  }
}

bool Engine::IsRunning(uint64_t id) const {
  return std::any_of(runners_.begin(), runners_.end(),
                     [id](const std::unique_ptr<Runner>& r) { return r->id == id && !r->stopped; });
}

// Delayed calls by operation name.

void Engine::AddDelayedCall(Component& host, std::string_view operation, float delay,
                            float repeat) {
  delayedCalls_.push_back({nextDelayedCallId_++, Ref<Component>(&host), std::string(operation),
                           time_.gameTime + std::max(delay, 0.0f), std::max(repeat, 0.0f)});
}

void Engine::CancelDelayedCalls(const Component& host, std::string_view operation, bool all) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& call) {
    return call.host.Get() == &host && (all || call.operation == operation);
  });
}

bool Engine::HasDelayedCall(const Component& host, std::string_view operation) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
    return call.host.Get() == &host && call.operation == operation;
  });
}

void Engine::RunDelayedCalls() {
  std::erase_if(delayedCalls_, [](const DelayedCall& call) { return !call.host; });
  // Ids are collected first because an operation may add or cancel calls and so move the entries.
  // Calls added now wait for the next frame.
  std::vector<uint64_t> due;
  for (const DelayedCall& call : delayedCalls_) {
    if (time_.gameTime + TIME_EPSILON >= call.due) {
      due.push_back(call.id);
    }
  }
  for (uint64_t id : due) {
    auto it = std::find_if(delayedCalls_.begin(), delayedCalls_.end(),
                           [id](const DelayedCall& c) { return c.id == id; });
    if (it == delayedCalls_.end() || !it->host) {
      continue;  // cancelled by an earlier call
    }
    Component* host = it->host.Get();
    // Copied out because the entry may be erased below, and the operation may change the list
    // while it runs.
    std::string operation = it->operation;
    if (it->repeat > 0) {
      // Counts from the due time and not from now, so the rhythm does not drift. A call due at 1.0
      // and repeating every 0.1 that is reached at 1.35 runs once and is next due at 1.1, so it
      // catches up one run per frame.
      it->due += it->repeat;
    } else {
      // Erased before the run, so an operation can schedule itself again.
      delayedCalls_.erase(it);
    }
    host->RunOperation(operation);
  }
}

// Cloning.

SceneObject& Engine::Clone(const SceneObject& original, Transform* parent,
                           const std::pair<Vector3, Quaternion>* worldPose) {
  Scene* scene = parent ? &parent->Owner().GetScene() : activeScene_;
  if (!scene) {
    scene = &CreateScene("Untitled");
    MakeLive(*scene);
  }
  SceneObject* copy = nullptr;
  {
    CloneContext context;
    copy = &CloneTree(original, *scene, parent, context, true);
    context.Remap();
  }
  if (worldPose) {
    copy->transform.SetPositionAndRotation(worldPose->first, worldPose->second);
  }
  // The whole copy exists and its references point inside it: now its hooks may run.
  copy->SetActive(original.ActiveSelf());
  return *copy;
}

// Copies one object and recurses into its children, leaving out components and children already
// marked for destruction. Each pair is entered in the context for the later Remap.
SceneObject& Engine::CloneTree(const SceneObject& source, Scene& scene, Transform* parent,
                               CloneContext& context, bool isRoot) {
  SceneObject& copy = scene.CreateObject(source.Name(), parent);
  copy.activeSelf_ = isRoot ? false : source.ActiveSelf();
  copy.tag_ = source.tag_;
  copy.layer_ = source.layer_;
  copy.transform.localPosition_ = source.transform.localPosition_;
  copy.transform.localRotation_ = source.transform.localRotation_;
  copy.transform.localScale_ = source.transform.localScale_;
  context.Map(&source, &copy);
  for (const auto& component : source.Components()) {
    if (component->destroying_) {
      continue;
    }
    std::unique_ptr<Component> clone = component->CloneComponent();
    const Component* made = clone.get();
    const Component& original = *component;
    // A class that derives from a concrete component but lacks the macro inherits its base's
    // CloneComponent, which would yield an object of the base class. Comparing the dynamic types
    // catches this.
    if (!made || typeid(*made) != typeid(original)) {
      Log::Error(
          component->TypeName() + " on '" + source.Name() +
          "' cannot be cloned: its class lacks CITYDRIVE_COMPONENT; the copy goes without it");
      continue;
    }
    clone->owner_ = &copy;
    context.Map(component.get(), clone.get());
    // Added directly and not through activation; the hooks run once Clone activates the root.
    copy.components_.push_back(std::move(clone));
  }
  for (const Transform* child : source.transform.Children()) {
    if (!child->Owner().destroying_) {
      CloneTree(child->Owner(), scene, &copy.transform, context, false);
    }
  }
  return copy;
}

// Free helpers.

SceneObject& CreateObject(std::string name, Transform* parent) {
  // These helpers act on the calling thread's current engine, so one must exist.
  return Engine::Current().CreateObject(std::move(name), parent);
}

void Destroy(SceneObject& object) {
  Engine::Current().Destroy(object);
}

void Destroy(Component& component) {
  Engine::Current().Destroy(component);
}

}  // namespace engine
