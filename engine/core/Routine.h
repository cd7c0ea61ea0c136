#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class RoutineScheduler;

struct RoutineId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

// A routine hosted by a component, written as a C++20 coroutine:
//
//   Routine Blink() {
//     while (true) { light.SetEnabled(!light.enabled()); co_await WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// It runs at once up to its first co_await. It then waits in game time (WaitForSeconds, scaled by the time
// scale), real time (WaitForSecondsRealtime), for the next frame (NextFrame), until a predicate holds
// (WaitUntil, tested once per frame), or for another routine (co_await Child()). Timed waits sit in a timer
// queue, so a suspended routine costs nothing until it is due.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it as a child, on the same host, and resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() noexcept {}
  };
  ChildAwaiter operator co_await() && {
    Handle h = handle_;
    handle_ = nullptr;
    return ChildAwaiter{h};
  }

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits in game time: with a time scale of 0 it never ends.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits in real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which the predicate holds; tested once per frame.
//
// Build it as a named local when the predicate is a lambda with captures:
//   engine::WaitUntil loaded{[op] { return op->isDone(); }};
//   co_await loaded;
// g++ 12 destroys a temporary made inside the braces of a co_await operand twice, which would release the
// lambda's captures one time too many.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Owns every routine's coroutine frame. Timed waits are kept in two min-heaps (game time and real time);
// stale heap entries of stopped routines are skipped by their generation.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Routine routine, Component& host, bool survivesDeactivation = false);
  void Stop(RoutineId id);
  bool IsRunning(RoutineId id) const;
  size_t Count() const { return live_; }
  bool SurvivesDeactivation(RoutineId id) const;

  // Resumes everything due. `frame` is the current frame number: a routine never resumes in the frame in
  // which it started waiting.
  void ResumeDue(double gameTime, double realTime, uint64_t frame);

  // Used by the awaiters.
  void WaitGame(uint32_t slot, double seconds);
  void WaitReal(uint32_t slot, double seconds);
  void WaitFrame(uint32_t slot);
  void WaitPredicate(uint32_t slot, std::function<bool()> predicate, bool until);
  bool StartChild(Routine::Handle child, uint32_t parentSlot);
  void OnFinished(uint32_t slot);
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  void SetClocks(double gameTime, double realTime, uint64_t frame);

 private:
  struct Slot {
    Routine::Handle handle;
    ObjectId host;
    uint32_t generation = 1;
    uint32_t parent = 0;  // slot of a routine waiting for this one, 0 for none
    uint32_t parentGeneration = 0;
    bool alive = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool survivesDeactivation = false;
  };
  struct Timer {
    double due;
    uint64_t sequence;
    uint32_t slot;
    uint32_t generation;
    uint64_t frame;
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : sequence > o.sequence; }
  };
  struct Waiter {
    uint32_t slot;
    uint32_t generation;
    uint64_t frame;
    std::function<bool()> predicate;
    bool until = true;
  };
  using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<>>;

  uint32_t Allocate(Routine::Handle h, ObjectId host, bool survives);
  void Resume(uint32_t slot);
  void Free(uint32_t slot);
  bool Valid(uint32_t slot, uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].alive && slots_[slot].generation == generation;
  }
  void DrainTimers(TimerHeap& heap, double now, uint64_t frame);

  std::vector<Slot> slots_{Slot{}};
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint64_t sequence_ = 0;
  TimerHeap gameTimers_;
  TimerHeap realTimers_;
  std::vector<Waiter> frameWaiters_;
  std::vector<Waiter> predicateWaiters_;
  std::vector<std::pair<uint32_t, uint32_t>> ready_;
  double gameTime_ = 0;
  double realTime_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace engine
