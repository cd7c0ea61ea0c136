#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Keyboard, mouse, touches, gamepad, on-screen controls and the cursor, read once per frame.
//
// Everything comes in through the injection calls below (the SDL window, the tests and the playthrough
// runner all use them). Injected events queue up and take effect together at the next BeginFrame, so an
// event injected between two frames shows in the next frame: a key pressed then reads GetKeyDown for that
// one frame. A press and a release injected within one frame read as down and up in that frame. A touch
// shows Began for one frame before it moves or ends; later events of that finger wait for the next frame.
//
// The left mouse button acts as touch `mouseTouchId` while `mouseActsAsTouch` is set (taps on objects and
// the on-screen controls then work with a mouse). Going to the background releases every key and button
// and cancels every touch.
class InputSystem final : public WorldSystem {
 public:
  explicit InputSystem(World& world);
  static InputSystem& Of(World& world) { return world.GetSystem<InputSystem>(); }
  // The current World's input.
  static InputSystem& Get();

  int order() const override { return -100; }  // first: everything else reads this frame's input
  void BeginFrame() override;
  void EndFrame() override { inFrame_ = false; }
  void OnApplicationPause(bool paused) override;

  // ---- injection ----
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void MouseMove(Vec2 position);
  void MouseButton(int button, bool down);
  void MouseButton(MouseButtonId button, bool down) { MouseButton(static_cast<int>(button), down); }
  void MouseWheel(Vec2 delta);
  void TouchBegin(int fingerId, Vec2 position);
  void TouchMove(int fingerId, Vec2 position);
  void TouchEnd(int fingerId, Vec2 position);
  void TouchCancel(int fingerId);
  void SetGamepadAxis(GamepadAxis axis, float value);
  void SetGamepadButton(GamepadButton button, bool down);
  // The on-screen controls' values, by name ("Move", "Look"; buttons such as "Jump"). The controls publish
  // them while a frame runs (the UI does so at its BeginFrame, right after this system's), and then they take
  // effect at once, for every component of that frame; set between frames they wait for the next one, as
  // every other event does.
  void SetVirtualAxis(std::string_view name, Vec2 value);
  void SetVirtualButton(std::string_view name, bool down);
  // Lets go of everything held (focus lost).
  void ReleaseAll();

