#pragma once

#include <functional>
#include <vector>

namespace engine {

// A parameterless list of listeners, called in order. Listeners wired in a scene file are persistent: they
// stay when code calls RemoveAllListeners, which removes only what code added. Persistent listeners run
// first. Invoking works on a snapshot, so a listener may change the list safely.
class Event {
 public:
  using Listener = std::function<void()>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }
  void Invoke() const {
    if (persistent_.empty() && listeners_.empty()) return;
    std::vector<Listener> snapshot = persistent_;
    snapshot.insert(snapshot.end(), listeners_.begin(), listeners_.end());
    for (const Listener& l : snapshot) l();
  }
  size_t ListenerCount() const { return persistent_.size() + listeners_.size(); }
  size_t PersistentListenerCount() const { return persistent_.size(); }
  bool empty() const { return ListenerCount() == 0; }

 private:
  std::vector<Listener> persistent_;
  std::vector<Listener> listeners_;
};

// The same, for listeners that take one argument (a slider's value, an input field's text).
template <class Arg>
class EventOf {
 public:
  using Listener = std::function<void(Arg)>;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void AddPersistentListener(Listener listener) { persistent_.push_back(std::move(listener)); }
  void Invoke(const Arg& arg) const {
    if (persistent_.empty() && listeners_.empty()) return;
    std::vector<Listener> snapshot = persistent_;
    snapshot.insert(snapshot.end(), listeners_.begin(), listeners_.end());
    for (const Listener& l : snapshot) l(arg);
  }
  size_t ListenerCount() const { return persistent_.size() + listeners_.size(); }

 private:
  std::vector<Listener> persistent_;
  std::vector<Listener> listeners_;
};

}  // namespace engine
