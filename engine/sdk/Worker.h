#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::sdk {

// One background thread that runs jobs in order (network and file reads, so the frame never waits on I/O).
// Jobs hand their results to the main loop through a MainThreadQueue. The thread starts with the first job
// and is joined on destruction; `stopping()` tells a long job (a slow download) to give up.
class Worker {
 public:
  Worker() = default;
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Post(std::function<void()> job);
  // Drops the queued jobs, lets the running one finish and joins the thread; later posts are ignored.
  // Safe to call more than once (the destructor calls it too).
  void Stop();
  // Blocks until no job is queued or running, at most `timeout`; true when idle. For tests and shutdown.
  bool WaitIdle(std::chrono::milliseconds timeout);
  const std::atomic<bool>& stopping() const { return stop_; }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine::sdk