  // ---- keyboard ----
  bool GetKey(KeyCode key) const { return keys_.held[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return keys_.down[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return keys_.up[Index(key)]; }
  // By name (see KeyName); an unknown name reads false.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool anyKey() const { return keys_.held.any() || mouse_.held.any(); }
  bool anyKeyDown() const { return keys_.down.any() || mouse_.down.any(); }

  // ---- mouse ----
  bool GetMouseButton(int button) const { return InRange(button) && mouse_.held[button]; }
  bool GetMouseButtonDown(int button) const { return InRange(button) && mouse_.down[button]; }
  bool GetMouseButtonUp(int button) const { return InRange(button) && mouse_.up[button]; }
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  Vec2 mouseScrollDelta() const { return scroll_; }
  bool mouseActsAsTouch = true;
  int mouseTouchId = 0;

  // ---- touches ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The i-th touch of this frame, in the order the fingers came down.
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* FindTouch(int fingerId) const;

  // A tap: the finger came down and lifted within `tapMaxSeconds`, never straying more than `tapMaxDistance`
  // pixels from where it came down. Anything that strayed farther is a drag, however short.
  float tapMaxDistance = 20;
  float tapMaxSeconds = 0.5f;
  bool IsTap(const Touch& touch) const;
  bool IsDrag(const Touch& touch) const { return touch.maxDistance > tapMaxDistance; }
  // Where a tap ended this frame, if one did.
  std::optional<Vec2> TapThisFrame() const;

  // ---- gamepad ----
  float GetAxis(GamepadAxis axis) const {
    const int i = static_cast<int>(axis);
    return i < kGamepadAxisCount ? padAxes_[i] : 0;
  }
  bool GetButton(GamepadButton b) const { return padButtons_.held[PadIndex(b)]; }
  bool GetButtonDown(GamepadButton b) const { return padButtons_.down[PadIndex(b)]; }
  bool GetButtonUp(GamepadButton b) const { return padButtons_.up[PadIndex(b)]; }
  float stickDeadZone = 0.15f;

  // ---- on-screen controls and the combined axes ----
  Vec2 GetVirtualAxis(std::string_view name) const;
  bool GetVirtualButton(std::string_view name) const;
  bool GetVirtualButtonDown(std::string_view name) const;
  bool GetVirtualButtonUp(std::string_view name) const;
  // Walking: WASD and the arrow keys, the gamepad's left stick and the on-screen "Move" joystick together,
  // at most 1 long. +Y is forward.
  Vec2 GetMove() const;
  // Looking: the on-screen "Look" area, the gamepad's right stick and, while the cursor is locked, the mouse
  // movement times `mouseLookScale`.
  Vec2 GetLook() const;
  float mouseLookScale = 0.1f;

  // ---- cursor (the window applies these) ----
  CursorLockMode cursorLockState() const { return cursorLock_; }
  void SetCursorLockState(CursorLockMode mode) { cursorLock_ = mode; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Told of every touch (and of the mouse acting as a touch) as it takes effect at BeginFrame, before any
  // component runs: the UI's event system listens here.
  std::vector<std::function<void(const PointerEvent&)>> pointerListeners;

 private:
  struct Event {
    enum class Kind : uint8_t {
      Key,
      MouseMove,
      MouseButton,
      MouseWheel,
      TouchBegin,
      TouchMove,
      TouchEnd,
      TouchCancel,
      PadAxis,
      PadButton,
      VirtualAxis,
      VirtualButton,
      ReleaseAll
    };
    Kind kind;
    int code = 0;
    bool down = false;
    Vec2 value{0, 0};
    std::string name;
  };
  template <size_t N>
  struct Buttons {
    std::bitset<N> held, down, up;
    void Set(size_t i, bool pressed);
    void ClearEdges() { down.reset(), up.reset(); }
    void ReleaseAll() { up |= held, held.reset(); }
  };
  struct VirtualButton {
    bool held = false, down = false, up = false;
  };

  static int Index(KeyCode key) { return static_cast<int>(key) < kKeyCount ? static_cast<int>(key) : 0; }
  static int PadIndex(GamepadButton b) { return static_cast<int>(b) < kGamepadButtonCount ? static_cast<int>(b) : 0; }
  static bool InRange(int button) { return button >= 0 && button < kMouseButtonCount; }
  void Push(Event e) { queue_.push_back(std::move(e)); }
  bool IsTouchEvent(const Event& e) const;
  void Apply(const Event& e);
  void ApplyTouch(const Event& e);
  void ApplyReleaseAll();
  void Notify(PointerEvent::Kind kind, int id, Vec2 position);
  Touch* MutableTouch(int fingerId);

  World& world_;
  std::vector<Event> queue_;
  Buttons<kKeyCount> keys_;
  Buttons<kMouseButtonCount> mouse_;
  Vec2 mousePosition_{0, 0}, mouseDelta_{0, 0}, scroll_{0, 0};
  // What the injector has said so far, for the mouse acting as a touch.
  Vec2 injectedMouse_{0, 0};
  std::optional<int> mouseTouchId_;  // the touch the held left button is making, if any
  std::vector<Touch> touches_;
  std::vector<double> touchStart_;  // real time each touch came down, parallel to touches_
  double now_ = 0;
  float padAxes_[kGamepadAxisCount] = {};
  Buttons<kGamepadButtonCount> padButtons_;
  std::unordered_map<std::string, Vec2> virtualAxes_;
  std::unordered_map<std::string, VirtualButton> virtualButtons_;
  bool inFrame_ = false;  // between this system's BeginFrame and EndFrame
  CursorLockMode cursorLock_ = CursorLockMode::None;
  bool cursorVisible_ = true;
};

}  // namespace engine
