// The engine: owns scenes and systems, runs the frame and every component's hooks, routines
// and delayed calls. One engine is current at a time (the app's, or a test's headless world);
// static helpers such as Time and Find read it. Structural changes (destruction, scene loads)
// happen between steps, at the end of the frame.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; a broken invariant (CITYDRIVE_CHECK) when there is none.
  static Engine& Current();
  static Engine* TryCurrent();

  // One frame that took `realSeconds` of real time.
  void Frame(float realSeconds);
  // Headless stepping: `frames` frames of `frameSeconds` each.
  void Step(int frames = 1, float frameSeconds = 1.0f / 60.0f);

  TimeState& Clock() { return time_; }
  const TimeState& Clock() const { return time_; }

  // Scenes. Loaded scenes are searched in load order, then the surviving scene.
  Scene& CreateScene(std::string name, int buildIndex = -1);
  // Makes a built scene live: every object is created and enabled before any start hook.
  void MakeLive(Scene& scene);
  // Disables and destroys every object of the scene at once, then drops it.
  void CloseScene(Scene& scene);
  std::vector<Scene*> LoadedScenes() const;
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene) { activeScene_ = scene; }
  Scene& SurvivingScene() { return *survivingScene_; }
  Scene& TemplateStore() { return *templateStore_; }
  // Moves a root object (with its subtree) to the scene that survives loads.
  void KeepAcrossLoads(SceneObject& object);

  // A new object in the active scene (or under `parent`, in its scene).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Marks the object and its subtree for destruction at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Copies `original`'s subtree under `parent` (null: a root of the active scene), remapping
  // references inside it; the copy's hooks run once it is complete.
  // With `worldPose`, the copy is placed there before any of its hooks runs.
  SceneObject& Clone(const SceneObject& original, Transform* parent,
                     const std::pair<Vector3, Quaternion>* worldPose = nullptr);
  // Runs the activation cascade now, when `root`'s effective activity may have changed.
  void RefreshActivity(SceneObject& root);

  // Scene-wide searches over active objects of every loaded scene, in hierarchy order.
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    T* found = nullptr;
    VisitLoaded(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitLoaded(includeInactive, [&](const SceneObject& o) {
      o.AppendComponents(out);
      return true;
    });
    return out;
  }
  SceneObject* FindObject(std::string_view name) const;

  // Systems, one per type.
  template <class T>
  T* GetSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systemIndex_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T& GetOrAddSystem() {
    T* s = GetSystem<T>();
    return s ? *s : AddSystem<T>();
  }

  // Called back after the frame's end (tests and tools use it to observe whole frames).
  void AddFrameObserver(std::function<void()> observer) { observers_.push_back(observer); }

 private:
  friend class Component;
  friend class SceneObject;

  struct Runner {
    uint64_t id = 0;
    std::shared_ptr<RoutineState> state;
    Component* host = nullptr;
    Ref<Component> hostRef;
    RoutineWait wait;
    double target = 0;       // seconds deadline for timed waits
    int64_t frameMark = 0;   // frame in which the wait began
    int64_t stepMark = 0;    // physics step in which the wait began
    uint64_t waitingOn = 0;  // runner id this one waits for
    bool stopped = false;
  };
  enum class Phase { FRAME, PHYSICS_STEP, END_OF_FRAME };
  struct DelayedCall {
    uint64_t id = 0;
    Ref<Component> host;
    std::string operation;
    double due = 0;
    float repeat = 0;
  };

  // The frame's steps, in order.
  void AdvanceClock(float realSeconds);
  void RunPendingStarts();
  void RunInput();
  void RunPhysicsSteps();
  void RunPhysicsStep();
  void CallFrameHooks();
  void ResumeRoutines(Phase phase);
  void RunDelayedCalls();
  void CallLateFrameHooks();
  void CallUiPass();
  void Render();
  void DestroyPending();
  void RunEndOfFrameSystems();

  template <class F>
  void ForEachLive(uint8_t hook, F&& call);
  template <class F>
  void VisitLoaded(bool includeInactive, F&& visit) const {
    for (Scene* scene : LoadedScenes()) {
      for (SceneObject* root : scene->Roots()) {
        if (!root->VisitSubtree(includeInactive, visit)) {
          return;
        }
      }
    }
  }

  // Lifecycle.
  void Activate(std::vector<Component*> components);
  void UpdateEnabledState(Component& c);
  void CollectSubtree(SceneObject& root, std::vector<Component*>& out, bool activeOnly);
  void AttachComponent(SceneObject& object, Component& component);
  void DestroyNow(SceneObject& object);
  // Leaves the enabled state: routines stop, then the disabled hook runs.
  void Disable(Component& c);
  // The destroyed hook (when it was created), and out of the frame's call list.
  void Retire(Component& c);
  SceneObject& CloneTree(const SceneObject& source, Scene& scene, Transform* parent,
                         CloneContext& context, bool isRoot);
  void DestroyNow(Component& component);

  // Routines.
  RoutineHandle Start(Component& host, const std::shared_ptr<RoutineState>& state);
  bool Advance(Runner& runner);
  bool WaitSatisfied(Runner& runner, Phase phase);
  void StopRunner(Runner& runner);
  void ResumeWaitersOf(uint64_t id);
  void StopRoutines(Component& host);
  void StopRoutine(Component& host, uint64_t id);
  void StopRoutine(Component& host, const std::shared_ptr<RoutineState>& state);
  bool IsRunning(uint64_t id) const;
  void AddDelayedCall(Component& host, std::string_view operation, float delay, float repeat);
  void CancelDelayedCalls(const Component& host, std::string_view operation, bool all);
  bool HasDelayedCall(const Component& host, std::string_view operation) const;

  static thread_local Engine* current_;
  Engine* previous_ = nullptr;

  TimeState time_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> survivingScene_;
  std::unique_ptr<Scene> templateStore_;
  Scene* activeScene_ = nullptr;

  std::vector<Component*> live_;  // created components in creation order; null when gone
  // For each per-step hook, the places in live_ of the components that may override it: a pass
  // visits these only, and drops the gone and those whose default showed they do not.
  static constexpr size_t HOOK_KINDS = 4;
  std::array<std::vector<size_t>, HOOK_KINDS> hookUsers_;
  void IndexHookUsers();
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<SceneObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;

  std::vector<std::unique_ptr<Runner>> runners_;
  uint64_t nextRunnerId_ = 1;
  std::vector<DelayedCall> delayedCalls_;
  uint64_t nextDelayedCallId_ = 1;
  int64_t physicsStepCount_ = 0;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
  std::vector<std::function<void()>> observers_;
};

// Free helpers over the current engine.
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(SceneObject& object);
void Destroy(Component& component);
// Marks every child of `parent` (not `parent` itself) for destruction.
void DestroyChildren(Transform& parent);
template <class T>
T* FindComponent(bool includeInactive = false) {
  return Engine::Current().FindComponent<T>(includeInactive);
}
template <class T>
std::vector<T*> FindComponents(bool includeInactive = false) {
  return Engine::Current().FindComponents<T>(includeInactive);
}

}  // namespace engine
