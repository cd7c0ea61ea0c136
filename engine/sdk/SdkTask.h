#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/sdk/MainThreadQueue.h"

namespace engine::sdk {

// The result of an asynchronous SDK call, in the shape phone SDKs hand out: it ends completed, faulted or
// canceled, and `ContinueWithOnMainThread` runs a continuation on the game's main loop once it has ended.
// A task is only ever finished and read on the main loop (the SDK's worker posts the finishing step), so it
// needs no lock. Continuations are always posted, never run inside the call that finished the task.
//
// As with the phone SDKs, IsCompleted() is true for every end; test IsCanceled() and IsFaulted() first.
template <class T = std::monostate>
class SdkTask {
 public:
  using Continuation = std::function<void(const SdkTask&)>;

  SdkTask() = default;
  explicit SdkTask(std::shared_ptr<MainThreadQueue> queue) : state_(std::make_shared<State>()) {
    state_->queue = std::move(queue);
  }

  bool valid() const { return state_ != nullptr; }
  bool IsCompleted() const { return state_ && state_->end != End::Running; }
  bool IsCompletedSuccessfully() const { return state_ && state_->end == End::Succeeded; }
  bool IsFaulted() const { return state_ && state_->end == End::Faulted; }
  bool IsCanceled() const { return state_ && state_->end == End::Canceled; }
  const T& Result() const { return state_->value; }
  const std::string& Error() const { return state_->error; }

  void ContinueWithOnMainThread(Continuation continuation) const {
    if (!state_) return;
    if (IsCompleted()) {
      Post(std::move(continuation));
    } else {
      state_->continuations.push_back(std::move(continuation));
    }
  }

  // The finishing side, used by the SDK on the main loop. A task ends once; later calls are ignored.
  void SetResult(T value) const {
    if (Begin(End::Succeeded)) {
      state_->value = std::move(value);
      Finish();
    }
  }
  void SetError(std::string error) const {
    if (Begin(End::Faulted)) {
      state_->error = std::move(error);
      Finish();
    }
  }
  void SetCanceled() const {
    if (Begin(End::Canceled)) Finish();
  }

 private:
  enum class End { Running, Succeeded, Faulted, Canceled };
  struct State {
    std::shared_ptr<MainThreadQueue> queue;
    End end = End::Running;
    T value{};
    std::string error;
    std::vector<Continuation> continuations;
  };

  bool Begin(End end) const {
    if (!state_ || state_->end != End::Running) return false;
    state_->end = end;
    return true;
  }
  void Finish() const {
    std::vector<Continuation> waiting;
    waiting.swap(state_->continuations);
    for (auto& c : waiting) Post(std::move(c));
  }
  void Post(Continuation continuation) const {
    SdkTask self = *this;
    state_->queue->Post([self, c = std::move(continuation)] { c(self); });
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine::sdk
