#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {

// An engine service that takes part in the frame (input, physics, animation, tweens, audio, the preference
// store). Systems are made on first use by World::GetSystem<T>() and called in ascending `order` at each
// phase.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int order() const { return 0; }
  virtual void BeginFrame() {}      // before any component hook: input
  virtual void FixedStep(float) {}  // after each fixed step's FixedUpdate: physics and contacts
  virtual void PreLateUpdate() {}   // after Update and the routines: animators
  virtual void PostLateUpdate() {}  // after LateUpdate: tweens, audio
  virtual void EndFrame() {}        // after destruction and scene loads: the preference store commits
  virtual void OnSceneUnloading(Scene&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnQuit() {}
};

// The running game: scenes, time, the frame loop, routines, tasks and systems. There is one current World at
// a time (the most recently made one that still lives); static accessors such as Time::Get() reach it.
//
// One frame (Step):
//   systems BeginFrame; pending Start calls;
//   fixed steps: FixedUpdate, systems FixedStep (as many as the game time owes, at most 8);
//   pending Start calls; Update; routines due; tasks due; systems PreLateUpdate; LateUpdate;
//   systems PostLateUpdate; deferred destruction; scene loads; systems EndFrame.
class World {
 public:
  explicit World(std::unique_ptr<Clock> clock = std::make_unique<SteadyClock>(), uint64_t seed = 0x5eedf00dULL);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // Runs one frame that took `unscaledDelta` seconds of real time.
  void Step(float unscaledDelta);

  Time& time() { return time_; }
  Random& random() { return random_; }
  Clock& clock() { return *clock_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  TaskScheduler& tasks() { return tasks_; }

  // A new active root object in the active scene.
  SceneObject& CreateObject(std::string name);
  // Destroys at the end of the frame (or after `delaySeconds` of game time).
  void Destroy(SceneObject* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  // Keeps the object's whole hierarchy across scene changes.
  void DontDestroyOnLoad(SceneObject& object);

  // Active objects only, in loaded-scene order (active scene first), depth-first. The World keeps a list of the
  // components of every class, so these read the lists of the matching classes instead of searching the scenes.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    Component* found = FindFirstOfClasses(&detail::ClassIsA<T>, includeInactive);
    return found ? detail::AsA<T>(found) : nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    FindAllOfClasses(&detail::ClassIsA<T>, includeInactive, scratch_);
    out.reserve(scratch_.size());
    for (Component* c : scratch_) out.push_back(detail::AsA<T>(c));
    return out;
  }
  // The same components as FindObjectsOfType, in no particular order and without making a list: for systems
  // that drive every component of a kind each frame. `visit` must not add or remove components of that kind.
  template <class T, class Visit>
  void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) {
    for (uint32_t id = 0; id < byClass_.size(); ++id) {
      const std::vector<Component*>& list = byClass_[id];
      if (list.empty() || !detail::ClassIsA<T>(id, *list.front())) continue;
      for (size_t i = 0; i < list.size(); ++i) {
        if (IsFindable(*list[i], includeInactive)) visit(*detail::AsA<T>(list[i]));
      }
    }
  }
  SceneObject* Find(std::string_view name);
  SceneObject* FindWithTag(std::string_view tag);
  std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
  // Visits objects until `visit` returns true.
  void VisitObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit);

  template <class S>
  S& GetSystem() {
    auto it = systemIndex_.find(typeid(S));
    if (it != systemIndex_.end()) return static_cast<S&>(*it->second);
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    AddSystem(typeid(S), std::move(system));
    return ref;
  }
  template <class S>
  S* FindSystem() {
    auto it = systemIndex_.find(typeid(S));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // The application went to the background (true) or came back; components and systems hear of it.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void NotifyQuit();

  size_t liveComponentCount() const { return liveComponents_; }

 private:
  friend class Component;
  friend class SceneObject;
  friend class Scene;
  friend class SceneManager;

  enum List { kFixed = 0, kUpdate = 1, kLate = 2 };
  using ClassTest = bool (*)(uint32_t, const Component&);

  // The per-class lists behind the lookups by type.
  void Enlist(Component& c);
  void Delist(Component& c);
  // Whether a search of the loaded scenes would come across `c`: its object lies in a loaded scene and, unless
  // inactive ones count, it and every ancestor are active and not being destroyed; `c` itself is not.
  bool IsFindable(const Component& c, bool includeInactive);
  void FindAllOfClasses(ClassTest test, bool includeInactive, std::vector<Component*>& out);
  Component* FindFirstOfClasses(ClassTest test, bool includeInactive);

  void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
  void ForEachSystem(const std::function<void(WorldSystem&)>& call);
  void Register(Component& c);    // active and enabled: into the per-frame lists and the start queue
  void Unregister(Component& c);  // no longer active and enabled
  void RunPendingStarts();
  void RunList(List list);
  void Compact();
  void MarkDestroying(SceneObject& object);
  void ProcessDestroyQueue();
  void ProcessDelayedDestroys();
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);
  void RunDestroyHooks(SceneObject& object);
  void SceneUnloading(Scene& scene);

  std::unique_ptr<Clock> clock_;
  Time time_;
  Random random_;
  RoutineScheduler routines_;
  TaskScheduler tasks_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::unordered_map<std::type_index, WorldSystem*> systemIndex_;

  std::vector<Component*> lists_[3];
  bool listDirty_[3] = {false, false, false};
  std::vector<Component*> pendingStarts_;
  std::vector<Ref<Object>> destroyQueue_;
  struct DelayedDestroy {
    double due;
    Ref<Object> target;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  size_t liveComponents_ = 0;
  std::vector<std::vector<Component*>> byClass_;  // index: detail::ComponentClassId
  std::vector<Component*> scratch_;
  bool quitRequested_ = false;
  World* previous_ = nullptr;

  // Declared last so that scenes, and the components in them, go before the schedulers and systems.
  SceneManager scenes_;
};

}  // namespace engine
