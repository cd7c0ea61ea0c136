#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <queue>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class TaskScheduler;

namespace detail {

struct TaskStateBase {
  TaskStateBase() = default;
  ~TaskStateBase();
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  bool done = false;
  bool dropped = false;
  bool observed = false;  // someone awaited it, so a failure is reported there
  std::exception_ptr error;
  uint32_t continuation = 0;  // scheduler slot of the task awaiting this one
  uint32_t continuationGeneration = 0;
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

TaskScheduler& CurrentTaskScheduler();

// True for complete types derived from Object. A lambda coroutine sees its own closure type while it is
// still incomplete, so that case simply does not name an owner.
template <class T>
concept OwningObject = requires {
  sizeof(T);
}
&&std::derived_from<T, Object>;

struct TaskPromiseBase {
  TaskScheduler* scheduler = nullptr;
  uint32_t slot = 0;
  ObjectId owner;
  bool ownerGiven = false;

  TaskPromiseBase() = default;
  // A member coroutine of a scene object or component is owned by that object.
  template <class Self, class... Args>
  requires OwningObject<std::remove_cvref_t<Self>>
  explicit TaskPromiseBase(Self& self, Args&...) : owner(static_cast<const Object&>(self).Id()), ownerGiven(true) {}
  template <class Self, class... Args>
  requires OwningObject<std::remove_cvref_t<Self>>
  explicit TaskPromiseBase(Self* self, Args&...) : owner(self->Id()), ownerGiven(true) {}
};

// Starts the body at once, up to its first suspension, in the caller's frame.
struct InlineStart {
  bool await_ready() noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
  void await_resume() noexcept {}
};

struct TaskFinal {
  bool await_ready() noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept;
  void await_resume() noexcept {}
};

}  // namespace detail

// An asynchronous routine. It starts running when called, waits in real time (co_await Delay(ms)) or for
// other tasks, and always resumes on the main loop between frames, never on another thread.
//
// Each task is bound to an owner: the scene object or component it is a member coroutine of, or else the
// owner of the task that started it. When the owner is destroyed, the task is dropped the next time it would
// resume, without running, so it never touches destroyed objects; tasks waiting for it are dropped too.
// An exception inside a task fails that task: it reaches whoever awaits it, and an unobserved failure is
// logged. Nothing escapes into the frame loop.
template <class T = void>
class Task {
 public:
  struct promise_type : detail::TaskPromiseBase {
    using detail::TaskPromiseBase::TaskPromiseBase;
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();

    Task get_return_object();
    detail::InlineStart initial_suspend() noexcept { return {}; }
    detail::TaskFinal final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
    template <class U>
    void return_value(U&& v) {
      state->value.emplace(std::forward<U>(v));
    }
  };

  Task() = default;

  bool IsCompleted() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->error; }
  bool IsDropped() const { return state_ && state_->dropped; }
  std::exception_ptr Exception() const { return state_ ? state_->error : nullptr; }
  template <class U = T>
  const U& Result() const {
    return *state_->value;
  }

  struct Awaiter {
    std::shared_ptr<detail::TaskState<T>> state;
    bool await_ready() const noexcept { return state->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> awaiting);
    T await_resume() {
      state->observed = true;
      if (state->error) std::rethrow_exception(state->error);
      return std::move(*state->value);
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
struct Task<void>::promise_type : detail::TaskPromiseBase {
  using detail::TaskPromiseBase::TaskPromiseBase;
  std::shared_ptr<detail::TaskState<void>> state = std::make_shared<detail::TaskState<void>>();

  Task get_return_object();
  detail::InlineStart initial_suspend() noexcept { return {}; }
  detail::TaskFinal final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->error = std::current_exception(); }
  void return_void() {}
};

template <>
inline void Task<void>::Awaiter::await_resume() {
  state->observed = true;
  if (state->error) std::rethrow_exception(state->error);
}

// Waits `milliseconds` of real time, whatever the time scale.
struct Delay {
  double milliseconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const;
  void await_resume() const noexcept {}
};

// Owns every task's coroutine frame; resumes them from the frame loop.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Resumes every task whose delay has passed or whose awaited task has finished.
  void ResumeDue(double realTime);
  void SetRealTime(double realTime) { realTime_ = realTime; }
  size_t Count() const { return live_; }

