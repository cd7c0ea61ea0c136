#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;
class TouchControl;

struct UiHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  explicit operator bool() const { return object != nullptr; }
};

// Routes pointers to UI controls: hit testing in draw order (the last drawn graphic under the pointer
// wins), presses, clicks (press and release on the same control), drags with their movement, selection
// and keyboard focus, typed text to the focused input field.
//
// Pointer events arrive from the input module (touches, and the mouse acting as a touch) as it applies them
// at the start of a frame, or straight through PointerDown/Move/Up (test drivers and bots); either way they
// are handled at once. At its own BeginFrame, after the input module, the event system follows the mouse
// for IsPointerOverGameObject, turns key presses into text for a focused input field, and lets the
// on-screen touch controls publish what they gathered since the last frame.
class EventSystem final : public WorldSystem {
 public:
  explicit EventSystem(World& world);
  static EventSystem& Of(World& world) { return world.GetSystem<EventSystem>(); }
  int order() const override { return 100; }  // after the input module has read the devices

  // Pixels a pointer must move before a press turns into a drag (for controls that ask for a threshold).
  float dragThreshold = 10;

  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position);
  // The finger was lost (the app went to the background): the press ends without a click.
  void PointerCancel(int id);

  // Top-most graphic under a screen point that takes pointer hits, or none.
  UiHit Raycast(Vec2 position);
  // Whether the mouse is over a UI control.
  bool IsPointerOverGameObject() { return IsPointerOverGameObject(kMousePointerId); }
  // Whether that pointer (a touch id, held or released during the last frame) is over a UI control.
  bool IsPointerOverGameObject(int pointerId);
  bool IsPointerDown(int pointerId) const;

  // Selection (the last pressed selectable control); an input field takes keyboard focus with it.
  SceneObject* selected() const { return selected_.Get(); }
  void SetSelected(SceneObject* object);

  // Typed characters go to the focused input field: '\n' submits, '\b' erases the last character.
  void TypeText(std::string_view utf8);
  InputField* focusedField() const;

  // Canvases and touch controls register themselves while enabled.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void AddTouchControl(TouchControl* control);
  void RemoveTouchControl(TouchControl* control);

  void BeginFrame() override;

 private:
  struct Pointer {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    uint64_t releasedAt = 0;  // frame stamp of the release; released touches stay readable one frame
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
  };
  Pointer& Get(int id);
  Pointer* Find(int id);
  const Pointer* Find(int id) const;
  PointerEventData Data(const Pointer& p, Vec2 delta) const;
  void DeselectIfSelectionChanged(SceneObject* hit);
  void MoveTo(Pointer& p, Vec2 position);
  void Release(int id, Vec2 position, bool click);
  void FollowMouse();
  void TypeKeys();

  World& world_;
  std::deque<Pointer> pointers_;  // a deque: handlers may add pointers while one is being handled
  std::vector<Canvas*> canvases_;
  std::vector<TouchControl*> touchControls_;
  Ref<SceneObject> selected_;
  uint64_t frameStamp_ = 0;
  Vec2 lastInputMouse_{0, 0};
  bool inputMouseDown_ = false;
};

// Systems that UI callbacks tend to use (tweens, sounds) register a maker here, once per program; the event
// system makes them when it is made, so a button's first click does not create a system while the frame is
// walking its systems.
void RegisterCompanionSystem(void (*make)(World&));

// The first object from `from` upwards with an enabled component implementing I, or nullptr.
template <class I>
SceneObject* FindHandler(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent()) {
    for (I* handler : o->GetComponents<I>()) {
      if (dynamic_cast<Component*>(handler)->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

}  // namespace engine::ui
