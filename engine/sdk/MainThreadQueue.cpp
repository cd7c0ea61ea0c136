#include "engine/sdk/MainThreadQueue.h"

namespace engine::sdk {

void MainThreadQueue::Post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(call));
}

void MainThreadQueue::Drain() {
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      batch.swap(pending_);
    }
    for (auto& call : batch) call();
  }
}

void MainThreadQueue::Clear() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(pending_);
  }
  // Destroyed outside the lock: a dropped call may own the last handle of a task that owns this queue.
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace engine::sdk
