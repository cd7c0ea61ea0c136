/*
 * Runs coroutine tasks in reusable slots, each use told apart by a generation number. A task is
 * registered, runs up to its first suspension, then comes back from ResumeDue through a timer or
 * the task it awaits. Resume checks the owner first and retires a finished task afterwards; the
 * result outlives the frame in the shared state.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"

namespace engine {

namespace detail {
// Runs when the last holder lets go, since only then is it certain that nobody will await the
// failure.
TaskStateBase::~TaskStateBase() {
  if (!error || observed) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("A task failed: {}", e.what());
  } catch (...) {
    Log::Error("A task failed with an unknown error");
  }
}
}  // namespace detail

TaskScheduler::~TaskScheduler() {
  for (Slot& s : slots_) {
    if (s.alive && s.handle) s.handle.destroy();
  }
}

uint32_t TaskScheduler::Register(std::coroutine_handle<> h, detail::TaskPromiseBase& promise,
                                 std::shared_ptr<detail::TaskStateBase> state) {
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
  s.state = std::move(state);
  s.owner = promise.ownerGiven ? OwnerContext{promise.owner, true} : current_;
  s.alive = true;
  s.finished = false;
  ++live_;
  return slot;
}

void TaskScheduler::RunInline(uint32_t slot) { Resume(slot); }

void TaskScheduler::Resume(uint32_t slot) {
  if (OwnerGone(slots_[slot])) {
    Drop(slot);
    return;
  }
  const OwnerContext saved = current_;
  current_ = slots_[slot].owner;
  std::coroutine_handle<> h = slots_[slot].handle;
  h.resume();
  current_ = saved;
  // Looked up again by index, since the body may have started tasks and grown slots_. The frame is
  // destroyed only now, when it rests at its final suspension.
  if (slots_[slot].finished) Complete(slot);
}

void TaskScheduler::OnFinished(uint32_t slot) { slots_[slot].finished = true; }

void TaskScheduler::Complete(uint32_t slot) {
  detail::TaskStateBase& state = *slots_[slot].state;
  if (state.continuation != 0 && Valid(state.continuation, state.continuationGeneration)) {
    ready_.emplace_back(state.continuation, state.continuationGeneration);
  }
  Free(slot);
}

// The awaiting task can never get its result, so the drop climbs: if A awaits B and B awaits C,
// dropping C drops B, then A.
void TaskScheduler::Drop(uint32_t slot) {
  detail::TaskStateBase& state = *slots_[slot].state;
  state.dropped = true;
  const uint32_t next = state.continuation;
  const uint32_t nextGeneration = state.continuationGeneration;
  Free(slot);
  if (next != 0 && Valid(next, nextGeneration)) Drop(next);
}

void TaskScheduler::Free(uint32_t slot) {
  Slot& s = slots_[slot];
  std::coroutine_handle<> h = s.handle;
  std::shared_ptr<detail::TaskStateBase> state = std::move(s.state);
  s.handle = nullptr;
  s.alive = false;
  s.finished = false;
  // Timers and continuations kept for the old use no longer match; zero is skipped on wraparound.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(slot);
  --live_;
  // Last, because destructors in the frame may start tasks and move slots_, which would leave s
  // dangling.
  h.destroy();
}

void TaskScheduler::Sleep(uint32_t slot, double milliseconds) {
  // At real time 2.0 a delay of 250 is due at 2.25; the sequence keeps equal times in order of
  // request.
  timers_.push(Timer{realTime_ + milliseconds / 1000.0, sequence_++, slot, slots_[slot].generation});
}

void TaskScheduler::AwaitTask(uint32_t slot, detail::TaskStateBase& awaited) {
  awaited.continuation = slot;
  awaited.continuationGeneration = slots_[slot].generation;
}

void TaskScheduler::ResumeDue(double realTime) {
  realTime_ = realTime;
  // Only delays that were already waiting when this pass began: a zero delay waits for the next pass.
  const uint64_t sequenceLimit = sequence_;
  std::vector<Timer> later;
  while (!timers_.empty() && timers_.top().due <= realTime) {
    const Timer t = timers_.top();
    timers_.pop();
    if (!Valid(t.slot, t.generation)) continue;
    // A zero delay requested during this pass is already due; held aside until the loop ends, it
    // cannot keep the loop running forever.
    if (t.sequence >= sequenceLimit) {
      later.push_back(t);
      continue;
    }
    Resume(t.slot);
    while (!ready_.empty()) {
      const auto [slot, generation] = ready_.back();
      ready_.pop_back();
      if (Valid(slot, generation)) Resume(slot);
    }
  }
  for (const Timer& t : later) timers_.push(t);
  while (!ready_.empty()) {
    const auto [slot, generation] = ready_.back();
    ready_.pop_back();
    if (Valid(slot, generation)) Resume(slot);
  }
}

}  // namespace engine
