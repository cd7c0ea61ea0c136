/*
 * Drives the game frame by frame: Step advances the clocks, then runs systems, component hooks,
 * routines, tasks, destruction and scene loads in a fixed order. Components sit in per-frame lists
 * by index. Leaving a list only blanks the slot, so hooks may disable or destroy things during a
 * pass, and Compact closes the gaps later. Destroy marks and unregisters its target at once, while
 * the queue runs the teardown hooks and frees it near the end of the frame. Lookups by type start
 * from per-class lists; those by name or tag walk the scenes.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;
// Bounds the catch-up work of one frame, so that slow fixed steps cannot make each frame owe more
// than the last.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

namespace detail {
TaskScheduler& CurrentTaskScheduler() { return World::Current().tasks(); }
}  // namespace detail

Time& Time::Get() { return World::Current().time(); }
Random& Random::Get() { return World::Current().random(); }

// The displaced World is kept in previous_ for the destructor to bring back. realtime_ is read
// here so that it holds a clock value before the first Step.
World::World(std::unique_ptr<Clock> clock, uint64_t seed)
    : clock_(std::move(clock)), random_(seed), previous_(g_current), scenes_(*this) {
  g_current = this;
  time_.realtime_ = clock_->Now();
}

World::~World() {
  World* saved = g_current;
  g_current = this;                       // components tearing down may still reach Time::Get() and friends
  SceneUnloading(scenes_.activeScene());  // systems let go of the scenes first, as on any scene change
  SceneUnloading(scenes_.persistentScene());
  // Must come before the systems are popped, since components torn down here may still call on
  // one.
  scenes_.UnloadAll();
  while (!systems_.empty()) systems_.pop_back();  // last made, first gone
  systemIndex_.clear();
  // If B was made after A, destroying B makes A current again. Destroying a World that is not
  // current leaves the current one in place.
  g_current = saved == this ? previous_ : saved;
}

// Needs a living World, as the pointer is not checked; HasCurrent answers that beforehand.
World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
  systemIndex_[type] = system.get();
  // upper_bound puts a new system behind those of equal order: with orders 0, 10, 10, another 10
  // goes last. The destructor pops from the back, so the highest order is destroyed first.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                             [](int order, const std::unique_ptr<WorldSystem>& s) { return order < s->order(); });
  systems_.insert(at, std::move(system));
}

void World::ForEachSystem(const std::function<void(WorldSystem&)>& call) {
  // A system made while the others run (a click that starts the first tween) joins from the next phase on.
  // Nested calls (a minimised window reported from inside the input system) each take their own snapshot.
  std::vector<WorldSystem*> snapshot;
  snapshot.reserve(systems_.size());
  for (const auto& system : systems_) snapshot.push_back(system.get());
  for (WorldSystem* system : snapshot) call(*system);
}

SceneObject& World::CreateObject(std::string name) { return scenes_.activeScene().CreateObject(std::move(name)); }

// ---- per-frame lists ----

void World::Register(Component& c) {
  // started_ stays set, so enabling a component again does not queue a second Start. One disabled
  // before its Start ran is queued anew.
  if (!c.started_ && c.startIndex_ < 0) {
    c.startIndex_ = static_cast<int32_t>(pendingStarts_.size());
    pendingStarts_.push_back(&c);
  }
  for (int l = 0; l < 3; ++l) {
    // Bit l of hooks_ selects lists_[l]: a value of 5 means FixedUpdate and LateUpdate but not
    // Update. The index test keeps a component from being listed twice.
    if ((c.hooks_ & (1 << l)) && c.listIndex_[l] < 0) {
      c.listIndex_[l] = static_cast<int32_t>(lists_[l].size());
      lists_[l].push_back(&c);
    }
  }
}

void World::Unregister(Component& c) {
  if (c.startIndex_ >= 0) {
    // Blanked rather than erased, because RunPendingStarts may be looping over this vector and the
    // other components' stored indices must stay right.
    pendingStarts_[static_cast<size_t>(c.startIndex_)] = nullptr;
    c.startIndex_ = -1;
  }
  for (int l = 0; l < 3; ++l) {
    if (c.listIndex_[l] >= 0) {
      lists_[l][static_cast<size_t>(c.listIndex_[l])] = nullptr;
      c.listIndex_[l] = -1;
      listDirty_[l] = true;
    }
  }
}

void World::RunPendingStarts() {
  // Start may enable further components; they are appended and started in this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (!c) continue;
    // Slot and index are cleared before Start runs, so a Start that disables its own component
    // finds nothing left to blank here.
    pendingStarts_[i] = nullptr;
    c->startIndex_ = -1;
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.clear();
}

void World::RunList(List list) {
  std::vector<Component*>& v = lists_[list];
  // Components added during the pass wait for the next frame; the vector may grow, so index it each time.
  const size_t n = v.size();
  switch (list) {
    case kFixed:
      for (size_t i = 0; i < n; ++i) {
        // The started_ test holds back a component that is listed but still waits for Start. One
        // first enabled in Update is already in the late list this frame, yet gets no LateUpdate
        // until its Start has run.
        if (Component* c = v[i]; c && c->started_) c->FixedUpdate();
      }
      break;
    case kUpdate:
      for (size_t i = 0; i < n; ++i) {
        if (Component* c = v[i]; c && c->started_) c->Update();
      }
      break;
    case kLate:
      for (size_t i = 0; i < n; ++i) {
        if (Component* c = v[i]; c && c->started_) c->LateUpdate();
      }
      break;
  }
}

void World::Compact() {
  for (int l = 0; l < 3; ++l) {
    if (!listDirty_[l]) continue;
    std::vector<Component*>& v = lists_[l];
    size_t out = 0;
    for (Component* c : v) {
      if (!c) continue;
      // Packs in place, which works because out never passes the read position. [A, null, B]
      // becomes [A, B], and B's index goes from 2 to 1. Order is kept.
      c->listIndex_[l] = static_cast<int32_t>(out);
      v[out++] = c;
    }
    v.resize(out);
    listDirty_[l] = false;
  }
}

// ---- the frame ----

void World::Step(float unscaledDelta) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(unscaledDelta >= 0)) unscaledDelta = 0;
  if (auto* manual = dynamic_cast<ManualClock*>(clock_.get()); manual && manual->advanceWithFrames()) {
    manual->Advance(unscaledDelta);
  }
  World* saved = g_current;
  g_current = this;

  Time& t = time_;
  ++t.frameCount_;
  t.realtime_ = clock_->Now();
  t.unscaledDeltaTime_ = unscaledDelta;
  t.unscaledTime_ += unscaledDelta;
  // The cap applies before the scale, so a long stall moves game time by at most maximumDeltaTime_
  // times timeScale_, while unscaledTime_ takes the full delta.
  t.deltaTime_ = std::min(unscaledDelta, t.maximumDeltaTime_) * t.timeScale_;
  t.time_ += t.deltaTime_;
  // The first frame seeds the average. After that a fifth of each new delta is blended in: 0.02
  // followed by a delta of 0.03 gives 0.022.
  t.smoothDeltaTime_ = t.frameCount_ == 1 ? t.deltaTime_ : 0.8f * t.smoothDeltaTime_ + 0.2f * t.deltaTime_;
  routines_.SetClocks(t.time_, t.realtime_, t.frameCount_);
  tasks_.SetRealTime(t.realtime_);

  ForEachSystem([](WorldSystem& s) { s.BeginFrame(); });
  RunPendingStarts();

  t.fixedAccumulator_ += t.deltaTime_;
  int steps = 0;
  while (t.fixedAccumulator_ >= t.fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
    t.fixedAccumulator_ -= t.fixedDeltaTime_;
    t.fixedTime_ += t.fixedDeltaTime_;
    t.inFixedStep_ = true;
    RunList(kFixed);
    ForEachSystem([&](WorldSystem& s) { s.FixedStep(t.fixedDeltaTime_); });
    t.inFixedStep_ = false;
    ++steps;
  }
  // Drops the backlog beyond one step. With a step of 0.02 and 0.25 owed, eight steps use 0.16 and
  // the remaining 0.09 is cut to 0.02, so fixedTime_ falls behind time_ for good.
  if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator_ = std::min<double>(t.fixedAccumulator_, t.fixedDeltaTime_);

  // A second pass, so that components enabled during the fixed steps get their Start before this
  // frame's Update.
  RunPendingStarts();
  RunList(kUpdate);
  routines_.ResumeDue(t.time_, t.realtime_, t.frameCount_);
  tasks_.ResumeDue(t.realtime_);
  ForEachSystem([](WorldSystem& s) { s.PreLateUpdate(); });
  RunList(kLate);
  ForEachSystem([](WorldSystem& s) { s.PostLateUpdate(); });

  // Comes before the queue is processed, so targets that fall due are destroyed in this same
  // frame.
  ProcessDelayedDestroys();
  ProcessDestroyQueue();
  scenes_.ProcessLoads();
  ProcessDestroyQueue();  // copies that removed themselves while the new scene woke
  Compact();
  ForEachSystem([](WorldSystem& s) { s.EndFrame(); });

  g_current = saved;
}

// ---- destruction ----

void World::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroying_) return;
  if (delaySeconds > 0) {
    // The target is not marked yet and keeps running until it is due. The due time is in game
    // time, so a timeScale_ of 0 holds it back.
    delayedDestroys_.push_back({time_.time_ + delaySeconds, Ref<Object>(object)});
    return;
  }
  MarkDestroying(*object);
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component, float delaySeconds) {
  if (!component || component->destroying_) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({time_.time_ + delaySeconds, Ref<Object>(component)});
    return;
  }
  component->destroying_ = true;
  Unregister(*component);
  destroyQueue_.emplace_back(component);
}

// Marks the whole subtree at once, so no per-frame hook or pending Start reaches it again, and a
// later Destroy on anything inside returns early.
void World::MarkDestroying(SceneObject& object) {
  object.destroying_ = true;
  for (auto& c : object.components_) {
    c->destroying_ = true;
    Unregister(*c);
  }
  for (auto& child : object.children_) MarkDestroying(*child);
}

void World::ProcessDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
    if (d.due > time_.time_) return false;
    due.push_back(d);
    return true;
  });
  // These calls use no delay, so they mark the target and move it to destroyQueue_. A null target
  // fails both casts and is skipped.
  for (const DelayedDestroy& d : due) {
    Object* o = d.target.Get();
    if (auto* obj = dynamic_cast<SceneObject*>(o)) {
      Destroy(obj);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      Destroy(c);
    }
  }
}

void World::ProcessDestroyQueue() {
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    // Swapped out because OnDestroy may queue more objects while the batch is walked; the outer
    // loop then takes those in the same call.
    batch.swap(destroyQueue_);
    for (const Ref<Object>& ref : batch) {
      Object* o = ref.Get();
      if (auto* obj = dynamic_cast<SceneObject*>(o)) {
        DestroyNow(*obj);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyNow(*c);
      }
    }
  }
}

// Goes through an object in two passes, OnDisable on all its components and then OnDestroy, so no
// component is destroyed while a sibling is still enabled. Parents come before children. The loops
// use indices because a hook may grow the vectors.
void World::RunDestroyHooks(SceneObject& object) {
  object.destroying_ = true;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    c.destroying_ = true;
    if (c.enabledState_) {
      // Cleared before the hook, so OnDisable cannot be run a second time for the same enabling.
      c.enabledState_ = false;
      Unregister(c);
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    Unregister(c);
    c.StopAllRoutines();
    c.CancelInvoke();
    if (c.awoken_) {
      c.awoken_ = false;  // OnDestroy exactly once
      c.OnDestroy();
    }
    c.StopAllRoutines();  // in case OnDestroy started one
    c.CancelInvoke();
  }
  object.activeInHierarchy_ = false;
  for (size_t i = 0; i < object.children_.size(); ++i) RunDestroyHooks(*object.children_[i]);
  liveComponents_ -= object.components_.size();
}

void World::DestroyNow(SceneObject& object) {
  RunDestroyHooks(object);
  // Ownership is taken only after the hooks, which therefore still see the object in its place.
  // The reset frees it, and the reference is dead from then on.
  std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
  owned.reset();
}

void World::DestroyNow(Component& component) {
  SceneObject& owner = *component.owner_;
  if (component.enabledState_) {
    component.enabledState_ = false;
    Unregister(component);
    component.OnDisable();
  }
  component.StopAllRoutines();
  component.CancelInvoke();
  if (component.awoken_) {
    component.awoken_ = false;
    component.OnDestroy();
  }
  component.StopAllRoutines();
  component.CancelInvoke();
  Unregister(component);
  auto& list = owner.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      // Holding the component here lets the list entry go first; the component itself is freed at
      // the end of this block, when its owner no longer lists it.
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      --liveComponents_;
      break;
    }
  }
}

void World::SceneUnloading(Scene& scene) {
  ForEachSystem([&](WorldSystem& s) { s.OnSceneUnloading(scene); });
}

void World::DontDestroyOnLoad(SceneObject& object) {
  SceneObject& root = object.root();
  Scene& persistent = scenes_.persistentScene();
  if (&root.scene() == &persistent) return;
  // Only roots can move between scenes, so the whole tree goes along. The new scene takes
  // ownership before SetSceneRecursive and the active state are brought up to date.
  std::unique_ptr<SceneObject> owned = root.DetachFromOwner();
  persistent.roots_.push_back(std::move(owned));
  root.SetSceneRecursive(persistent);
  root.UpdateActiveState(root.ParentActive());
}

// ---- finding ----

void World::Enlist(Component& c) {
  if (c.classId_ >= byClass_.size()) byClass_.resize(c.classId_ + 1);
  std::vector<Component*>& list = byClass_[c.classId_];
  c.classSlot_ = static_cast<int32_t>(list.size());
  list.push_back(&c);
}

void World::Delist(Component& c) {
  std::vector<Component*>& list = byClass_[c.classId_];
  const auto slot = static_cast<size_t>(c.classSlot_);
  // Fills the gap with the last entry, so removal takes constant time but loses order: taking A
  // from [A, B, C] leaves [C, B]. The slot is set to -1 last because the component may itself be
  // that last entry.
  list[slot] = list.back();
  list[slot]->classSlot_ = static_cast<int32_t>(slot);
  list.pop_back();
  c.classSlot_ = -1;
}

bool World::IsFindable(const Component& c, bool includeInactive) {
  // The component's own enabled state is not tested, so a disabled component on an active object
  // is still found.
  if (c.destroying_) return false;
  const SceneObject& object = *c.owner_;
  const Scene* scene = &object.scene();
  if (scene != &scenes_.activeScene() && scene != &scenes_.persistentScene()) return false;
  if (includeInactive) return true;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (!o->activeInHierarchy() || o->IsDestroying()) return false;
  }
  return true;
}

namespace {

// Where a component comes in a search of the loaded scenes, as a key that sorts in the search's order: the
// scene's place, the root's place, then 1 + the object's place among its siblings at every level down, then 0
// and the component's place on its object (so an object's own components come before its children's).
void SearchKey(const Component& c, uint32_t sceneRank, std::vector<uint32_t>& key) {
  key.clear();
  const SceneObject& object = c.gameObject();
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].get() == &c) key.push_back(static_cast<uint32_t>(i));
  }
  key.push_back(0);
  for (const SceneObject* o = &object; o; o = o->parent()) {
    const SceneObject* parent = o->parent();
    const auto& siblings = parent ? parent->children() : o->scene().roots();
    for (size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i].get() == o) key.push_back(static_cast<uint32_t>(parent ? i + 1 : i));
    }
  }
  key.push_back(sceneRank);
  // The key was gathered from the component outwards, so it is turned round. The second component
  // on the first child of the third root in the active scene gets {0, 2, 1, 0, 1}; the root's own
  // first component, {0, 2, 0, 0}, sorts before it.
  std::reverse(key.begin(), key.end());
}

// Beyond this many candidates one walk of the scenes puts them in order more cheaply than their keys do.
constexpr size_t kMaxSortedCandidates = 48;

}  // namespace

void World::FindAllOfClasses(ClassTest test, bool includeInactive, std::vector<Component*>& out) {
  out.clear();
  for (uint32_t id = 0; id < byClass_.size(); ++id) {
    const std::vector<Component*>& list = byClass_[id];
    // All entries of a list share one class, so testing the first settles it for the whole list.
    if (list.empty() || !test(id, *list.front())) continue;
    for (Component* c : list) {
      if (IsFindable(*c, includeInactive)) out.push_back(c);
    }
  }
  if (out.size() <= 1) return;
  if (out.size() > kMaxSortedCandidates) {
    // The candidates were needed only for their count; the walk collects them again, already in
    // search order.
    out.clear();
    VisitObjects(includeInactive, [&](SceneObject& o) {
      for (const auto& c : o.components()) {
        if (!c->destroying_ && test(c->classId_, *c)) out.push_back(c.get());
      }
      return false;
    });
    return;
  }
  struct Keyed {
    std::vector<uint32_t> key;
    Component* component;
  };
  std::vector<Keyed> keyed(out.size());
  Scene* active = &scenes_.activeScene();
  for (size_t i = 0; i < out.size(); ++i) {
    keyed[i].component = out[i];
    SearchKey(*out[i], &out[i]->gameObject().scene() == active ? 0 : 1, keyed[i].key);
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].component;
}

Component* World::FindFirstOfClasses(ClassTest test, bool includeInactive) {
  // Gathers and orders every match to return the first, and overwrites scratch_.
  FindAllOfClasses(test, includeInactive, scratch_);
  return scratch_.empty() ? nullptr : scratch_.front();
}

void World::VisitObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
  auto walk = [&](auto& self, SceneObject& o) -> bool {
    // Returning false skips the whole subtree but lets the walk go on to the next sibling; true
    // ends the entire walk.
    if (!includeInactive && !o.activeInHierarchy()) return false;
    if (o.IsDestroying() && !includeInactive) return false;
    if (visit(o)) return true;
    // The size is read again each time round, so children appended by visit are reached too.
    for (size_t i = 0; i < o.children().size(); ++i) {
      if (self(self, *o.children()[i])) return true;
    }
    return false;
  };
  for (Scene* scene : scenes_.loadedScenes()) {
    for (size_t i = 0; i < scene->roots().size(); ++i) {
      if (walk(walk, *scene->roots()[i])) return;
    }
  }
}

SceneObject* World::Find(std::string_view name) {
  SceneObject* found = nullptr;
  VisitObjects(false, [&](SceneObject& o) {
    if (o.name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

SceneObject* World::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  VisitObjects(false, [&](SceneObject& o) {
    if (o.tag() == tag) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  VisitObjects(false, [&](SceneObject& o) {
    if (o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

// ---- application ----

void World::SetApplicationPaused(bool paused) {
  // Systems hear of the pause before components do, both when pausing and when resuming.
  ForEachSystem([&](WorldSystem& s) { s.OnApplicationPause(paused); });
  VisitObjects(false, [&](SceneObject& o) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& c = *o.components()[i];
      if (c.isActiveAndEnabled()) c.OnApplicationPause(paused);
    }
    return false;
  });
}

void World::SetApplicationFocus(bool focused) {
  VisitObjects(false, [&](SceneObject& o) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& c = *o.components()[i];
      if (c.isActiveAndEnabled()) c.OnApplicationFocus(focused);
    }
    return false;
  });
}

void World::NotifyQuit() {
  ForEachSystem([](WorldSystem& s) { s.OnQuit(); });
}

}  // namespace engine
