#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine::sdk {

// Continuations that other threads hand to the game's main loop. Any thread may Post; only the owning
// system Drains, once per frame, so whatever a continuation touches is only ever touched on the main loop.
class MainThreadQueue {
 public:
  void Post(std::function<void()> call);

  // Runs what was posted, including what those calls post in turn (a short chain of continuations finishes
  // in one frame), but gives up after a few rounds so a call that keeps re-posting itself cannot hang a frame.
  void Drain();
  bool Empty() const;
  // Drops what was posted without running it: for the owner going away while answers are still waiting.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine::sdk
