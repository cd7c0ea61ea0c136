/*
 * Turns injected device events into input state that stays steady for a frame. Injection calls
 * queue events, and BeginFrame clears last frame's edges, advances the touches and applies the
 * queue in order. Touch changes also go to the pointer listeners as they are applied, and the
 * reading methods then look at the result. Virtual axes and buttons differ: set while a frame is
 * running, they take effect at once. Touch events of one finger may be held over to the next frame
 * so that each phase can be seen.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace {

// Shortens a vector that is too long and keeps its direction; shorter ones, zero included, pass
// through without a division.
Vec2 ClampLength(Vec2 v, float max) {
  const float len = glm::length(v);
  return len > max ? v * (max / len) : v;
}

// Sticks rest a little off centre; below the dead zone they read 0, above it they rise from 0 to 1.
Vec2 DeadZoned(Vec2 stick, float deadZone) {
  const float len = glm::length(stick);
  if (len <= deadZone || len <= 0) return {0, 0};
  // Rescales what lies beyond the dead zone so the value does not jump at its edge. With a dead
  // zone of 0.2, a stick at 0.6 reads (0.6 - 0.2) / 0.8 = 0.5, and lengths past 1 are held at 1.
  const float scaled = std::min((len - deadZone) / (1 - deadZone), 1.0f);
  return stick * (scaled / len);
}

}  // namespace

template <size_t N>
void InputSystem::Buttons<N>::Set(size_t i, bool pressed) {
  // A negative code cast to size_t becomes huge, so this one test rejects both ends of the range.
  if (i >= N) return;
  // Edges are set only on a real change, so key repeats do not count as new presses. A press and
  // release within one frame leave both down and up set with held false, so a quick tap is not
  // lost.
  if (pressed && !held[i]) down[i] = true;
  if (!pressed && held[i]) up[i] = true;
  held[i] = pressed;
}

InputSystem::InputSystem(World& world) : world_(world) {}

InputSystem& InputSystem::Get() { return World::Current().GetSystem<InputSystem>(); }

// ---- injection ----

void InputSystem::PressKey(KeyCode key) { Push({Event::Kind::Key, Index(key), true}); }
void InputSystem::ReleaseKey(KeyCode key) { Push({Event::Kind::Key, Index(key), false}); }

void InputSystem::MouseMove(Vec2 position) {
  Push({Event::Kind::MouseMove, 0, false, position});
  // While the mouse stands in for a finger, its moves are also sent as touch moves; repeats of the
  // same position are not.
  if (mouseTouchId_ && position != injectedMouse_) TouchMove(*mouseTouchId_, position);
  injectedMouse_ = position;
}

void InputSystem::MouseButton(int button, bool down) {
  if (!InRange(button)) return;
  Push({Event::Kind::MouseButton, button, down});
  if (button != 0) return;
  // The touch ends with the button even if the setting changed while it was held.
  if (down && !mouseTouchId_ && mouseActsAsTouch) {
    mouseTouchId_ = mouseTouchId;
    // Uses the position last injected, because mousePosition_ changes only when the queue is
    // applied and may still be behind.
    TouchBegin(mouseTouchId, injectedMouse_);
  } else if (!down && mouseTouchId_) {
    TouchEnd(*mouseTouchId_, injectedMouse_);
    mouseTouchId_.reset();
  }
}

void InputSystem::MouseWheel(Vec2 delta) { Push({Event::Kind::MouseWheel, 0, false, delta}); }
void InputSystem::TouchBegin(int id, Vec2 position) { Push({Event::Kind::TouchBegin, id, true, position}); }
void InputSystem::TouchMove(int id, Vec2 position) { Push({Event::Kind::TouchMove, id, true, position}); }
void InputSystem::TouchEnd(int id, Vec2 position) { Push({Event::Kind::TouchEnd, id, false, position}); }
void InputSystem::TouchCancel(int id) { Push({Event::Kind::TouchCancel, id, false}); }

void InputSystem::SetGamepadAxis(GamepadAxis axis, float value) {
  Push({Event::Kind::PadAxis, static_cast<int>(axis), false, {std::clamp(value, -1.0f, 1.0f), 0}});
}
void InputSystem::SetGamepadButton(GamepadButton button, bool down) {
  Push({Event::Kind::PadButton, static_cast<int>(button), down});
}
void InputSystem::SetVirtualAxis(std::string_view name, Vec2 value) {
  Event e{Event::Kind::VirtualAxis, 0, false, value, std::string(name)};
  // Inside a frame the value is applied at once, so code that runs later in the same frame can
  // read it; outside one it waits in the queue with the rest.
  inFrame_ ? Apply(e) : Push(std::move(e));
}
void InputSystem::SetVirtualButton(std::string_view name, bool down) {
  Event e{Event::Kind::VirtualButton, 0, down, {0, 0}, std::string(name)};
  inFrame_ ? Apply(e) : Push(std::move(e));
}

void InputSystem::ReleaseAll() {
  // Queued rather than done here, so events injected earlier are applied first and then released.
  Push({Event::Kind::ReleaseAll});
  // The queued release cancels the mouse's touch, so a later button-up must not end it again.
  mouseTouchId_.reset();
}

void InputSystem::OnApplicationPause(bool paused) {
  if (paused) ReleaseAll();
}

// ---- the frame ----

bool InputSystem::IsTouchEvent(const Event& e) const {
  return e.kind == Event::Kind::TouchBegin || e.kind == Event::Kind::TouchMove || e.kind == Event::Kind::TouchEnd ||
         e.kind == Event::Kind::TouchCancel;
}

// Runs once at the start of a frame, before anything reads input. The order matters: old edges and
// finished touches go first, so what the queue sets below lasts until the next call.
void InputSystem::BeginFrame() {
  now_ = world_.time().realtimeSinceStartup();
  keys_.ClearEdges();
  mouse_.ClearEdges();
  padButtons_.ClearEdges();
  for (auto& [name, b] : virtualButtons_) b.down = b.up = false;
  mouseDelta_ = {0, 0};
  scroll_ = {0, 0};

  // Touches that ended last frame are gone; the rest stand still unless they move below.
  for (size_t i = touches_.size(); i-- > 0;) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchStart_.erase(touchStart_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = 0; i < touches_.size(); ++i) {
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = {0, 0};
    // Durations are measured between frame starts, and are set before the queue is applied, so a
    // touch that ends below already has its final duration.
    touches_[i].duration = static_cast<float>(now_ - touchStart_[i]);
  }

  // A finger that began or ended this frame takes no further events until the next one, so every phase
  // is seen by at least one frame.
  std::vector<Event> events;
  // Taking the queue away first lets events held over below go into the fresh queue_ without being
  // met again by this loop.
  events.swap(queue_);
  std::unordered_set<int> settled;
  for (Event& e : events) {
    // If finger 3 begins and ends in one batch, the begin is applied now and the end goes to the
    // next frame. Later events of that finger follow it, so their order is kept.
    if (IsTouchEvent(e) && settled.contains(e.code)) {
      queue_.push_back(std::move(e));
      continue;
    }
    Apply(e);
    // Moves do not settle a finger, so several of them in one batch add up within the frame.
    if (IsTouchEvent(e) && e.kind != Event::Kind::TouchMove) settled.insert(e.code);
  }
  inFrame_ = true;
}

void InputSystem::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key: keys_.Set(static_cast<size_t>(e.code), e.down); break;
    case Event::Kind::MouseMove:
      // Adds up every step of the frame: from x 10 to 15 and then 12 gives 5 - 3 = 2, the net
      // movement.
      mouseDelta_ += e.value - mousePosition_;
      mousePosition_ = e.value;
      break;
    case Event::Kind::MouseButton: mouse_.Set(static_cast<size_t>(e.code), e.down); break;
    case Event::Kind::MouseWheel: scroll_ += e.value; break;
    case Event::Kind::PadAxis:
      if (e.code >= 0 && e.code < kGamepadAxisCount) padAxes_[e.code] = e.value.x;
      break;
    case Event::Kind::PadButton: padButtons_.Set(static_cast<size_t>(e.code), e.down); break;
    case Event::Kind::VirtualAxis: virtualAxes_[e.name] = e.value; break;
    case Event::Kind::VirtualButton: {
      VirtualButton& b = virtualButtons_[e.name];
      if (e.down && !b.held) b.down = true;
      if (!e.down && b.held) b.up = true;
      b.held = e.down;
      break;
    }
    case Event::Kind::ReleaseAll: ApplyReleaseAll(); break;
    default: ApplyTouch(e); break;
  }
}

// Moves, ends and cancels for a finger that is not down are ignored, so a late end after a release
// does nothing.
void InputSystem::ApplyTouch(const Event& e) {
  Touch* t = MutableTouch(e.code);
  switch (e.kind) {
    case Event::Kind::TouchBegin:
      if (t) {
        // A finger we think is still down came down again (a lost lift): lift the old one first.
        t->phase = TouchPhase::Canceled;
        Notify(PointerEvent::Kind::Cancel, e.code, t->position);
        queue_.push_back(e);  // the new touch begins next frame (the finger is settled for this one)
        return;
      }
      touches_.push_back(Touch{e.code, TouchPhase::Began, e.value, {0, 0}, e.value, 0, 0});
      touchStart_.push_back(now_);
      Notify(PointerEvent::Kind::Down, e.code, e.value);
      break;
    case Event::Kind::TouchMove:
      if (!t) return;
      t->deltaPosition += e.value - t->position;
      t->position = e.value;
      // Keeps the farthest distance from the start, not the current one, so a finger that wanders
      // off and comes back is still known to have travelled.
      t->maxDistance = std::max(t->maxDistance, glm::length(e.value - t->startPosition));
      // Only a resting touch becomes Moved, and a move to the same spot leaves it Stationary.
      if (t->phase == TouchPhase::Stationary && t->deltaPosition != Vec2(0, 0)) t->phase = TouchPhase::Moved;
      Notify(PointerEvent::Kind::Move, e.code, e.value);
      break;
    case Event::Kind::TouchEnd:
      if (!t) return;
      t->deltaPosition += e.value - t->position;
      t->position = e.value;
      t->maxDistance = std::max(t->maxDistance, glm::length(e.value - t->startPosition));
      t->phase = TouchPhase::Ended;
      Notify(PointerEvent::Kind::Up, e.code, e.value);
      break;
    case Event::Kind::TouchCancel:
      if (!t) return;
      t->phase = TouchPhase::Canceled;
      Notify(PointerEvent::Kind::Cancel, e.code, t->position);
      break;
    default: break;
  }
}

void InputSystem::ApplyReleaseAll() {
  keys_.ReleaseAll();
  mouse_.ReleaseAll();
  padButtons_.ReleaseAll();
  for (float& a : padAxes_) a = 0;
  for (auto& [name, b] : virtualButtons_) {
    // Held virtual buttons get an up edge, so code waiting for the release still sees it.
    if (b.held) b.up = true;
    b.held = false;
  }
  for (auto& [name, axis] : virtualAxes_) axis = {0, 0};
  for (Touch& t : touches_) {
    // Touches already finished this frame have had their last event, and a second one would tell
    // listeners twice.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Canceled;
    Notify(PointerEvent::Kind::Cancel, t.fingerId, t.position);
  }
}

void InputSystem::Notify(PointerEvent::Kind kind, int id, Vec2 position) {
  const PointerEvent e{kind, id, position};
  for (size_t i = 0; i < pointerListeners.size(); ++i) pointerListeners[i](e);
}

Touch* InputSystem::MutableTouch(int fingerId) {
  for (Touch& t : touches_) {
    // Finished touches stay in the list until the next BeginFrame but can no longer change;
    // FindTouch, by contrast, still returns them.
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  }
  return nullptr;
}

// ---- reading ----

bool InputSystem::GetKey(std::string_view name) const {
  auto key = KeyFromName(name);
  // An unknown name gives no key and reads as not pressed.
  return key && GetKey(*key);
}
bool InputSystem::GetKeyDown(std::string_view name) const {
  auto key = KeyFromName(name);
  return key && GetKeyDown(*key);
}
bool InputSystem::GetKeyUp(std::string_view name) const {
  auto key = KeyFromName(name);
  return key && GetKeyUp(*key);
}

const Touch* InputSystem::FindTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool InputSystem::IsTap(const Touch& touch) const {
  // Only a lifted finger can be a tap, and Ended lasts one frame, so a tap is reported once.
  // Cancelled touches do not count.
  return touch.phase == TouchPhase::Ended && touch.duration <= tapMaxSeconds && !IsDrag(touch);
}

std::optional<Vec2> InputSystem::TapThisFrame() const {
  for (const Touch& t : touches_) {
    if (IsTap(t)) return t.position;
  }
  return std::nullopt;
}

Vec2 InputSystem::GetVirtualAxis(std::string_view name) const {
  // Looks up with find, so asking for a name that was never set reads as zero and adds no entry.
  auto it = virtualAxes_.find(std::string(name));
  return it == virtualAxes_.end() ? Vec2(0, 0) : it->second;
}

bool InputSystem::GetVirtualButton(std::string_view name) const {
  auto it = virtualButtons_.find(std::string(name));
  return it != virtualButtons_.end() && it->second.held;
}
bool InputSystem::GetVirtualButtonDown(std::string_view name) const {
  auto it = virtualButtons_.find(std::string(name));
  return it != virtualButtons_.end() && it->second.down;
}
bool InputSystem::GetVirtualButtonUp(std::string_view name) const {
  auto it = virtualButtons_.find(std::string(name));
  return it != virtualButtons_.end() && it->second.up;
}

Vec2 InputSystem::GetMove() const {
  Vec2 keys{0, 0};
  // Opposite keys cancel out, and a letter held together with its arrow counts once.
  if (GetKey(KeyCode::D) || GetKey(KeyCode::RightArrow)) keys.x += 1;
  if (GetKey(KeyCode::A) || GetKey(KeyCode::LeftArrow)) keys.x -= 1;
  if (GetKey(KeyCode::W) || GetKey(KeyCode::UpArrow)) keys.y += 1;
  if (GetKey(KeyCode::S) || GetKey(KeyCode::DownArrow)) keys.y -= 1;
  const Vec2 stick = DeadZoned({GetAxis(GamepadAxis::LeftX), GetAxis(GamepadAxis::LeftY)}, stickDeadZone);
  // Clamping the sum keeps diagonals from being faster: D and W give (1, 1), shortened to about
  // (0.71, 0.71). It also stops several devices used together from exceeding full speed.
  return ClampLength(keys + stick + GetVirtualAxis("Move"), 1);
}

Vec2 InputSystem::GetLook() const {
  Vec2 look = GetVirtualAxis("Look");
  look += DeadZoned({GetAxis(GamepadAxis::RightX), GetAxis(GamepadAxis::RightY)}, stickDeadZone);
  // Mouse movement turns the view only while the cursor is locked; a free cursor is left for
  // pointing. Unlike GetMove, the sum is not clamped.
  if (cursorLock_ == CursorLockMode::Locked) look += mouseDelta_ * mouseLookScale;
  return look;
}

}  // namespace engine
