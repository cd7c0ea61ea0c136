/*
 * Runs coroutines in numbered slots, each checked by a generation so that old ids and queue
 * entries stop matching once a slot is freed. An awaiter files its routine in a timer heap or
 * waiter list and suspends, which returns control to Resume. Once per frame ResumeDue sets the
 * clocks, then wakes due timers, frame waiters, predicate waiters and finally parents whose child
 * has ended. Resume and Free are the places where frames are run and released while the scheduler
 * lives.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  h.promise().scheduler->OnFinished(h.promise().slot);
}

// Swallowing the exception lets the coroutine go on to its final suspend, so a failed routine
// counts as finished and a parent awaiting it continues.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine ended with an error: {}", e.what());
  } catch (...) {
    Log::Error("A routine ended with an unknown error");
  }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  return parent.promise().scheduler->StartChild(child, parent.promise().slot);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->WaitGame(h.promise().slot, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->WaitReal(h.promise().slot, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitFrame(h.promise().slot); }
void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().scheduler->WaitPredicate(h.promise().slot, std::move(predicate), true);
}
void WaitWhile::await_suspend(Routine::Handle h) {
  h.promise().scheduler->WaitPredicate(h.promise().slot, std::move(predicate), false);
}

RoutineScheduler::~RoutineScheduler() {
  for (Slot& s : slots_) {
    if (s.alive && s.handle) s.handle.destroy();
  }
}

uint32_t RoutineScheduler::Allocate(Routine::Handle h, ObjectId host, bool survives) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  Slot& s = slots_[slot];
  s.handle = h;
  s.host = host;
  s.parent = 0;
  s.parentGeneration = 0;
  s.alive = true;
  s.running = false;
  s.stopRequested = false;
  s.finished = false;
  s.survivesDeactivation = survives;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  ++live_;
  return slot;
}

RoutineId RoutineScheduler::Start(Routine routine, Component& host, bool survivesDeactivation) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const uint32_t slot = Allocate(h, host.Id(), survivesDeactivation);
  // Taken before the first run: if the routine ends at once, Free bumps the generation, and an id
  // read afterwards could match the slot's next user.
  const RoutineId id{slot, slots_[slot].generation};
  Resume(slot);
  return id;
}

bool RoutineScheduler::StartChild(Routine::Handle child, uint32_t parentSlot) {
  // Host and flag are passed by value, so they survive Allocate growing slots_.
  const uint32_t slot = Allocate(child, slots_[parentSlot].host, slots_[parentSlot].survivesDeactivation);
  const uint32_t generation = slots_[slot].generation;
  Resume(slot);
  if (slots_[parentSlot].stopRequested) return true;  // stay suspended; the parent is freed when it returns
  if (!Valid(slot, generation)) return false;         // the child already ended: carry on at once
  // Linked only after the first run. A child that ended at once thus never queues the parent in
  // ready_, which would resume it a second time.
  slots_[slot].parent = parentSlot;
  slots_[slot].parentGeneration = slots_[parentSlot].generation;
  return true;
}

void RoutineScheduler::Resume(uint32_t slot) {
  if (Object::Resolve(slots_[slot].host) == nullptr) {  // the host is gone: the routine ends unresumed
    Free(slot);
    return;
  }
  slots_[slot].running = true;
  Routine::Handle h = slots_[slot].handle;
  h.resume();
  Slot& s = slots_[slot];  // the vector may have grown while the routine ran
  s.running = false;
  // Freed only here, once control is back from the coroutine, because destroying a frame that is
  // still executing is undefined.
  if (s.finished || s.stopRequested) Free(slot);
}

void RoutineScheduler::Free(uint32_t slot) {
  Slot& s = slots_[slot];
  Routine::Handle h = s.handle;
  const uint32_t parent = s.parent;
  const uint32_t parentGeneration = s.parentGeneration;
  s.handle = nullptr;
  s.alive = false;
  // Generation 0 marks a null RoutineId, so a wrap skips to 1.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(slot);
  --live_;
  // Destroyed after the bookkeeping, from copied fields: destructors of the routine's locals may
  // call back into the scheduler and move slots_.
  if (h) h.destroy();
  // A parent waiting for this routine goes on, whether the child ended or was stopped.
  if (parent != 0 && Valid(parent, parentGeneration)) ready_.emplace_back(parent, parentGeneration);
}

void RoutineScheduler::Stop(RoutineId id) {
  if (!Valid(id.slot, id.generation)) return;
  Slot& s = slots_[id.slot];
  if (s.running) {
    s.stopRequested = true;  // it is on the call stack: free it once it suspends
  } else {
    Free(id.slot);
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const { return Valid(id.slot, id.generation); }

bool RoutineScheduler::SurvivesDeactivation(RoutineId id) const {
  return Valid(id.slot, id.generation) && slots_[id.slot].survivesDeactivation;
}

void RoutineScheduler::OnFinished(uint32_t slot) { slots_[slot].finished = true; }

void RoutineScheduler::SetClocks(double gameTime, double realTime, uint64_t frame) {
  gameTime_ = gameTime;
  realTime_ = realTime;
  frame_ = frame;
}

void RoutineScheduler::WaitGame(uint32_t slot, double seconds) {
  // At game time 10.0 a wait of 0.5 is due at 10.5. The sequence number wakes timers with equal
  // due times in the order they were filed.
  gameTimers_.push(Timer{gameTime_ + seconds, sequence_++, slot, slots_[slot].generation, frame_});
}

void RoutineScheduler::WaitReal(uint32_t slot, double seconds) {
  realTimers_.push(Timer{realTime_ + seconds, sequence_++, slot, slots_[slot].generation, frame_});
}

void RoutineScheduler::WaitFrame(uint32_t slot) {
  frameWaiters_.push_back(Waiter{slot, slots_[slot].generation, frame_, nullptr});
}

void RoutineScheduler::WaitPredicate(uint32_t slot, std::function<bool()> predicate, bool until) {
  // One list serves both waits: the routine wakes when the predicate's result equals `until`, true
  // for WaitUntil and false for WaitWhile.
  predicateWaiters_.push_back(Waiter{slot, slots_[slot].generation, frame_, std::move(predicate), until});
}

void RoutineScheduler::DrainTimers(TimerHeap& heap, double now, uint64_t frame) {
  // Holds timers filed during this frame. A routine looping on a zero-second wait is due again
  // immediately, and pushing it straight back would keep this loop from ending.
  std::vector<Timer> notYet;
  while (!heap.empty() && heap.top().due <= now) {
    const Timer t = heap.top();
    heap.pop();
    if (!Valid(t.slot, t.generation)) continue;
    if (t.frame == frame) {
      notYet.push_back(t);
      continue;
    }
    Resume(t.slot);
  }
  for (const Timer& t : notYet) heap.push(t);
}

void RoutineScheduler::ResumeDue(double gameTime, double realTime, uint64_t frame) {
  // Must come first: waits begun by routines resumed below are stamped with this frame, which
  // holds them until a later one.
  SetClocks(gameTime, realTime, frame);
  DrainTimers(gameTimers_, gameTime, frame);
  DrainTimers(realTimers_, realTime, frame);

  std::vector<Waiter> waiting;
  // Swapped out because resumed routines append new waits to the member list while this loop runs.
  waiting.swap(frameWaiters_);
  for (Waiter& w : waiting) {
    if (!Valid(w.slot, w.generation)) continue;
    if (w.frame == frame) {
      frameWaiters_.push_back(std::move(w));
      continue;
    }
    Resume(w.slot);
  }

  waiting.clear();
  waiting.swap(predicateWaiters_);
  for (Waiter& w : waiting) {
    if (!Valid(w.slot, w.generation)) continue;
    bool holds = false;
    // In the frame the wait began the predicate isn't called, and the waiter is simply kept.
    if (w.frame != frame) {
      try {
        holds = w.predicate() == w.until;
      } catch (const std::exception& e) {
        Log::Error("A routine's wait condition failed: {}", e.what());
        Free(w.slot);
        continue;
      }
    }
    if (holds) {
      Resume(w.slot);
    } else {
      predicateWaiters_.push_back(std::move(w));
    }
  }

  // A resumed parent may end and queue its own parent, so a chain of finished routines unwinds
  // within one call.
  while (!ready_.empty()) {
    const auto [slot, generation] = ready_.front();
    ready_.erase(ready_.begin());
    if (Valid(slot, generation)) Resume(slot);
  }
}

}  // namespace engine
