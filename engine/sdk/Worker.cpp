/*
 * Runs posted jobs one at a time on a thread that the first Post starts; mutex_ guards the queue,
 * wake_ tells Run of work or a stop, and idle_ tells WaitIdle that the queue has drained.
 */
#include "engine/sdk/Worker.h"

namespace engine::sdk {

Worker::~Worker() { Stop(); }

void Worker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined with the mutex released, since Run must take it back after a job before it can leave.
  if (thread_.joinable()) thread_.join();
}

void Worker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

bool Worker::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

void Worker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) break;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Unlocked while the job runs, so a job can call Post without deadlock.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace engine::sdk