  // The owner new tasks inherit while `f` runs (use it for tasks started from lambdas).
  template <class F>
  auto RunOwnedBy(const Object& owner, F&& f) {
    const OwnerContext saved = current_;
    current_ = OwnerContext{owner.Id(), true};
    struct Restore {
      TaskScheduler* s;
      OwnerContext saved;
      ~Restore() { s->current_ = saved; }
    } restore{this, saved};
    return f();
  }

  // Used by the promise and the awaiters.
  uint32_t Register(std::coroutine_handle<> h, detail::TaskPromiseBase& promise,
                    std::shared_ptr<detail::TaskStateBase> state);
  void RunInline(uint32_t slot);
  void Sleep(uint32_t slot, double milliseconds);
  void AwaitTask(uint32_t slot, detail::TaskStateBase& awaited);
  void OnFinished(uint32_t slot);

 private:
  struct OwnerContext {
    ObjectId owner;
    bool has = false;
  };
  struct Slot {
    std::coroutine_handle<> handle;
    std::shared_ptr<detail::TaskStateBase> state;
    OwnerContext owner;
    uint32_t generation = 1;
    bool alive = false;
    bool finished = false;
  };
  struct Timer {
    double due;
    uint64_t sequence;
    uint32_t slot;
    uint32_t generation;
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : sequence > o.sequence; }
  };

  void Resume(uint32_t slot);
  void Complete(uint32_t slot);
  void Drop(uint32_t slot);
  void Free(uint32_t slot);
  bool OwnerGone(const Slot& s) const { return s.owner.has && Object::Resolve(s.owner.owner) == nullptr; }
  bool Valid(uint32_t slot, uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].alive && slots_[slot].generation == generation;
  }

  std::vector<Slot> slots_{Slot{}};
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint64_t sequence_ = 0;
  std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
  std::vector<std::pair<uint32_t, uint32_t>> ready_;
  OwnerContext current_;
  double realTime_ = 0;
};

// ---- templates ----

template <class T>
Task<T> Task<T>::promise_type::get_return_object() {
  scheduler = &detail::CurrentTaskScheduler();
  slot = scheduler->Register(std::coroutine_handle<promise_type>::from_promise(*this), *this, state);
  return Task(state);
}

inline Task<void> Task<void>::promise_type::get_return_object() {
  scheduler = &detail::CurrentTaskScheduler();
  slot = scheduler->Register(std::coroutine_handle<promise_type>::from_promise(*this), *this, state);
  return Task(state);
}

template <class P>
void detail::InlineStart::await_suspend(std::coroutine_handle<P> h) {
  h.promise().scheduler->RunInline(h.promise().slot);
}

template <class P>
void detail::TaskFinal::await_suspend(std::coroutine_handle<P> h) noexcept {
  h.promise().state->done = true;
  h.promise().scheduler->OnFinished(h.promise().slot);
}

template <class T>
template <class P>
void Task<T>::Awaiter::await_suspend(std::coroutine_handle<P> awaiting) {
  static_assert(std::is_base_of_v<detail::TaskPromiseBase, P>, "only a Task can await a Task");
  awaiting.promise().scheduler->AwaitTask(awaiting.promise().slot, *state);
}

template <class P>
void Delay::await_suspend(std::coroutine_handle<P> h) const {
  static_assert(std::is_base_of_v<detail::TaskPromiseBase, P>, "Delay is awaited inside a Task");
  h.promise().scheduler->Sleep(h.promise().slot, milliseconds);
}

}  // namespace engine
