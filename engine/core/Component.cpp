/*
 * Turns a component's state changes into hook calls and runs its timed work. RefreshEnabledState
 * weighs the enabled, awake, destroying and active-in-hierarchy conditions together and calls a
 * hook only when the result differs from the last one. Routines and named invokes share the
 * World's scheduler but keep their ids in separate lists, so deactivation stops the first and
 * leaves the second counting.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
uint32_t ComponentClassId(const std::type_info& type) {
  static std::unordered_map<std::type_index, uint32_t> ids;
  // The size is read before the insertion, so new classes get 0, 1, 2 and so on, and a known class
  // keeps its number.
  return ids.try_emplace(type, static_cast<uint32_t>(ids.size())).first->second;
}
}  // namespace detail

Component::~Component() {
  if (classSlot_ >= 0) owner_->world().Delist(*this);
}

World& Component::world() const { return owner_->world(); }
bool Component::IsDestroying() const { return destroying_; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnabledState();
}

void Component::RunAwake() {
  // Set before the hook, so a disabled component that enables itself in Awake gets OnEnable right
  // there.
  awoken_ = true;
  Awake();
}

void Component::RefreshEnabledState() {
  const bool should = enabled_ && awoken_ && !destroying_ && owner_->activeInHierarchy();
  if (should == enabledState_) return;
  // Stored before the hook runs, so an OnEnable that calls SetEnabled(false) sees a change and
  // gets its OnDisable at once.
  enabledState_ = should;
  if (should) {
    world().Register(*this);
    OnEnable();
  } else {
    world().Unregister(*this);
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!owner_->activeInHierarchy()) {
    Log::Warn("A routine could not start on \"{}\": the object is inactive", owner_->name());
    return {};
  }
  RoutineScheduler& scheduler = world().routines();
  const RoutineId id = scheduler.Start(std::move(routine), *this);
  // A routine can be over by the time Start returns; its id is then not kept.
  if (scheduler.IsRunning(id)) {
    if (routines_.size() >= 16) {
      std::erase_if(routines_, [&](RoutineId r) { return !scheduler.IsRunning(r); });
    }
    routines_.push_back(id);
  }
  return id;
}

void Component::StopRoutine(RoutineId id) { world().routines().Stop(id); }

void Component::StopAllRoutines() {
  std::vector<RoutineId> ids;
  // Emptied first, so nothing a stop sets off can change the list being walked.
  ids.swap(routines_);
  for (RoutineId id : ids) world().routines().Stop(id);
}

void Component::StopRoutinesForDeactivation() { StopAllRoutines(); }

namespace {
// With delay 2 and repeat 3 the call runs at about 2, 5 and 8 seconds; a repeat of 0 ends it after
// one.
Routine InvokeRoutine(float delay, float repeat, std::function<void()> call) {
  co_await WaitForSeconds{delay};
  while (true) {
    call();
    if (repeat <= 0) co_return;
    co_await WaitForSeconds{repeat};
  }
}
}  // namespace

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
  InvokeRepeating(std::move(name), delaySeconds, 0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call) {
  RoutineScheduler& scheduler = world().routines();
  std::erase_if(invokes_, [&](const NamedInvoke& i) { return !scheduler.IsRunning(i.routine); });
  const RoutineId id = scheduler.Start(InvokeRoutine(delaySeconds, repeatSeconds, std::move(call)), *this,
                                       /*survivesDeactivation=*/true);
  // Names need not be unique: a second invoke of the same name runs beside the first, and
  // CancelInvoke(name) stops both.
  invokes_.push_back({std::move(name), id});
}

void Component::CancelInvoke(std::string_view name) {
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->name == name) {
      world().routines().Stop(it->routine);
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
}

void Component::CancelInvoke() {
  std::vector<NamedInvoke> all;
  all.swap(invokes_);
  for (const NamedInvoke& i : all) world().routines().Stop(i.routine);
}

bool Component::IsInvoking(std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const NamedInvoke& i) {
    // Entries of finished invokes linger until the next InvokeRepeating, so the name alone proves
    // nothing.
    return i.name == name && owner_->world().routines().IsRunning(i.routine);
  });
}

}  // namespace engine
